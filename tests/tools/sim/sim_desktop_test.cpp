// The simulator's desktop options: pad files merged like the real pads, focus taken away over
// a frame range, and a sized window whose shots show the scaled picture.
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/sim/sim_process.h"
#include "tools/sim/sim_options.h"

namespace {

TEST(PadScript, ButtonsAndSticksHoldOnTheirFramesInclusive) {
    PadScript script;
    std::string error;
    ASSERT_TRUE(ParsePadScript("# start, then steer\n5 5 start\n10 20 A lx=-32768 ly=32767\n"
                               "15 30 lx=400 back\n",
                               script, error))
        << error;
    struct Case {
        int frame;
        std::vector<int> buttons;
        int lx, ly;
    };
    const Case cases[] = {
        {4, {}, 0, 0},        {5, {5}, 0, 0},          {10, {0}, -32768, 32767},
        {15, {0, 4}, 400, 32767},  // the later line's stick wins
        {21, {4}, 400, 0},    {31, {}, 0, 0},
    };
    for (const Case& c : cases) {
        sim_hooks::PadInput pad{};
        pad.lx = 99;  // whatever was there is cleared
        script.PadFor(c.frame, pad);
        std::vector<int> held;
        for (int b = 0; b < sdl_kit::kPadButtonCount; ++b)
            if (pad.buttons[b]) held.push_back(b);
        EXPECT_EQ(held, c.buttons) << c.frame;
        EXPECT_EQ(pad.lx, c.lx) << c.frame;
        EXPECT_EQ(pad.ly, c.ly) << c.frame;
    }
}

TEST(PadScript, BadLinesNameTheLineAndLeaveNoSpans) {
    const char* bad[] = {
        "1 2 a\n3 4 guide\n",     // not a pad button
        "1 2 a\n3 4 lx=32768\n",  // past the stick's range
        "1 2 a\n3 4 lx=-32769\n",
        "1 2 a\n3 4 lz=5\n",
        "1 2 a\n3 4 lx=\n",
        "1 2 a\n3 4\n",           // no item
        "1 2 a\n5 4 a\n",         // backwards
    };
    for (const char* text : bad) {
        PadScript script;
        std::string error;
        EXPECT_FALSE(ParsePadScript(text, script, error)) << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << text << ": " << error;
        EXPECT_TRUE(script.spans.empty()) << text;
    }
}

TEST(SimArgs, FocusAndWindowOptions) {
    SimConfig config;
    std::string error;
    const char* argv[] = {"sim", "--focus", "10", "20", "--focus", "30", "30", "--window", "1280x960",
                          "--pad", "p.txt"};
    ASSERT_EQ(ParseSimArgs(11, argv, config, error), ParseOutcome::Run) << error;
    ASSERT_EQ(config.focus_losses.size(), 2u);
    EXPECT_EQ(config.focus_losses[0].first, 10);
    EXPECT_EQ(config.focus_losses[0].last, 20);
    EXPECT_EQ(config.focus_losses[1].first, 30);
    EXPECT_EQ(config.window_width, 1280);
    EXPECT_EQ(config.window_height, 960);
    EXPECT_EQ(config.pad_path, "p.txt");

    const std::vector<std::vector<const char*>> bad = {
        {"sim", "--focus", "10"},
        {"sim", "--focus", "20", "10"},
        {"sim", "--focus", "0", "10"},
        {"sim", "--focus", "10", "20", "--focus", "15", "30"},
        {"sim", "--window", "1280"},
        {"sim", "--window", "0x480"},
        {"sim", "--window", "640x9000"},
        {"sim", "--window", "axb"},
        {"sim", "--pad", ""},
    };
    for (const auto& args : bad) {
        SimConfig c;
        std::string e;
        EXPECT_EQ(ParseSimArgs(static_cast<int>(args.size()), args.data(), c, e), ParseOutcome::Bad)
            << args[1] << " " << (args.size() > 2 ? args[2] : "");
        EXPECT_FALSE(e.empty());
    }
}

class SimDesktop : public SimProcessTest {
protected:
    // A run in an empty work folder, so no best score is carried from one run to the next.
    int FreshSim(const std::string& args) {
        std::filesystem::remove_all(dir_ / "work");
        std::filesystem::create_directories(dir_ / "work");
        return Sim(args);
    }
    // The first dump line where two files differ, or 0 when they are the same.
    int FirstDifference(const std::string& a, const std::string& b) {
        const std::vector<std::string> x = Lines(ReadFile(Path(a))), y = Lines(ReadFile(Path(b)));
        for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i)
            if (i >= x.size() || i >= y.size() || x[i] != y[i]) return static_cast<int>(i) + 1;
        return 0;
    }
};

TEST_F(SimDesktop, APadFilePlaysTheSameRunAsTheKeysItStandsFor) {
    WriteFile("keys.txt", "40 40 Space\n150 200 Z Left\n160 170 X\n180 182 C\n210 240 Up Right\n");
    WriteFile("pad.txt", "40 40 start\n150 200 a lx=-20000\n160 170 x\n180 182 b\n"
                         "210 240 up\n210 240 lx=32767\n");
    ASSERT_EQ(FreshSim("--seed 4 --frames 260 --keys keys.txt --dump keys.jsonl"), 0) << ReadFile(Path("sim.err"));
    ASSERT_EQ(FreshSim("--seed 4 --frames 260 --pad pad.txt --dump pad.jsonl"), 0) << ReadFile(Path("sim.err"));
    const std::string keys = ReadFile(Path("keys.jsonl"));
    EXPECT_EQ(Lines(keys).size(), 260u);
    EXPECT_NE(keys.find(R"("current_scene":1)"), std::string::npos);
    EXPECT_EQ(FirstDifference("keys.jsonl", "pad.jsonl"), 0);
}

TEST_F(SimDesktop, BackAndStartHeldForASecondQuit) {
    WriteFile("pad.txt", "20 200 back start\n");
    ASSERT_EQ(Sim("--frames 300 --pad pad.txt --dump d.jsonl"), 0) << ReadFile(Path("sim.err"));
    const std::vector<std::string> lines = Lines(ReadFile(Path("d.jsonl")));
    // Held from frame 20, the 60th test comes before frame 79: frame 78 was the last.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind(R"({"frame":78,)", 0), 0u) << lines.back();
}

TEST_F(SimDesktop, TheGameNeverSeesAPauseButTheKeysHeldWhenFocusWentAreLetGo) {
    WriteFile("keys.txt", "40 40 Space\n150 200 Z\n");
    ASSERT_EQ(FreshSim("--seed 2 --frames 260 --keys keys.txt --dump plain.jsonl"), 0) << ReadFile(Path("sim.err"));
    // Away over frames 100..130, while nothing is held: the run is the same, frame for frame.
    ASSERT_EQ(FreshSim("--seed 2 --frames 260 --keys keys.txt --focus 100 130 --dump away.jsonl"), 0)
        << ReadFile(Path("sim.err"));
    EXPECT_EQ(Lines(ReadFile(Path("away.jsonl"))).size(), 260u);
    EXPECT_EQ(FirstDifference("plain.jsonl", "away.jsonl"), 0);
    // Away before frame 160, Z held: Z is up from then on, as if let go at frame 159.
    WriteFile("short.txt", "40 40 Space\n150 159 Z\n");
    ASSERT_EQ(FreshSim("--seed 2 --frames 260 --keys keys.txt --focus 160 170 --dump held.jsonl"), 0)
        << ReadFile(Path("sim.err"));
    ASSERT_EQ(FreshSim("--seed 2 --frames 260 --keys short.txt --dump short.jsonl"), 0) << ReadFile(Path("sim.err"));
    EXPECT_EQ(FirstDifference("held.jsonl", "short.jsonl"), 0);
    EXPECT_EQ(FirstDifference("held.jsonl", "plain.jsonl"), 160);
}

TEST_F(SimDesktop, ASizedWindowShotShowsThePictureAtTwiceItsSize) {
    // The game's own pictures, so the shot holds more than black.
    CopyArchivesToWork();
    ASSERT_EQ(Sim("--seed 3 --frames 90 --shot 90:small.png"), 0) << ReadFile(Path("sim.err"));
    ASSERT_EQ(Sim("--seed 3 --frames 90 --window 1280x960 --shot 90:big.png"), 0) << ReadFile(Path("sim.err"));
    ASSERT_EQ(Sim("--seed 3 --frames 90 --window 1400x960 --shot 90:wide.png"), 0) << ReadFile(Path("sim.err"));
    auto load = [this](const char* name) {
        SDL_Surface* loaded = IMG_Load(Path(name).c_str());
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_FreeSurface(loaded);
        return rgba;
    };
    SDL_Surface* small = load("small.png");
    SDL_Surface* big = load("big.png");
    SDL_Surface* wide = load("wide.png");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(big->w, 1280);
    EXPECT_EQ(big->h, 960);
    auto at = [](SDL_Surface* s, int x, int y) {
        return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    };
    // The title's hint lies over the picture's bottom 20 rows in the window, not in the picture.
    constexpr int kHintTop = 460;
    int lit = 0, mismatched = 0, wide_mismatched = 0, bars_lit = 0, hint_differs = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t want = at(small, x, y);
            lit += (want & 0x00FFFFFFu) != 0 ? 1 : 0;
            if (y >= kHintTop) {
                hint_differs += at(big, 2 * x, 2 * y) != want ? 1 : 0;
                continue;
            }
            for (int d = 0; d < 4; ++d) {
                mismatched += at(big, 2 * x + d % 2, 2 * y + d / 2) != want ? 1 : 0;
                // 1400 wide: 2x still fits, centred with 60-pixel bars at each side.
                wide_mismatched += at(wide, 60 + 2 * x + d % 2, 2 * y + d / 2) != want ? 1 : 0;
            }
        }
    for (int y = 0; y < 960; y += 7)
        for (int x = 0; x < 60; ++x) bars_lit += ((at(wide, x, y) | at(wide, 1399 - x, y)) & 0xFFFFFFu) != 0;
    EXPECT_GT(lit, 640 * 480 / 4);
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(hint_differs, 640 * 20 / 4);
    EXPECT_EQ(wide_mismatched, 0);
    EXPECT_EQ(bars_lit, 0);
    SDL_FreeSurface(small);
    SDL_FreeSurface(big);
    SDL_FreeSurface(wide);
}

}  // namespace
