// The pages that read the board, driven as a player drives them while the board's answers come
// into the menus' record as the kit copies them: the daily run, the board's best runs tab, and
// the kept runs' states on the board.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/fake/fake_kit.h"
#include "platform/kit.h"
#include "platform/menu/menu_layout.h"
#include "platform/replay/replay_file.h"

namespace {

using Pages = std::vector<std::string>;

// What the pages asked of the board, in order: "daily", "list", "replay ID PATH".
std::vector<std::string> asked;
// The state the host gives each kept run by its file name.
std::map<std::string, std::string> states;

// Start installs this as the host's board_ask. It answers nothing: it records the request, and the
// test then plays the board by filling View() and calling BoardNews. Id and path are read for a
// replay alone, so id 7 gives "replay 7 board-runs/7.replay".
void Ask(menu::BoardAsk ask, std::int64_t id, const char* path) {
    switch (ask) {
        case menu::BoardAsk::Daily: asked.push_back("daily"); return;
        case menu::BoardAsk::List: asked.push_back("list"); return;
        case menu::BoardAsk::Replay: asked.push_back("replay " + std::to_string(id) + " " + path); return;
    }
}

// Stands in for the host's board_state_of_run. A run with no entry in the map gets an empty text,
// and a longer state is cut to size with its ending zero kept.
void StateOf(const char* name, char* text, int size) {
    const auto it = states.find(name);
    std::snprintf(text, static_cast<std::size_t>(size), "%s", it == states.end() ? "" : it->second.c_str());
}

void Keys(const std::vector<int>& keys) {
    for (const int key : keys) fake_kit::PressKey(key);
}

// A reference into the fake kit's live menu model, so writing through it changes what the pages
// work from. Follow the writes with BoardNews, as the board's answers do here.
menu::BoardView& View() { return fake_kit::Menu().board; }

// The reset comes before the hooks, the flag and the scene are set, so they hold for the keys that
// follow. The record of requests is emptied here, but states is not: a test that fills it does so
// before Start and clears it itself.
void Start(bool board_on) {
    fake_kit::Reset();
    asked.clear();
    fake_kit::Menu().host.board_ask = Ask;
    fake_kit::Menu().host.board_state_of_run = StateOf;
    View().on = board_on;
    SetShownScene(ShownTitle);
}

// The title's menu rows, and the daily page from it.
std::vector<std::string> TitleMenu() {
    // Expects the title with no page open and leaves it so: Return opens the menu, the rows are
    // copied while it shows, and Backspace closes it again.
    Keys({keys::ScanReturn});
    std::vector<std::string> rows = fake_kit::MenuRows();
    Keys({keys::ScanBackspace});
    return rows;
}

// Plays the board's answer to "daily". The best score and name are filled in even when has_best is
// false, so a page that ignored the flag would show 48200 and fail the test.
void DailyReady(std::uint64_t seed, bool has_best) {
    menu::BoardView& v = View();
    v.daily = menu::Fetch::Ready;
    std::snprintf(v.daily_date, sizeof v.daily_date, "2027-01-03");
    v.daily_seed = seed;
    v.daily_has_best = has_best;
    v.daily_best_score = 48200;
    std::snprintf(v.daily_best_name, sizeof v.daily_best_name, "Zoë");
    menu::BoardNews(fake_kit::Menu());
}

// Gives each test an empty folder named after it and makes that the working directory, because
// kept runs are looked up under the relative path "replays". Without this, runs from elsewhere
// could enter the expected rows.
class BoardRuns : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("blazewick_board_runs_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        // A test that was stopped midway may have left its folder behind; old replays in it would
        // add rows.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "replays");
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // Step out of the folder before removing it, since some platforms refuse to delete the
        // current directory.
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_, old_;
};

TEST_F(BoardRuns, TheDailyRunIsOfferedWithABoardAndStartsFromTheDaysSeed) {
    Start(false);
    EXPECT_EQ(TitleMenu(), (std::vector<std::string>{"Start", "Replays", "Options", "Controls", "Quit"}));
    Start(true);
    EXPECT_EQ(TitleMenu(), (std::vector<std::string>{"Start", "Daily run", "Replays", "Options", "Controls", "Quit"}));
    // Never in play nor on the result screen: a daily run starts from the title.
    SetShownScene(ShownResult);
    Keys({keys::ScanP});
    EXPECT_EQ(fake_kit::MenuRows(), (std::vector<std::string>{"Back", "Replays", "Options", "Controls", "Quit"}));

    Start(true);
    Keys({keys::ScanReturn, keys::ScanDown, keys::ScanReturn});
    EXPECT_EQ(fake_kit::PagesOpen(), (Pages{"Menu", "Daily run"}));
    EXPECT_EQ(asked, std::vector<std::string>{"daily"});
    EXPECT_EQ(fake_kit::MenuRows(), (std::vector<std::string>{"Today | asking the board", "Best so far", "Play the daily run"}));
    // Enter before the seed came starts nothing.
    Keys({keys::ScanUp, keys::ScanReturn});
    EXPECT_EQ(fake_kit::MenuFooter(), "The day's seed has not come yet");
    EXPECT_FALSE(fake_kit::TakeStartTap());
    // The seed needs more than 32 bits on purpose: cut to 32 it would come back as 0x5678ef09 and
    // the comparison below would fail.
    DailyReady(0x1234abcd5678ef09ull, true);
    EXPECT_EQ(fake_kit::MenuRows(),
              (std::vector<std::string>{"Today | 2027-01-03", "Best so far | 48200 by Zo?", "Play the daily run"}));
    std::uint64_t seed = 0;
    EXPECT_EQ(TakeChosenRunSeed(&seed), 0) << "nothing chosen yet";
    // A lone Return is enough, because the refused try above left the page open with the play row
    // highlighted.
    Keys({keys::ScanReturn});
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{});
    // Choosing the daily run gives the game two things: a tap of the start key and the seed for
    // the run that tap starts.
    EXPECT_TRUE(fake_kit::TakeStartTap());
    ASSERT_EQ(TakeChosenRunSeed(&seed), 1);
    EXPECT_EQ(seed, 0x1234abcd5678ef09ull);
    EXPECT_EQ(TakeChosenRunSeed(&seed), 0) << "taken once: the next run is an ordinary one";

    // A day with no run yet, and a board that does not answer: one quiet line, asked again on Enter.
    Start(true);
    Keys({keys::ScanReturn, keys::ScanDown, keys::ScanReturn});
    DailyReady(7, false);
    EXPECT_EQ(fake_kit::MenuRows()[1], "Best so far | no run yet: be the first");
    Start(true);
    Keys({keys::ScanReturn, keys::ScanDown, keys::ScanReturn});
    View().daily = menu::Fetch::Failed;
    std::snprintf(View().daily_reason, sizeof View().daily_reason, "the board at http://127.0.0.1:9 cannot be reached");
    menu::BoardNews(fake_kit::Menu());
    EXPECT_EQ(fake_kit::MenuRows()[0], "Today | no answer");
    EXPECT_EQ(fake_kit::MenuFooter(), "the board at http://127.0.0.1:9 cannot be reached");
    Keys({keys::ScanUp, keys::ScanReturn});
    // Start emptied the record, so the first "daily" is from opening the page and the second from
    // Enter after the failure.
    EXPECT_EQ(asked, (std::vector<std::string>{"daily", "daily"}));
    EXPECT_EQ(fake_kit::PagesOpen(), (Pages{"Menu", "Daily run"}));
    EXPECT_EQ(TakeChosenRunSeed(&seed), 0);
}

// Plays the board's answer to "list". The count and the rows are set together before BoardNews.
// The rows are stored by index with no check, so pass no more runs than the view has room for.
void ListReady(std::vector<menu::BoardRun> runs) {
    menu::BoardView& v = View();
    v.list = menu::Fetch::Ready;
    v.run_count = static_cast<int>(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) v.runs[i] = runs[i];
    menu::BoardNews(fake_kit::Menu());
}

menu::BoardRun Listed(std::int64_t id, std::int64_t rank, const char* name, std::int64_t score, std::int64_t level) {
    // The braces follow the fields' order, score before level, and not the parameters' order.
    // Score and level are both 64-bit integers here, so swapping them would still compile.
    menu::BoardRun r{id, rank, score, level, {}};
    std::snprintf(r.name, sizeof r.name, "%s", name);
    return r;
}

TEST_F(BoardRuns, TheBoardTabListsItsBestRunsAndWatchesOneDownloaded) {
    Start(false);
    Keys({keys::ScanR, keys::ScanTab});
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{"Replays"}) << "no board: no tab";
    EXPECT_EQ(fake_kit::MenuFooter(), "Backspace back");

    Start(true);
    Keys({keys::ScanR});
    EXPECT_EQ(fake_kit::MenuFooter(), "Tab board's best   Backspace back");
    Keys({keys::ScanTab});
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{"Board's best"});
    EXPECT_EQ(asked, std::vector<std::string>{"list"});
    EXPECT_EQ(fake_kit::MenuRows(), std::vector<std::string>{"Asking the board"});
    // The waiting line is a notice and not a run, so no row is highlighted.
    EXPECT_EQ(fake_kit::MenuCursor(), -1);
    // Ids and ranks differ on purpose: the second row shows rank 2 but must be asked for as run 7.
    // The name's last letter is two bytes in UTF-8 and must come out as one question mark.
    ListReady({Listed(41, 1, "Ann", 90500, 12), Listed(7, 2, "Zoë", 48200, 6)});
    EXPECT_EQ(fake_kit::MenuRows(), (std::vector<std::string>{"1 | Ann | 90500 | level 12", "2 | Zo? | 48200 | level 6"}));
    Keys({keys::ScanDown, keys::ScanReturn});
    EXPECT_EQ(asked, (std::vector<std::string>{"list", "replay 7 board-runs/7.replay"}));
    EXPECT_EQ(fake_kit::MenuFooter(), "Downloading run 7");
    char path[96] = "";
    EXPECT_EQ(TakeChosenReplay(path, sizeof path), 0) << "not before it is downloaded and checked";
    // Another answer (the first run's) is not the one awaited.
    View().download = menu::Fetch::Ready;
    View().download_id = 41;
    menu::BoardNews(fake_kit::Menu());
    EXPECT_EQ(TakeChosenReplay(path, sizeof path), 0);
    // The same Ready state now carries the awaited id, so this news closes the pages and hands
    // over the path.
    View().download_id = 7;
    std::snprintf(View().download_path, sizeof View().download_path, "board-runs/7.replay");
    menu::BoardNews(fake_kit::Menu());
    EXPECT_EQ(TakeChosenReplay(path, sizeof path), 1);
    EXPECT_STREQ(path, "board-runs/7.replay");
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{});
    // Watching over, the tab shows again where it was left.
    EXPECT_EQ(ReturnToReplayList(), 0);
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{"Board's best"});
    EXPECT_EQ(fake_kit::MenuCursor(), 1);

    // Right practises it; a replay that fails its check says why on the page and watches nothing.
    Start(true);
    Keys({keys::ScanR, keys::ScanTab});
    ListReady({Listed(41, 1, "Ann", 90500, 12)});
    Keys({keys::ScanRight});
    View().download = menu::Fetch::Ready;
    View().download_id = 41;
    std::snprintf(View().download_path, sizeof View().download_path, "board-runs/41.replay");
    menu::BoardNews(fake_kit::Menu());
    // The answer 2 means practice, where Enter gave 1. Which key was pressed has to be remembered
    // while the download is under way.
    EXPECT_EQ(TakeChosenReplay(path, sizeof path), 2);
    Start(true);
    Keys({keys::ScanR, keys::ScanTab});
    ListReady({Listed(41, 1, "Ann", 90500, 12)});
    Keys({keys::ScanReturn});
    View().download = menu::Fetch::Failed;
    View().download_id = 41;
    std::snprintf(View().download_reason, sizeof View().download_reason, "the run is for game version 0.9.0");
    menu::BoardNews(fake_kit::Menu());
    EXPECT_EQ(TakeChosenReplay(path, sizeof path), 0);
    EXPECT_EQ(fake_kit::MenuFooter(), "Run 41 cannot be watched: the run is for game version 0.9.0");
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{"Board's best"});
    // A download that comes after the page was left is not watched.
    Start(true);
    Keys({keys::ScanR, keys::ScanTab});
    ListReady({Listed(41, 1, "Ann", 90500, 12)});
    Keys({keys::ScanReturn, keys::ScanBackspace});
    View().download = menu::Fetch::Ready;
    View().download_id = 41;
    menu::BoardNews(fake_kit::Menu());
    EXPECT_EQ(TakeChosenReplay(path, sizeof path), 0);

    // The pad's shoulder buttons and a click on the title go across too; Tab comes back.
    for (const auto& across : std::vector<std::function<void()>>{
             [] { fake_kit::PressPad(sdl_kit::PadRb); }, [] { fake_kit::PressPad(sdl_kit::PadLb); },
             [] {
                 // The layout is worked out when the click is made, after the loop has opened the
                 // Replays page. The point is halfway across and 5 below the top, on the title.
                 const menu::Layout l = menu::LayoutOf(fake_kit::Menu(), menu::PageReplays);
                 fake_kit::Click(l.x + l.w / 2, l.y + 5, menu::MouseLeft);
             }}) {
        Start(true);
        Keys({keys::ScanR});
        across();
        EXPECT_EQ(fake_kit::PagesOpen(), Pages{"Board's best"});
        Keys({keys::ScanTab});
        EXPECT_EQ(fake_kit::PagesOpen(), Pages{"Replays"});
    }
    // A board that does not answer: one line saying why.
    Start(true);
    Keys({keys::ScanR, keys::ScanTab});
    View().list = menu::Fetch::Failed;
    std::snprintf(View().list_reason, sizeof View().list_reason, "the board at https://b.example cannot be reached");
    menu::BoardNews(fake_kit::Menu());
    EXPECT_EQ(fake_kit::MenuRows(), std::vector<std::string>{"The board did not answer"});
    EXPECT_EQ(fake_kit::MenuFooter(), "the board at https://b.example cannot be reached");
    Keys({keys::ScanReturn});
    EXPECT_EQ(TakeChosenReplay(path, sizeof path), 0);
}

TEST_F(BoardRuns, KeptRunsAreMarkedWithTheirStateOnTheBoardAsTheAnswersCome) {
    ReplayHeader h{};
    h.date = 1767383640;  // 2026-01-02 19:54 UTC
    h.score = 1200;
    h.level = 3;
    // 600 frames show as 0:10 in the row, at 60 frames a second.
    h.frames = 600;
    const std::vector<KeyRun> runs = {{0, h.frames}};
    // One digest for each full kReplayDigestEvery frames, so the count agrees with the header's
    // frames.
    const std::vector<std::uint64_t> digests(h.frames / kReplayDigestEvery, 0);
    const std::string older = "run-20260102-195400-00-00001200.replay", newer = "run-20260102-195500-00-00001200.replay";
    // The stream is a temporary, closed at the end of the statement, so the whole file is on disk
    // before the list reads it.
    std::ofstream("replays/" + older, std::ios::binary) << EncodeReplay(h, runs, digests);
    // Sixty seconds later makes it 19:55, matching the newer file's name, and the newest run is
    // listed first.
    h.date += 60;
    std::ofstream("replays/" + newer, std::ios::binary) << EncodeReplay(h, runs, digests);
    // Keyed by bare file name, without the folder. The row shortens the second state to "refused".
    states = {{newer, "sending"}, {older, "refused: the run is a practice run"}};
    Start(true);
    Keys({keys::ScanR});
    EXPECT_EQ(fake_kit::MenuRows(),
              (std::vector<std::string>{"2026-01-02 19:55 | score 1200 | level 3    0:10 | sending",
                                        "2026-01-02 19:54 | score 1200 | level 3    0:10 | refused"}));
    EXPECT_EQ(fake_kit::MenuFooter(), "Up/Down choose   Enter watch   Right practice   Tab board's best   Backspace back");
    // A refused run's whole reason is the footer's while it is highlighted.
    Keys({keys::ScanDown});
    EXPECT_EQ(fake_kit::MenuFooter(), "refused: the run is a practice run");
    Keys({keys::ScanUp});
    states[newer] = "verified: rank 12 of 340";
    // The news makes the open list ask for the states again. The row drops "verified: " and keeps
    // the rank.
    menu::BoardNews(fake_kit::Menu());
    EXPECT_EQ(fake_kit::MenuRows()[0], "2026-01-02 19:55 | score 1200 | level 3    0:10 | rank 12 of 340");
    states[newer] = "waiting for the board";
    menu::BoardNews(fake_kit::Menu());
    EXPECT_EQ(fake_kit::MenuRows()[0], "2026-01-02 19:55 | score 1200 | level 3    0:10 | waiting");
    // The map is shared by the tests in this file and Start leaves it alone, so these states must
    // not outlive the test.
    states.clear();
}

}  // namespace
