// The pages that read the board: the daily run (the day, its best score, a run from its seed)
// and the board's best runs, the second tab of the replays page, whose runs are downloaded,
// checked and watched as kept runs are. They read only what the host copied into Menu::board.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/menu/menu.h"
#include "platform/menu/menu_layout.h"
#include "platform/replay/replay_folder.h"

namespace menu {
namespace {

constexpr int kDayRow = 0;
constexpr int kBestRow = 1;
constexpr int kPlayRow = 2;
constexpr int kDailyRows = 3;
constexpr const char* kBoardRunsFolder = "board-runs";  // downloaded runs, apart from the kept ones

void CopyText(char* to, std::size_t size, const char* from) { std::snprintf(to, size, "%s", from); }

void Ask(Menu& m, BoardAsk ask, std::int64_t id = 0, const char* path = "") {
    if (m.host.board_ask) m.host.board_ask(ask, id, path);
}

// The font draws ASCII only: a name's other characters show as one '?' each.
void ShownName(const char* name, char* out, std::size_t size) {
    std::size_t n = 0;
    for (const char* p = name; *p && n + 1 < size; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if ((c & 0xC0) == 0x80) continue;
        out[n++] = c < 0x80 ? *p : '?';
    }
    out[n] = '\0';
}

// "the board cannot be reached: ..." as the page's one quiet line.
void SayFailure(Menu& m, const char* what, const char* reason) {
    const std::string line = std::string(what) + ": " + (reason[0] ? reason : "no answer");
    CopyText(m.note, sizeof m.note, line.c_str());
    FitFooter(m, TopPage(m), m.note, sizeof m.note);
}

// Each kept run's state again, as the answers come.
void RefreshListedStates(Menu& m) {
    if (!m.host.board_state_of_run) return;
    const std::size_t folder = std::strlen(kReplayFolder) + 1;
    for (int i = 0; i < m.replays.count; ++i) {
        ListedReplay& row = m.replays.rows[i];
        if (std::strlen(row.path) <= folder) continue;
        m.host.board_state_of_run(row.path + folder, row.board_state, sizeof row.board_state);
        FitFooter(m, PageReplays, row.board_state, sizeof row.board_state);
        BoardMark(row.board_state, row.text.board, sizeof row.text.board);
    }
}

}  // namespace

// --- the daily run ---

int DailyPageRows() { return kDailyRows; }

void DailyPageRow(const Menu& m, int row, RowText& t) {
    const BoardView& b = m.board;
    switch (row) {
        case kDayRow:
            CopyText(t.label, sizeof t.label, "Today");
            CopyText(t.value, sizeof t.value,
                     b.daily == Fetch::Ready ? b.daily_date : b.daily == Fetch::Failed ? "no answer" : "asking the board");
            return;
        case kBestRow:
            CopyText(t.label, sizeof t.label, "Best so far");
            if (b.daily != Fetch::Ready) return;
            if (!b.daily_has_best) {
                CopyText(t.value, sizeof t.value, "no run yet: be the first");
                return;
            }
            char name[kBoardNameBytes];
            ShownName(b.daily_best_name, name, sizeof name);
            CopyText(t.value, sizeof t.value, (std::to_string(b.daily_best_score) + " by " + name).c_str());
            return;
        default: CopyText(t.label, sizeof t.label, "Play the daily run"); return;
    }
}

void ChooseDailyRow(Menu& m, int row) {
    const BoardView& b = m.board;
    if (row != kPlayRow) return;
    if (b.daily == Fetch::Failed) {
        // Asked again: the board may be back.
        Ask(m, BoardAsk::Daily);
        m.board.daily = Fetch::Fetching;
        CopyText(m.note, sizeof m.note, "Asking the board again");
        return;
    }
    if (b.daily != Fetch::Ready) {
        CopyText(m.note, sizeof m.note, "The day's seed has not come yet");
        return;
    }
    // An ordinary run from the day's seed: the start tap begins it, the kit gives it the seed.
    m.run_seed_chosen = true;
    m.run_seed = b.daily_seed;
    m.start_run = true;
    m.depth = 0;
    m.note[0] = '\0';
}

const char* DailyFooter(const Menu& m) {
    if (m.board.daily == Fetch::Failed && m.board.daily_reason[0]) return m.board.daily_reason;
    return "Enter play   Backspace back";
}

bool TakeChosenRunSeed(Menu& m, std::uint64_t& seed) {
    if (!m.run_seed_chosen) return false;
    m.run_seed_chosen = false;
    seed = m.run_seed;
    return true;
}

// --- the board's best runs ---

int BoardRunsRows(const Menu& m) { return m.board.list == Fetch::Ready && m.board.run_count > 0 ? m.board.run_count : 1; }

void BoardRunsRow(const Menu& m, int row, RowText& t) {
    const BoardView& b = m.board;
    if (b.list != Fetch::Ready) {
        CopyText(t.label, sizeof t.label, b.list == Fetch::Failed ? "The board did not answer" : "Asking the board");
        return;
    }
    if (b.run_count == 0) {
        CopyText(t.label, sizeof t.label, "No runs on the board yet");
        return;
    }
    if (row < 0 || row >= b.run_count) return;
    const BoardRun& r = b.runs[row];
    std::snprintf(t.label, sizeof t.label, "%" PRId64, r.rank);
    ShownName(r.name, t.value, sizeof t.value);
    std::snprintf(t.extra, sizeof t.extra, "%" PRId64, r.score);
    std::snprintf(t.board, sizeof t.board, "level %" PRId64, r.level);
}

void ChooseBoardRun(Menu& m, int row, ChosenTo to) {
    const BoardView& b = m.board;
    if (b.list != Fetch::Ready || row < 0 || row >= b.run_count) return;
    if (m.awaited_run != 0) {
        CopyText(m.note, sizeof m.note, "A run is already on its way");
        return;
    }
    char path[kReplayPathBytes];
    std::snprintf(path, sizeof path, "%s/%" PRId64 ".replay", kBoardRunsFolder, b.runs[row].id);
    m.awaited_run = b.runs[row].id;
    m.replays.chosen_to_practise = to == ChosenTo::Practise;
    Ask(m, BoardAsk::Replay, b.runs[row].id, path);
    std::snprintf(m.note, sizeof m.note, "Downloading run %" PRId64, b.runs[row].id);
}

const char* BoardRunsFooter(const Menu& m) {
    if (m.board.list == Fetch::Failed && m.board.list_reason[0]) return m.board.list_reason;
    if (m.board.list != Fetch::Ready || m.board.run_count == 0) return "Tab kept runs   Backspace back";
    return "Up/Down choose   Enter watch   Right practice   Tab kept runs   Backspace back";
}

void SwitchReplayTab(Menu& m) {
    if (m.depth == 0) return;
    Page& top = m.pages[m.depth - 1];
    if (top == PageReplays && m.board.on) {
        top = PageBoardRuns;
        Ask(m, BoardAsk::List);
        if (m.board.list != Fetch::Ready) m.board.list = Fetch::Fetching;
    } else if (top == PageBoardRuns) {
        top = PageReplays;
        LoadReplayList(m);
    } else {
        return;
    }
    m.cursor[m.depth - 1] = 0;
    m.awaited_run = 0;
    m.note[0] = '\0';
}

void BoardNews(Menu& m) {
    // The link's reasons are said on the pages' footers: cut to their panels.
    FitFooter(m, PageDaily, m.board.daily_reason, sizeof m.board.daily_reason);
    FitFooter(m, PageBoardRuns, m.board.list_reason, sizeof m.board.list_reason);
    if (m.depth > 0 && TopPage(m) == PageReplays) RefreshListedStates(m);
    if (m.depth > 0 && TopPage(m) == PageBoardRuns) {
        int& cursor = m.cursor[m.depth - 1];
        if (cursor >= BoardRunsRows(m)) cursor = BoardRunsRows(m) - 1;
    }
    if (m.awaited_run == 0 || m.board.download_id != m.awaited_run) return;
    if (m.depth == 0 || TopPage(m) != PageBoardRuns) {
        m.awaited_run = 0;  // the page was left: the download is not watched
        return;
    }
    if (m.board.download == Fetch::Ready) {
        m.awaited_run = 0;
        ChooseReplayFile(m, m.board.download_path,
                         m.replays.chosen_to_practise ? ChosenTo::Practise : ChosenTo::Watch);
    } else if (m.board.download == Fetch::Failed) {
        char what[48];
        std::snprintf(what, sizeof what, "Run %" PRId64 " cannot be watched", m.awaited_run);
        m.awaited_run = 0;
        SayFailure(m, what, m.board.download_reason);
    }
}

}  // namespace menu
