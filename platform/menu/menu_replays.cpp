// The list of kept runs: the replays folder's files, newest first, each checked whole as the
// watch reads it (CheckKeptRun, which remembers its answers), so a cut-short or damaged file is
// a row saying why, never a run that cannot be watched.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/menu/menu.h"
#include "platform/menu/menu_layout.h"
#include "platform/replay/kept_run_check.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/replay_folder.h"
#include "platform/system.h"

namespace menu {
namespace {

constexpr int kFramesPerSecond = 60;  // a replay's length is in frames of the game's beat
constexpr int kSecondsPerMinute = 60;

void CopyText(char* to, std::size_t size, const char* from) { std::snprintf(to, size, "%s", from); }

// The one line on standard error for an unreadable file, the first time it is listed.
void ReportOnce(ReplayList& l, const char* name, const char* path, const char* reason) {
    for (int i = 0; i < l.reported_count; ++i)
        if (std::strcmp(l.reported[i], name) == 0) return;
    std::error_code ec;
    const std::filesystem::path where = std::filesystem::absolute(path, ec);
    std::fprintf(stderr, "blazewick: cannot watch the kept run %s: %s\n", ec ? path : where.string().c_str(), reason);
    if (l.reported_count < kMaxReportedReplays) CopyText(l.reported[l.reported_count++], kReplayNameBytes, name);
}

// Date (UTC, as the file's name), score, level and length of a run; for a practice run, in
// place of the level and length, the moment of the run it was taken over from and its level
// there.
void HeaderRow(const ReplayHeader& h, RowText& t) {
    const std::time_t when = static_cast<std::time_t>(h.date);
    std::tm utc{};
    if (!UtcTime(when, utc) || std::strftime(t.label, sizeof t.label, "%Y-%m-%d %H:%M", &utc) == 0)
        CopyText(t.label, sizeof t.label, "(no date)");
    std::snprintf(t.value, sizeof t.value, "score %d", h.score);
    if (IsPracticeRun(h)) {
        const std::uint32_t from = h.take_over_frame / kFramesPerSecond;
        std::snprintf(t.extra, sizeof t.extra, "practice from %u:%02u, level %d", from / kSecondsPerMinute,
                      from % kSecondsPerMinute, h.take_over_level);
        return;
    }
    const std::uint32_t seconds = h.frames / kFramesPerSecond;
    std::snprintf(t.extra, sizeof t.extra, "level %d    %u:%02u", h.level, seconds / kSecondsPerMinute,
                  seconds % kSecondsPerMinute);
}

// "2027-01-02 19:54" from the name's "20270102-195400-00", for a file whose header cannot be
// trusted.
void DateFromName(const std::string& when, RowText& t) {
    if (when.size() < 13) {
        CopyText(t.label, sizeof t.label, "(no date)");
        return;
    }
    std::snprintf(t.label, sizeof t.label, "%.4s-%.2s-%.2s %.2s:%.2s", when.c_str(), when.c_str() + 4,
                  when.c_str() + 6, when.c_str() + 9, when.c_str() + 11);
}

}  // namespace

void LoadReplayList(Menu& m) {
    ReplayList& l = m.replays;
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
        const KeptRunCheck c = CheckKeptRun(row.path);
        row.readable = c.watchable;
        if (m.host.board_state_of_run) {
            m.host.board_state_of_run(name.name.c_str(), row.board_state, sizeof row.board_state);
            FitFooter(m, PageReplays, row.board_state, sizeof row.board_state);
            BoardMark(row.board_state, row.text.board, sizeof row.text.board);
        }
        if (row.readable) {
            HeaderRow(c.header, row.text);
            continue;
        }
        DateFromName(name.when, row.text);
        CopyText(row.text.value, sizeof row.text.value, "cannot be watched");
        CopyText(row.reason, sizeof row.reason, c.reason.c_str());
        FitFooter(m, PageReplays, row.reason, sizeof row.reason);
        ReportOnce(l, name.name.c_str(), row.path, c.reason.c_str());
    }
}

void BoardMark(const char* state, char* mark, std::size_t size) {
    if (std::strncmp(state, "verified: ", 10) == 0) CopyText(mark, size, state + 10);
    else if (std::strncmp(state, "refused", 7) == 0) CopyText(mark, size, "refused");
    else if (std::strncmp(state, "waiting", 7) == 0) CopyText(mark, size, "waiting");
    else CopyText(mark, size, state);
}

int ReplayListRows(const Menu& m) { return m.replays.count > 0 ? m.replays.count : 1; }

void ReplayListRow(const Menu& m, int row, RowText& t) {
    const ReplayList& l = m.replays;
    if (l.count == 0) CopyText(t.label, sizeof t.label, "No replays kept yet");
    else if (row >= 0 && row < l.count) t = l.rows[row].text;
}

void ChooseListedReplay(Menu& m, int row, ChosenTo to) {
    ReplayList& l = m.replays;
    if (row < 0 || row >= l.count) return;
    if (!l.rows[row].readable) {
        CopyText(m.note, sizeof m.note, l.rows[row].reason);
        return;
    }
    ChooseReplayFile(m, l.rows[row].path, to);
}

void ChooseReplayFile(Menu& m, const char* path, ChosenTo to) {
    ReplayList& l = m.replays;
    CopyText(l.chosen, sizeof l.chosen, path);
    l.chosen_to_practise = to == ChosenTo::Practise;
    l.return_depth = m.depth;
    l.return_scene = m.scene;
    for (int i = 0; i < m.depth; ++i) {
        l.return_pages[i] = m.pages[i];
        l.return_cursor[i] = m.cursor[i];
    }
    m.depth = 0;
    m.binding = false;
    m.note[0] = '\0';
}

int TakeChosenReplay(Menu& m, char* path, int size) {
    ReplayList& l = m.replays;
    if (!path || size <= 0 || l.chosen[0] == '\0') return 0;
    std::snprintf(path, static_cast<std::size_t>(size), "%s", l.chosen);
    l.chosen[0] = '\0';
    return l.chosen_to_practise ? 2 : 1;
}

int ReturnToReplayList(Menu& m) {
    const ReplayList& l = m.replays;
    if (l.return_depth <= 0) return -1;
    for (int i = 0; i < l.return_depth; ++i) {
        m.pages[i] = l.return_pages[i];
        m.cursor[i] = l.return_cursor[i];
    }
    m.depth = l.return_depth;
    // The pages are those of where the list was opened, whatever scene the watched run ended in.
    m.scene = static_cast<Scene>(l.return_scene);
    LoadReplayList(m);
    // A run deleted meanwhile leaves fewer rows: the highlight stays on the list.
    int& cursor = m.cursor[m.depth - 1];
    cursor = std::min(cursor, PageRowCount(m, TopPage(m)) - 1);
    return 0;
}

}  // namespace menu
