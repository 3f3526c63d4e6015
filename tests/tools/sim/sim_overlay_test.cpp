// The overlay driven through the simulator's scripts: what opens a page, every option and
// binding saved to the settings file, quitting from a page, the frozen game (a menu session
// in the middle leaves the run as it was) and a script that leaves a page open.
#include <SDL_image.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/settings/settings.h"
#include "platform/sdl/sim_hooks.h"
#include "tests/tools/sim/sim_process.h"
#include "tools/sim/sim_run.h"

namespace {

constexpr const char* kSettings = "settings.ini";

class SimOverlay : public SimProcessTest {
protected:
    // Key and pad files for P (or `opener`) before frame `frame`, then `words` one per tick
    // from tick 1: key names, or "pad:BUTTON" for a pad button.
    void WriteSession(int frame, const std::string& words, const std::string& opener = "P",
                      const std::string& keys_before = "") {
        std::string keys = keys_before + std::to_string(frame) + " " + std::to_string(frame) + " " + opener + "\n";
        std::string pad;
        std::istringstream in(words);
        int tick = 0;
        for (std::string word; in >> word;) {
            // A tick between presses lets each key go, so the same key twice is two presses.
            tick += 2;
            const std::string at = std::to_string(frame) + "." + std::to_string(tick);
            if (word.rfind("pad:", 0) == 0) pad += at + " " + at + " " + word.substr(4) + "\n";
            else keys += at + " " + at + " " + word + "\n";
        }
        WriteFile("keys.txt", keys);
        WriteFile("pad.txt", pad.empty() ? "# none\n" : pad);
    }

    bool Holds(const std::string& text, const std::string& line) {
        for (const std::string& l : Lines(text))
            if (l == line) return true;
        return false;
    }

    std::string Err() { return ReadFile(Path("sim.err")); }
};

struct OptionCase {
    const char* what;
    const char* file_before;  // the settings file the run starts from; "": the first start's
    const char* words;        // after P opens the title's menu
    std::vector<const char*> lines;  // the settings file then holds each
};

TEST_F(SimOverlay, EveryOptionIsChangedFromThePagesAndSaved) {
    const OptionCase cases[] = {
        {"music down three steps", "", "Down Down Return Left Left Left Backspace Backspace", {"music = 70"}},
        {"the same with the pad", "", "pad:down pad:down pad:a pad:left pad:left pad:left pad:b pad:b", {"music = 70"}},
        {"the arrows are the bound keys too", "[keys]\nleft = A\n", "Down Down Return 30 30", {"music = 80"}},
        {"music stops at 0", "[sound]\nmusic = 20\n", "Down Down Return Left Left Left", {"music = 0"}},
        {"music stops at 100", "", "Down Down Return Right", {"music = 100"}},
        {"effects", "", "Down Down Return Down Left Left", {"effects = 80", "music = 100"}},
        {"full screen", "", "Down Down Return Down Down Return", {"fullscreen = true"}},
        {"scale up", "", "Down Down Return Down Down Down Right", {"scale = whole"}},
        {"scale round", "", "Down Down Return Down Down Down Left", {"scale = fit"}},
        {"escape asks", "", "Down Down Return Down Down Down Down Return", {"escape = asks"}},
        {"bind fire to A", "", "Down Down Return Down Down Down Down Down Return Return 30", {"fire = A", "weapon = X"}},
        {"a taken key swaps", "", "Down Down Return Down Down Down Down Down Return Return X", {"fire = X", "weapon = Z"}},
        {"the game's own keys are refused", "[keys]\nfire = Z\n",
         "Down Down Return Down Down Down Down Down Return Return F1 P Backspace", {"fire = Z"}},
        {"refused, the next key binds", "", "Down Down Return Down Down Down Down Down Return Return F1 30", {"fire = A"}},
        {"bind a pad button", "", "Down Down Return Down Down Down Down Down Down Return Return pad:y",
         {"y = fire", "a = none"}},
        {"defaults", "[sound]\nmusic = 30\n[keys]\nfire = A\n",
         "Down Down Return Down Down Down Down Down Down Down Down Down Return", {"music = 100", "fire = Z"}},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A save rewrites only the lines it changes, so a value left at its default shows in
        // the file only when the file had its line: the first start writes them all.
        WriteFile(kSettings, *c.file_before != '\0'
                                 ? std::string(c.file_before)
                                 : sdl_kit::SettingsText(sdl_kit::DefaultSettings()));
        WriteSession(10, c.words);
        ASSERT_EQ(Sim("--frames 12 --keys keys.txt --pad pad.txt --settings settings.ini"), 0) << Err();
        const std::string saved = ReadFile(Path(kSettings));
        for (const char* line : c.lines) EXPECT_TRUE(Holds(saved, line)) << line << " not in:\n" << saved;
    }
}

TEST_F(SimOverlay, ChangingTheEffectsVolumePlaysItsToneAndNothingElseDoes) {
    // In this process, to count the tones: each change of the effects volume plays one, a step
    // past the top included (the player hears where it stands); the music's changes play none.
    WriteFile(kSettings, "");
    WriteSession(10, "Down Down Return Left Right Down Right Left Left");
    SimConfig config;
    config.frames = 12;
    config.keys_path = Path("keys.txt");
    config.settings_path = Path(kSettings);
    config.workdir = Path("work");
    int tones = -1;
    config.observer = [&tones](int frame) {
        if (frame == 10) tones = sim_hooks::OverlayTonesPlayed();
    };
    std::string error;
    ASSERT_EQ(RunSimulation(config, error), 0) << error;
    EXPECT_EQ(tones, 3);
    EXPECT_TRUE(Holds(ReadFile(Path(kSettings)), "effects = 80"));
    EXPECT_TRUE(Holds(ReadFile(Path(kSettings)), "music = 100"));
}

TEST_F(SimOverlay, WhatOpensAPageAndWhichPage) {
    struct Case {
        const char* what;
        const char* keys;
        const char* pad;
        const char* settings;  // nullptr: no settings file at all (a first start)
        const char* page;      // the page the script leaves open, "" none
        int frame;             // before which it opened
        int scene;             // at the end of the run
    };
    const Case cases[] = {
        {"F1 on the title", "10 10 F1\n", "", "", "Controls", 10, 0},
        {"the Pause key on the title opens its menu", "10 10 Pause\n", "", "", "Menu", 10, 0},
        {"Return on the title", "10 10 Return\n", "", "", "Menu", 10, 0},
        {"P in play", "40 40 Space\n300 300 P\n", "", "", "Paused", 300, 1},
        {"the pad's Start in play", "40 40 Space\n", "300 300 start\n", "", "Paused", 300, 1},
        {"the pad's Start on the title is the start key", "", "40 40 start\n", "", "", 0, 1},
        {"the pad's Back tapped alone", "", "100 100 back\n", "", "Controls", 101, 0},
        {"Back with another button is no tap", "", "100 101 back\n101 101 a\n", "", "", 0, 0},
        {"Escape that asks", "100 100 Escape\n", "", "[menu]\nescape = asks\n", "Quit?", 100, 0},
        {"the first start shows the card", "", "", nullptr, "Controls", 61, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Path(kSettings));
        if (c.settings) WriteFile(kSettings, c.settings);
        WriteFile("keys.txt", c.keys);
        WriteFile("pad.txt", c.pad[0] ? c.pad : "# none\n");
        std::filesystem::remove_all(Path("work"));
        std::filesystem::create_directories(Path("work"));
        ASSERT_EQ(Sim("--frames 320 --keys keys.txt --pad pad.txt --settings settings.ini --dump d.jsonl"), 0)
            << Err();
        const std::string err = Err();
        if (c.page[0]) {
            EXPECT_NE(err.find(std::string("leave the ") + c.page + " page open before frame " +
                               std::to_string(c.frame) + ";"),
                      std::string::npos)
                << err;
        } else {
            EXPECT_EQ(err.find("page open"), std::string::npos) << err;
        }
        // A page freezes the game but never ends it.
        const std::vector<std::string> lines = Lines(ReadFile(Path("d.jsonl")));
        ASSERT_EQ(lines.size(), 320u);
        EXPECT_NE(lines.back().find("\"current_scene\":" + std::to_string(c.scene)), std::string::npos);
    }
}

TEST_F(SimOverlay, QuittingFromAPageEndsTheRunAndKeepsTheBestScore) {
    struct Case {
        const char* what;
        const char* opener;
        const char* words;
        const char* settings;
        bool quits;
    };
    const Case cases[] = {
        {"Quit in the pause menu", "P", "Down Down Down Return", "", true},
        {"yes to the quit question", "Escape", "Up Return", "[menu]\nescape = asks\n", true},
        {"the question starts on no", "Escape", "Return", "[menu]\nescape = asks\n", false},
        {"Escape at once, as by default", "Escape", "", "", true},
        {"Escape on a page quits at once too", "P", "Down Return Escape", "", true},
        // A newcomer's Escape at "press a key" keeps the key; the next one quits.
        {"while a key is awaited it cancels", "P",
         "Down Return Down Down Down Down Down Return Return Escape Backspace Backspace Backspace", "", false},
        {"then it quits", "P", "Down Return Down Down Down Down Down Return Return Escape Escape", "", true},
        {"Escape on a card the player opened quits as anywhere", "P", "Down Down Return Escape", "", true},
        {"Escape on a page asks when it asks", "P", "Down Escape Up Return", "[menu]\nescape = asks\n", true},
        {"asked twice, it is a no", "P", "Down Escape Escape Backspace", "[menu]\nescape = asks\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Path("work"));
        std::filesystem::create_directories(Path("work"));
        WriteFile(kSettings, c.settings);
        WriteSession(300, c.words, c.opener, "40 40 Space\n200 210 Z\n");
        ASSERT_EQ(Sim("--frames 400 --keys keys.txt --settings settings.ini --dump d.jsonl"), 0) << Err();
        const std::vector<std::string> lines = Lines(ReadFile(Path("d.jsonl")));
        ASSERT_FALSE(lines.empty());
        if (c.quits) {
            // Before frame 300 ran: frame 299 was the last presented.
            EXPECT_EQ(lines.back().rfind(R"({"frame":299,)", 0), 0u) << lines.back().substr(0, 20);
            EXPECT_TRUE(std::filesystem::exists(Path("work/Hiscore.sav")));
        } else {
            EXPECT_EQ(lines.size(), 400u);
        }
        EXPECT_EQ(Err().find("page open"), std::string::npos) << Err();
    }
}

TEST_F(SimOverlay, AMenuSessionInTheMiddleLeavesTheRunFrameForFrame) {
    const std::string play = "40 40 Space\n150 200 Left\n";
    WriteFile(kSettings, "");
    WriteFile("keys.txt", play);
    ASSERT_EQ(Sim("--seed 5 --frames 400 --keys keys.txt --dump plain.jsonl --dump-keys"), 0) << Err();
    // Options opened, music and scale changed and put back, the card looked at, then resumed.
    std::filesystem::remove_all(Path("work"));
    std::filesystem::create_directories(Path("work"));
    WriteSession(250, "Down Return Left Right Down Down Down Right Left Backspace F1 Return Up Return", "P", play);
    ASSERT_EQ(Sim("--seed 5 --frames 400 --keys keys.txt --dump menu.jsonl --dump-keys"), 0) << Err();
    EXPECT_EQ(ReadFile(Path("menu.jsonl")), ReadFile(Path("plain.jsonl")));
    EXPECT_EQ(Err().find("page open"), std::string::npos) << Err();

    // A key held when the menu opened reads as up after it, as if let go just before.
    std::filesystem::remove_all(Path("work"));
    std::filesystem::create_directories(Path("work"));
    WriteSession(170, "Return", "P", play);
    ASSERT_EQ(Sim("--seed 5 --frames 400 --keys keys.txt --dump held.jsonl --dump-keys"), 0) << Err();
    std::filesystem::remove_all(Path("work"));
    std::filesystem::create_directories(Path("work"));
    WriteFile("keys.txt", "40 40 Space\n150 169 Left\n");
    ASSERT_EQ(Sim("--seed 5 --frames 400 --keys keys.txt --dump early.jsonl --dump-keys"), 0) << Err();
    EXPECT_EQ(ReadFile(Path("held.jsonl")), ReadFile(Path("early.jsonl")));
}

TEST_F(SimOverlay, APageShowsOverThePictureOnItsTicks) {
    WriteSession(30, "Down Down Down");
    ASSERT_EQ(Sim("--frames 40 --keys keys.txt --window 640x480 --shot 29:before.png --shot 30.3:menu.png"), 0)
        << Err();
    SDL_Surface* before = IMG_Load(Path("before.png").c_str());
    SDL_Surface* menu = IMG_Load(Path("menu.png").c_str());
    ASSERT_NE(before, nullptr);
    ASSERT_NE(menu, nullptr);
    SDL_Surface* a = SDL_ConvertSurfaceFormat(before, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(menu, SDL_PIXELFORMAT_RGBA32, 0);
    auto at = [](SDL_Surface* s, int x, int y) { return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]; };
    // The panel in the middle is dark and differs from the title under it; the corners are
    // dimmed, never brighter.
    int differ = 0;
    for (int y = 180; y < 300; ++y)
        for (int x = 200; x < 440; ++x) differ += at(a, x, y) != at(b, x, y);
    EXPECT_GT(differ, 200 * 100);
    const std::uint32_t corner_before = at(a, 5, 5), corner_menu = at(b, 5, 5);
    for (int shift : {0, 8, 16}) EXPECT_LE((corner_menu >> shift) & 0xFF, (corner_before >> shift) & 0xFF);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    SDL_FreeSurface(before);
    SDL_FreeSurface(menu);
}

}  // namespace
