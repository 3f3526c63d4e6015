// The menus' view of the board: the link's answers copied into the menus' record once a frame
// and while pages are open, the menus' requests passed on, the link restarted when the Board
// page changes its settings, and the seed of a Daily run handed to the program.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/board/board_link.h"
#include "platform/kit.h"
#include "platform/system.h"
#include "platform/sdl/kit_board.h"
#include "platform/sdl/kit_board_view.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

template <std::size_t N>
void Copy(char (&to)[N], const std::string& from) {
    std::snprintf(to, N, "%s", from.c_str());
}

menu::Fetch FetchOf(BoardFetch f) {
    switch (f) {
        case BoardFetch::Fetching: return menu::Fetch::Fetching;
        case BoardFetch::Ready: return menu::Fetch::Ready;
        case BoardFetch::Failed: return menu::Fetch::Failed;
        default: return menu::Fetch::Idle;
    }
}

}  // namespace

void AskBoard(menu::BoardAsk ask, std::int64_t id, const char* path) {
    switch (ask) {
        case menu::BoardAsk::Daily: RequestBoardDaily(); break;
        case menu::BoardAsk::List: RequestBoardList("open"); break;
        case menu::BoardAsk::Replay: {
            // The downloaded runs' own folder, beside the kept runs, never among them.
            const std::filesystem::path where = std::filesystem::path(path).parent_path();
            std::error_code ec;
            if (!where.empty()) std::filesystem::create_directories(where, ec);
            if (ec) {
                const std::string reason = ec.message();
                std::fprintf(stderr, "blazewick: cannot make the folder %s for the board's runs: %s\n",
                             Utf8FromPath(std::filesystem::absolute(where, ec)).c_str(), reason.c_str());
            }
            RequestBoardReplay(id, path);
            break;
        }
    }
    RefreshBoardView(false);
}

void BoardStateText(const char* file_name, char* text, int size) {
    std::snprintf(text, static_cast<std::size_t>(size), "%s", BoardRunStateText(BoardStateOfRun(file_name)).c_str());
}

void RefreshBoardView(bool poll) {
    menu::Menu& m = Kit().overlay.menu;
    menu::BoardView& v = m.board;
    if (poll) PollBoardLink();
    v.on = BoardLinkRunning();
    const BoardDaily& d = BoardDailyState();
    v.daily = FetchOf(d.fetch);
    Copy(v.daily_date, d.date);
    v.daily_seed = d.seed;
    v.daily_has_best = d.has_best;
    v.daily_best_score = d.best_score;
    Copy(v.daily_best_name, d.best_name);
    Copy(v.daily_reason, d.reason);
    const BoardList& l = BoardListState();
    v.list = FetchOf(l.fetch);
    v.run_count = 0;
    for (const BoardListRow& row : l.rows) {
        if (v.run_count == menu::kMaxBoardRuns) break;
        menu::BoardRun& r = v.runs[v.run_count++];
        r = menu::BoardRun{row.id, row.rank, row.score, row.level, {}};
        Copy(r.name, row.name);
    }
    Copy(v.list_reason, l.reason);
    const BoardDownload& dl = BoardDownloadState();
    v.download = FetchOf(dl.fetch);
    v.download_id = dl.id;
    Copy(v.download_path, dl.path);
    Copy(v.download_reason, dl.reason);
    // The result screen's line is the run just played's: one queued since play began (a
    // practice run, or a run that was not kept, has none).
    // The name is taken as play begins: the run is queued as it ends, while the scene still
    // says play.
    static std::string queued_when_played;
    static int scene_before = menu::SceneUnknown;
    const std::string& last = LastQueuedRunName();
    if (m.scene == menu::ScenePlay && scene_before != menu::ScenePlay) queued_when_played = last;
    scene_before = m.scene;
    v.last_run_state[0] = '\0';
    if (m.scene == menu::SceneResult && !last.empty() && last != queued_when_played)
        Copy(v.last_run_state, BoardRunStateText(BoardStateOfRun(last)));
    menu::BoardNews(m);
}

void FollowBoardSettings() {
    const menu::Menu& m = Kit().overlay.menu;
    if (m.depth == 0 || menu::TopPage(m) != menu::PageBoard) return;
    RestartBoardLink();
    RefreshBoardView(false);
}

}  // namespace sdl_kit

int TakeChosenRunSeed(std::uint64_t* seed) {
    std::uint64_t chosen = 0;
    if (!menu::TakeChosenRunSeed(sdl_kit::Kit().overlay.menu, chosen)) return 0;
    if (seed) *seed = chosen;
    return 1;
}
