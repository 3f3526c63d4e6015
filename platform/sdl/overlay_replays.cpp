// The list of kept runs over the picture: read from the replays folder's file names and headers
// (never a whole file) when it opens, newest first, and the run the player chose to watch.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/replay/replay_file.h"
#include "platform/replay/replay_folder.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr int kFramesPerSecond = 60;  // a replay's length is in frames of the game's beat
constexpr int kSecondsPerMinute = 60;

ReplayList& L() { return Kit().overlay.replays; }

void CopyText(char* to, std::size_t size, const char* from) { std::snprintf(to, size, "%s", from); }

// The one line on standard error for an unreadable file, the first time it is listed.
void ReportOnce(const char* name, const std::string& error) {
    ReplayList& l = L();
    for (int i = 0; i < l.reported_count; ++i)
        if (std::strcmp(l.reported[i], name) == 0) return;
    std::fprintf(stderr, "blazewick: %s\n", error.c_str());
    if (l.reported_count < kMaxReportedReplays) CopyText(l.reported[l.reported_count++], kReplayNameBytes, name);
}

// Date (UTC, as the file's name), score, level and length of a run.
void HeaderRow(const ReplayHeader& h, RowText& t) {
    const std::time_t when = static_cast<std::time_t>(h.date);
    std::tm utc{};
    if (gmtime_r(&when, &utc) == nullptr ||
        std::strftime(t.label, sizeof t.label, "%Y-%m-%d %H:%M", &utc) == 0)
        CopyText(t.label, sizeof t.label, "(no date)");
    std::snprintf(t.value, sizeof t.value, "score %d", h.score);
    const std::uint32_t seconds = h.frames / kFramesPerSecond;
    std::snprintf(t.extra, sizeof t.extra, "level %d  %u:%02u", h.level, seconds / kSecondsPerMinute,
                  seconds % kSecondsPerMinute);
}

}  // namespace

void LoadReplayList() {
    ReplayList& l = L();
    l.count = 0;
    std::vector<ReplayName> kept;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(kReplayFolder, ec), end; !ec && it != end; it.increment(ec))
        if (auto name = ParseReplayName(it->path().filename().string())) kept.push_back(*name);
    // A missing folder is an empty list; a folder that cannot be listed is said.
    if (ec && ec != std::errc::no_such_file_or_directory)
        std::fprintf(stderr, "blazewick: cannot list the replays in %s: %s\n", kReplayFolder, ec.message().c_str());
    std::sort(kept.begin(), kept.end(), [](const ReplayName& a, const ReplayName& b) { return a.when > b.when; });
    for (const ReplayName& name : kept) {
        if (l.count == kMaxListedReplays) break;
        ListedReplay& row = l.rows[l.count++];
        row = ListedReplay{};
        std::snprintf(row.path, sizeof row.path, "%s/%s", kReplayFolder, name.name.c_str());
        ReplayHeader header;
        std::string error;
        row.readable = ReadReplayHeader(row.path, header, error);
        if (row.readable) {
            HeaderRow(header, row.text);
            continue;
        }
        CopyText(row.text.label, sizeof row.text.label, name.name.c_str());
        CopyText(row.text.value, sizeof row.text.value, "cannot be read");
        ReportOnce(name.name.c_str(), error);
    }
}

int ReplayListRows() { return L().count > 0 ? L().count : 1; }

void ReplayListRow(int row, RowText& t) {
    const ReplayList& l = L();
    if (l.count == 0) CopyText(t.label, sizeof t.label, "No replays kept yet");
    else if (row >= 0 && row < l.count) t = l.rows[row].text;
}

void ChooseListedReplay(int row) {
    ReplayList& l = L();
    OverlayState& o = Kit().overlay;
    if (row < 0 || row >= l.count || !l.rows[row].readable) return;
    CopyText(l.chosen, sizeof l.chosen, l.rows[row].path);
    l.return_depth = o.depth;
    for (int i = 0; i < o.depth; ++i) {
        l.return_pages[i] = o.pages[i];
        l.return_cursor[i] = o.cursor[i];
    }
    o.depth = 0;
    o.binding = false;
    o.note = nullptr;
}

bool WatchShowing() { return Kit().watch_overlay.label[0] != '\0'; }

bool OpensReplayList(int scancode) {
    const KitState& k = Kit();
    if (scancode != SDL_SCANCODE_R || k.overlay.shown_scene != ShownTitle || WatchShowing()) return false;
    for (const int key : k.desktop.settings.keys)
        if (key == SDL_SCANCODE_R) return false;
    return true;
}

}  // namespace sdl_kit

int TakeChosenReplay(char* path, int size) {
    sdl_kit::ReplayList& l = sdl_kit::L();
    if (!path || size <= 0 || l.chosen[0] == '\0') return 0;
    std::snprintf(path, static_cast<std::size_t>(size), "%s", l.chosen);
    l.chosen[0] = '\0';
    return 1;
}

int ReturnToReplayList() {
    sdl_kit::OverlayState& o = sdl_kit::Kit().overlay;
    const sdl_kit::ReplayList& l = o.replays;
    if (l.return_depth <= 0) return -1;
    for (int i = 0; i < l.return_depth; ++i) {
        o.pages[i] = l.return_pages[i];
        o.cursor[i] = l.return_cursor[i];
    }
    o.depth = l.return_depth;
    sdl_kit::LoadReplayList();
    // A run deleted meanwhile leaves fewer rows: the highlight stays on the list.
    int& cursor = o.cursor[o.depth - 1];
    cursor = std::min(cursor, sdl_kit::ReplayListRows() - 1);
    return 0;
}
