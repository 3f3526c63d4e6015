// The menus driven as a player drives them, on the fake kit hosting the real model: a table of
// key sequences, each with the pages it leaves open, the highlighted row and what it saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fake/fake_kit.h"
#include "platform/kit.h"
#include "platform/menu/menu_layout.h"
#include "platform/replay/replay_file.h"

namespace {

using sdl_kit::EscapeMode;
using sdl_kit::Settings;
using Pages = std::vector<std::string>;

// Words of a sequence: key names, "pad:NAME" for a pad button, "click" for a left click on no
// row (it chooses nothing; on the title with no page it opens the menu).
int KeyCode(const std::string& word) {
    static const std::map<std::string, int> kNames = {
        {"Escape", keys::ScanEscape}, {"Backspace", keys::ScanBackspace}, {"Return", keys::ScanReturn},
        {"Enter", keys::ScanKpEnter}, {"Space", keys::ScanSpace},         {"Up", keys::ScanUp},
        {"Down", keys::ScanDown},     {"Left", keys::ScanLeft},           {"Right", keys::ScanRight},
        {"F1", keys::ScanF1},         {"F11", keys::ScanF11},             {"Pause", keys::ScanPause},
    };
    if (auto it = kNames.find(word); it != kNames.end()) return it->second;
    if (word.size() == 1 && word[0] >= 'A' && word[0] <= 'Z') return keys::ScanA + (word[0] - 'A');
    ADD_FAILURE() << "no key named " << word;
    return keys::ScanUnknown;
}

int PadCode(const std::string& name) {
    for (int b = 0; b < sdl_kit::kPadButtonCount; ++b)
        if (name == sdl_kit::kPadButtonNames[b]) return b;
    ADD_FAILURE() << "no pad button named " << name;
    return 0;
}

void Play(const std::string& words) {
    std::istringstream in(words);
    for (std::string word; in >> word;) {
        if (word.rfind("pad:", 0) == 0) fake_kit::PressPad(PadCode(word.substr(4)));
        else if (word == "click") fake_kit::Click(2, 2, menu::MouseLeft);
        else fake_kit::PressKey(KeyCode(word));
    }
}

struct Case {
    std::string what;
    int scene;                             // ShownScene
    std::function<void(Settings&)> setup;  // before the keys; nullptr: the defaults
    std::string keys;
    Pages pages;     // open after it, bottom first
    int cursor;      // on the top page, -1 none (or no page)
    std::function<void(const Settings&)> saved;  // checks the settings last saved; nullptr: none saved
    std::string footer = "";  // the top page's footer holds this ("" unchecked)
    bool quits = false;
    bool first_start = false;  // the first start's card shows before the keys
    bool pad = true;           // a pad plugged in
};

void Asks(Settings& s) { s.escape = EscapeMode::AsksFirst; }

void Check(const Case& c) {
    SCOPED_TRACE(c.what + ": " + c.keys);
    fake_kit::Reset();
    SetShownScene(c.scene);
    fake_kit::SetPadConnected(c.pad);
    if (c.setup) c.setup(fake_kit::MenuSettings());
    if (c.first_start) menu::OpenFirstStartCard(fake_kit::Menu());
    Play(c.keys);
    EXPECT_EQ(fake_kit::PagesOpen(), c.pages);
    EXPECT_EQ(fake_kit::MenuCursor(), c.cursor);
    EXPECT_EQ(fake_kit::MenuQuit(), c.quits);
    if (c.saved) {
        EXPECT_GT(fake_kit::SettingsSaves(), 0);
        c.saved(fake_kit::SavedSettings());
    } else {
        EXPECT_EQ(fake_kit::SettingsSaves(), 0);
    }
    if (!c.footer.empty()) {
        EXPECT_EQ(fake_kit::MenuFooter(), c.footer);
    }
}

class MenuTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() / (std::string("blazewick_menu_") + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);  // the replays folder is looked for here
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_, old_;
};

// The keys from no page to each stack four deep, on the title (T) and in play (R).
struct DeepPath {
    const char* what;
    int scene;
    bool asks;
    const char* keys;
    Pages pages;
};
const DeepPath kDeepPaths[] = {
    {"title: menu, options, keys, card", ShownTitle, false, "Return Down Down Return Down Down Down Down Down Return F1",
     {"Menu", "Options", "Keys", "Controls"}},
    {"title: menu, options, pad, card", ShownTitle, false,
     "P Down Down Return Down Down Down Down Down Down Return F1", {"Menu", "Options", "Pad", "Controls"}},
    {"play: paused, options, keys, card", ShownPlay, false, "P Down Return Down Down Down Down Down Return F1",
     {"Paused", "Options", "Keys", "Controls"}},
    {"play: paused, options, pad, card", ShownPlay, false, "pad:start Down Return Up Up Up Up Return pad:back",
     {"Paused", "Options", "Pad", "Controls"}},
    {"title: menu, options, keys, quit?", ShownTitle, true, "Return Down Down Return Up Up Up Up Up Return Escape",
     {"Menu", "Options", "Keys", "Quit?"}},
    {"play: paused, options, pad, quit?", ShownPlay, true, "P Down Return Up Up Up Up Return Escape",
     {"Paused", "Options", "Pad", "Quit?"}},
    {"title: menu, replays, card, quit?", ShownTitle, true, "Return Down Return F1 Escape",
     {"Menu", "Replays", "Controls", "Quit?"}},
    // The card opens once: F1 on the question over it shows it again.
    {"title: menu, controls, quit?, F1", ShownTitle, true, "Return Down Down Down Return Escape F1",
     {"Menu", "Controls"}},
};

TEST_F(MenuTest, EveryPathToDepthFourWithEscapeBackspacePAndF1) {
    for (const DeepPath& path : kDeepPaths) {
        const Pages& deep = path.pages;
        const bool card_top = deep.back() == "Controls";
        Pages below(deep.begin(), deep.end() - 1);
        Pages with_quit = deep, with_card = deep;
        with_quit.push_back("Quit?");
        with_card.push_back("Controls");
        auto setup = [asks = path.asks](Settings& s) { s.escape = asks ? EscapeMode::AsksFirst : EscapeMode::QuitsAtOnce; };
        Check(Case{path.what, path.scene, setup, path.keys, deep, card_top ? -1 : 1, nullptr});
        if (deep.size() < 4) continue;
        Check(Case{"Backspace", path.scene, setup, std::string(path.keys) + " Backspace", below,
                 below.back() == "Controls" ? -1 : 0, nullptr});
        Check(Case{"P closes every page", path.scene, setup, std::string(path.keys) + " P", {}, -1, nullptr});
        // F1 closes the card, or opens it over the question: a fifth page (or, with the card
        // under the question, shows that one again).
        const bool card_under = std::find(deep.begin(), deep.end(), "Controls") != deep.end();
        const Pages after_f1 = card_top ? below : card_under ? Pages(deep.begin(), deep.end() - 1) : with_card;
        Check(Case{"F1", path.scene, setup, std::string(path.keys) + " F1", after_f1,
                 card_top ? 0 : card_under ? -1 : -1, nullptr});
        // Escape that asks: the question over the card, a fifth page; on the question, the page below.
        Check(Case{"Escape that asks", path.scene, Asks, std::string(path.keys) + " Escape",
                 card_top ? with_quit : below, card_top ? 1 : (below.back() == "Controls" ? -1 : 0), nullptr});
        Check(Case{"Escape at once", path.scene, [](Settings& s) { s.escape = EscapeMode::QuitsAtOnce; },
                 std::string(path.keys) + " Escape", {}, -1, nullptr, "", true});
        if (card_top) {
            // At depth five, the question's three ways back all go to the page below it.
            for (const char* back : {"Backspace", "Escape", "Return"})
                Check(Case{std::string("from depth five: ") + back, path.scene, Asks,
                         std::string(path.keys) + " Escape " + back, deep, -1, nullptr});
            Check(Case{"F1 on the question at depth five shows the card again", path.scene, Asks,
                     std::string(path.keys) + " Escape F1", deep, -1, nullptr});
            Check(Case{"yes at depth five", path.scene, Asks, std::string(path.keys) + " Escape Up Return", {}, -1,
                     nullptr, "", true});
        }
    }
}

TEST_F(MenuTest, TheFaultsANewPlayerMet) {
    const Case cases[] = {
        // The title's menu, and P there, which pauses nothing.
        {"Return on the title opens its menu", ShownTitle, nullptr, "Return", {"Menu"}, 0, nullptr},
        {"an arrow too", ShownTitle, nullptr, "Down", {"Menu"}, 0, nullptr},
        {"a click too", ShownTitle, nullptr, "click", {"Menu"}, 0, nullptr},
        {"P on the title is the menu", ShownTitle, nullptr, "P", {"Menu"}, 0, nullptr},
        {"Space on the title is the game's", ShownTitle, nullptr, "Space", {}, -1, nullptr},
        {"Return bound to start starts", ShownTitle, [](Settings& s) { s.keys[sdl_kit::GameKeyStart] = keys::ScanReturn; },
         "Return", {}, -1, nullptr},
        {"Return in play is the game's", ShownPlay, nullptr, "Return", {}, -1, nullptr},
        {"P in play pauses", ShownPlay, nullptr, "P", {"Paused"}, 0, nullptr},
        {"Start closes the menu", ShownTitle, nullptr, "Return Return", {}, -1, nullptr},
        {"Quit in the title's menu", ShownTitle, nullptr, "Return Up Return", {}, -1, nullptr, "", true},
        // "No, play on" and Back agree: the page below.
        {"no, play on: the page below", ShownPlay, Asks, "P Escape Return", {"Paused"}, 0, nullptr},
        {"Backspace on the question", ShownPlay, Asks, "P Escape Backspace", {"Paused"}, 0, nullptr},
        {"Escape on the question", ShownPlay, Asks, "P Escape Escape", {"Paused"}, 0, nullptr},
        {"no, from the game: back to it", ShownPlay, Asks, "Escape Return", {}, -1, nullptr},
        // A bound key adds to a menu key's meaning, never takes it.
        {"Up bound to Return: Return still chooses", ShownPlay,
         [](Settings& s) { s.keys[sdl_kit::GameKeyUp] = keys::ScanReturn; }, "P Down Return", {"Paused", "Options"}, 0,
         nullptr},
        {"a bound key adds: A steers left", ShownPlay, [](Settings& s) { s.keys[sdl_kit::GameKeyUp] = keys::ScanA; },
         "P A", {"Paused"}, 3, nullptr},
        {"fire chooses and weapon goes back", ShownPlay, nullptr, "P Down Z X", {"Paused"}, 1, nullptr},
        {"Backspace bound to fire still goes back", ShownPlay,
         [](Settings& s) { s.keys[sdl_kit::GameKeyFire] = keys::ScanBackspace; }, "P Down Return Backspace",
         {"Paused"}, 1, nullptr},
        // A swap says what moved.
        {"fire to X: weapon moved to Z", ShownPlay, nullptr, "P Down Return Down Down Down Down Down Return Return X",
         {"Paused", "Options", "Keys"}, 0,
         [](const Settings& s) {
             EXPECT_EQ(s.keys[sdl_kit::GameKeyFire], keys::ScanX);
             EXPECT_EQ(s.keys[sdl_kit::GameKeyWeapon], keys::ScanZ);
         },
         "Weapon moved to Z"},
        {"bomb to Z: fire moved to C", ShownPlay, nullptr,
         "P Down Return Down Down Down Down Down Return Down Down Return Z", {"Paused", "Options", "Keys"}, 2,
         [](const Settings& s) { EXPECT_EQ(s.keys[sdl_kit::GameKeyFire], keys::ScanC); }, "Fire moved to C"},
        {"a free key moves nothing", ShownPlay, nullptr, "P Down Return Down Down Down Down Down Return Return A",
         {"Paused", "Options", "Keys"}, 0,
         [](const Settings& s) { EXPECT_EQ(s.keys[sdl_kit::GameKeyFire], keys::ScanA); },
         "Up/Down choose   Enter select   Backspace back"},
        {"a pad swap says it too", ShownPlay, nullptr, "P Down Return Down Down Down Down Down Down Return Return pad:b",
         {"Paused", "Options", "Pad"}, 0,
         [](const Settings& s) {
             EXPECT_EQ(s.pad[sdl_kit::PadB], sdl_kit::GameKeyFire);
             EXPECT_EQ(s.pad[sdl_kit::PadA], sdl_kit::GameKeyBomb);
         },
         "Bomb moved to A"},
        // The pad page with no pad.
        {"no pad: it says so and waits for nothing", ShownPlay, nullptr,
         "P Down Return Down Down Down Down Down Down Return Return", {"Paused", "Options", "Pad"}, 0, nullptr,
         "No pad connected"},
        {"no pad: Backspace leaves", ShownPlay, nullptr,
         "P Down Return Down Down Down Down Down Down Return Return Backspace", {"Paused", "Options"}, 6, nullptr},
        {"no pad: Escape leaves", ShownPlay, nullptr,
         "P Down Return Down Down Down Down Down Down Return Return Escape", {"Paused", "Options"}, 6, nullptr},
        // Space always starts and Escape always quits: bindings that would take them are refused.
        {"start to Escape is refused", ShownPlay, nullptr, "P Down Return Down Down Down Down Down Return Down Down Down Return Escape",
         {"Paused", "Options", "Keys"}, 3, nullptr},
        {"a swap that would give quit Space is refused", ShownPlay,
         [](Settings& s) { s.keys[sdl_kit::GameKeyQuit] = keys::ScanQ; },
         "P Down Return Down Down Down Down Down Return Down Down Down Return Q", {"Paused", "Options", "Keys"}, 3,
         nullptr, "Space always starts a run: quit cannot have it"},
        {"the menus' own keys are refused", ShownPlay, nullptr, "P Down Return Down Down Down Down Down Return Return F1",
         {"Paused", "Options", "Keys"}, 0, nullptr, "F1, F11 and P are the menus' own: choose another"},
        // Escape on the first start's card and at "press a key" never quits.
        {"Escape on the first card closes it", ShownTitle, nullptr, "Escape", {}, -1, nullptr, "", false, true},
        {"Space on the first card closes it", ShownTitle, nullptr, "Space", {}, -1, nullptr, "", false, true},
        {"Escape at press a key keeps the key", ShownPlay, nullptr,
         "P Down Return Down Down Down Down Down Return Return Escape", {"Paused", "Options", "Keys"}, 0, nullptr,
         "Up/Down choose   Enter select   Backspace back"},
        {"and then quits", ShownPlay, nullptr, "P Down Return Down Down Down Down Down Return Return Escape Escape", {},
         -1, nullptr, "", true},
        // An empty list highlights nothing, and Enter there does nothing.
        {"no replays: no row to choose", ShownTitle, nullptr, "R Down Return", {"Replays"}, -1, nullptr,
         "Backspace back"},
        {"options change and save", ShownPlay, nullptr, "P Down Return Left Down Left",
         {"Paused", "Options"}, 1,
         [](const Settings& s) {
             EXPECT_EQ(s.music_percent, 90);
             EXPECT_EQ(s.effects_percent, 90);
         }},
    };
    for (const Case& c : cases) {
        Case run = c;
        if (c.what.rfind("no pad", 0) == 0) run.pad = false;
        Check(run);
    }
}

TEST_F(MenuTest, WhileTheShellSaysARunIsWatchedItsKeysOpenNoPage) {
    struct WatchCase {
        const char* what;
        int scene;
        bool watching;      // SetWatching(1) first
        const char* label;  // the REPLAY label shown, nullptr none
        const char* keys;
        Pages pages;
    };
    const WatchCase cases[] = {
        {"P is the watch's pause", ShownPlay, true, nullptr, "P", {}},
        {"and the pad's Start", ShownPlay, true, nullptr, "pad:start", {}},
        {"R on the title lists nothing", ShownTitle, true, nullptr, "R", {}},
        {"Return on the title opens no menu", ShownTitle, true, nullptr, "Return", {}},
        {"nor a click", ShownTitle, true, nullptr, "click", {}},
        {"F1 still shows the card", ShownPlay, true, nullptr, "F1", {"Controls"}},
        // The label is only drawn: without the shell's word nothing is watched.
        {"a label alone: P pauses", ShownPlay, false, "REPLAY 1x", "P", {"Paused"}},
        {"a label alone: R lists", ShownTitle, false, "REPLAY 2x", "R", {"Replays"}},
    };
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.keys);
        fake_kit::Reset();
        SetShownScene(c.scene);
        if (c.watching) SetWatching(1);
        SetWatchOverlay(c.label, nullptr);
        Play(c.keys);
        EXPECT_EQ(fake_kit::PagesOpen(), c.pages);
    }
    // Watching over, P is the menus' again, whatever the label still says.
    fake_kit::Reset();
    SetShownScene(ShownPlay);
    SetWatching(1);
    SetWatchOverlay("REPLAY 1x", nullptr);
    SetWatching(0);
    Play("P");
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{"Paused"});
}

TEST_F(MenuTest, TheStartKeyIsAnExtraKeyShownBesideSpace) {
    fake_kit::Reset();
    SetShownScene(ShownTitle);
    char hint[128];
    menu::TitleHint(fake_kit::Menu(), hint, sizeof hint);
    EXPECT_EQ(std::string(hint).rfind("Space  start", 0), 0u) << hint;
    fake_kit::MenuSettings().keys[sdl_kit::GameKeyStart] = keys::ScanJ;
    menu::TitleHint(fake_kit::Menu(), hint, sizeof hint);
    EXPECT_EQ(std::string(hint).rfind("Space or J  start", 0), 0u) << hint;
    // Start in the title's menu gives the game one tap of the start key.
    Play("Return Return");
    std::uint8_t keys[256];
    ReadKeyboard(keys);
    EXPECT_EQ(keys[KeySpace], 1);
    ReadKeyboard(keys);
    EXPECT_EQ(keys[KeySpace], 0);
}

TEST_F(MenuTest, TheCardSaysHowEnergyWorks) {
    fake_kit::Reset();
    Play("F1");
    const std::vector<std::string> rows = fake_kit::MenuRows();
    ASSERT_GT(rows.size(), 1u);
    EXPECT_EQ(rows[1].rfind("Fire (let go to recharge) | Z", 0), 0u) << rows[1];
}

// The card names the watching keys, and the pad's as they are bound: the take-over is the
// start key's buttons, the pause the fire key's.
TEST_F(MenuTest, TheCardNamesTheWatchingKeysWithThePadAsBound) {
    const auto watch_rows = [] {
        std::vector<std::string> rows;
        for (const std::string& row : fake_kit::MenuRows())
            if (row.find("Watch: ") == 0 || row.find("  ") == 0) rows.push_back(row);
        return rows;
    };
    const std::vector<std::string> defaults = {
        "Watch: 5 s, Shift: 30 s | Left Right | d-pad; weapon: 30 s",
        "Watch: level back, on | Page Up, Page Down | d-pad up, down",
        "Watch: start, end | Home, End | weapon+up, down",
        "Watch: faster, slower | =, - | bomb, +weapon",
        "Watch: pause | P | A",
        "  paused: frame on, back | . and , | bomb, +weapon",
        "Watch: take over | T, Space | Start",
    };
    fake_kit::Reset();
    Play("F1");
    EXPECT_EQ(watch_rows(), defaults);
    const std::vector<std::string> rows = fake_kit::MenuRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().rfind("Quit at once", 0), 0u) << "the quit row stays the last";
    EXPECT_EQ(rows[2], "Switch weapon | X | X, LB, RB") << "the shoulder buttons switch weapon";
    // Rebound, the card follows.
    fake_kit::Reset();
    sdl_kit::BindPadButton(fake_kit::MenuSettings(), sdl_kit::PadY, sdl_kit::GameKeyStart);
    sdl_kit::BindKey(fake_kit::MenuSettings(), sdl_kit::GameKeyLeft, keys::ScanA);
    Play("F1");
    const std::vector<std::string> rebound = watch_rows();
    ASSERT_EQ(rebound.size(), defaults.size());
    EXPECT_EQ(rebound.front(), "Watch: 5 s, Shift: 30 s | A Right | d-pad; weapon: 30 s");
    EXPECT_EQ(rebound.back(), "Watch: take over | T, Space | Y");
}

TEST_F(MenuTest, DamagedKeptRunsAreListedWithTheirReason) {
    std::filesystem::create_directories("replays");
    ReplayHeader h{};
    h.date = 1767225599;
    h.score = 99999999;  // the highest a run can hold: its row must still fit
    h.level = 5;
    h.frames = 51 * 60;
    const std::vector<KeyRun> runs = {{0, h.frames}};
    const std::vector<std::uint64_t> digests(h.frames / kReplayDigestEvery, 0);
    const std::string whole = EncodeReplay(h, runs, digests);
    auto write = [](const std::string& name, const std::string& bytes) {
        std::ofstream(std::string("replays/") + name, std::ios::binary) << bytes;
    };
    write("run-20251231-235959-00-99999999.replay", whole);
    write("run-20260101-000000-00-00000100.replay", whole.substr(0, whole.size() - 5));
    fake_kit::Reset();
    SetShownScene(ShownTitle);
    Play("R");
    const std::vector<std::string> rows = fake_kit::MenuRows();
    const std::vector<std::string> expected = {"2026-01-01 00:00 | cannot be watched",
                                               "2025-12-31 23:59 | score 99999999 | level 5    0:51"};
    EXPECT_EQ(rows, expected);
    // The damaged row highlighted says why; Enter on it keeps the list, with the reason.
    const std::string reason = fake_kit::MenuFooter();
    EXPECT_NE(reason.find("cut short"), std::string::npos) << reason;
    Play("Return");
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{"Replays"});
    EXPECT_EQ(fake_kit::MenuFooter(), reason);
    char path[96];
    EXPECT_EQ(TakeChosenReplay(path, sizeof path), 0);
    // The good one is chosen, and every page closes to watch it.
    Play("Down Return");
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{});
    ASSERT_EQ(TakeChosenReplay(path, sizeof path), 1);
    EXPECT_EQ(std::string(path), "replays/run-20251231-235959-00-99999999.replay");
    // Mended in place with the same size, a file is read again: its time changed.
    EXPECT_EQ(ReturnToReplayList(), 0);
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{"Replays"});
}

// A practice run's row says where it was taken over from; Right on a row chooses it to
// practise, Enter (and a click) to watch, and the wheel, which changes values elsewhere,
// chooses nothing here.
TEST_F(MenuTest, PracticeRunsAreMarkedAndRightPractisesARun) {
    std::filesystem::create_directories("replays");
    ReplayHeader h{};
    h.date = 1767383640;  // 2026-01-02 19:54 UTC
    h.score = 1200;
    h.level = 9;
    h.frames = 46000;
    const auto write = [](const std::string& name, const ReplayHeader& header) {
        const std::vector<KeyRun> runs = {{0, header.frames}};
        const std::vector<std::uint64_t> digests(header.frames / kReplayDigestEvery, 0);
        std::ofstream(std::string("replays/") + name, std::ios::binary) << EncodeReplay(header, runs, digests);
    };
    write("run-20260102-195400-00-00001200.replay", h);
    ReplayHeader practice = h;
    practice.date += 60;
    practice.take_over_frame = 45600 + 59;  // 12:40 and not yet 12:41
    practice.origin_date = h.date;
    practice.origin_score = 5000;
    practice.take_over_level = 9;
    write("run-20260102-195500-00-00001200-practice.replay", practice);
    fake_kit::Reset();
    SetShownScene(ShownTitle);
    Play("R");
    const std::vector<std::string> expected = {"2026-01-02 19:55 | score 1200 | practice from 12:40, level 9",
                                               "2026-01-02 19:54 | score 1200 | level 9    12:46"};
    EXPECT_EQ(fake_kit::MenuRows(), expected);
    EXPECT_EQ(fake_kit::MenuFooter(), "Up/Down choose   Enter watch   Right practice   Backspace back");

    struct Case {
        const char* what;
        std::function<void()> act;
        int chosen;  // TakeChosenReplay's answer
        const char* path;
    };
    const menu::Layout l = menu::LayoutOf(fake_kit::Menu(), menu::PageReplays);
    const Case cases[] = {
        {"Right practises the newest", [] { Play("Right"); }, 2, "replays/run-20260102-195500-00-00001200-practice.replay"},
        {"Enter watches", [] { Play("Down Return"); }, 1, "replays/run-20260102-195400-00-00001200.replay"},
        {"the wheel chooses nothing", [&] {
             fake_kit::MoveMouse(l.x + 20, l.rows_top + 5);
             fake_kit::Wheel(1);
             fake_kit::Wheel(-1);
         }, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake_kit::Reset();
        SetShownScene(ShownTitle);
        Play("R");
        c.act();
        char path[96] = "";
        EXPECT_EQ(TakeChosenReplay(path, sizeof path), c.chosen);
        EXPECT_EQ(std::string(path), c.path);
        EXPECT_EQ(fake_kit::PagesOpen(), c.chosen ? Pages{} : Pages{"Replays"});
        EXPECT_EQ(TakeChosenReplay(path, sizeof path), 0) << "taken once";
    }
}

}  // namespace
