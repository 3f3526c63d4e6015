// The overlay's pages in the real kit, headless: the mouse (hover, click, wheel, the right
// button) and what a page shows in the window.
#include <string>
#include <vector>

#include "tests/platform/sdl/headless_kit.h"

namespace {

// Where rows lie in the 640 x 480 picture: the pause menu's four rows from y 198, the options'
// nine from y 138, 24 pixels apart, centred across.
constexpr int kPauseRow0 = 198 + 12;
constexpr int kOptionsRow0 = 126 + 12;
constexpr int kRowHeight = 24;
constexpr int kMiddle = 320;

class OverlayKit : public HeadlessKit {
protected:
    void Configure(sim_hooks::SimOptions& options) override {
        // A sized window: captures show the window with its overlay.
        options.window_width = 640;
        options.window_height = 480;
        options.overlay_source = [this](int, int tick, std::uint8_t*, sim_hooks::PadInput&) {
            if (tick > static_cast<int>(events_.size())) return false;
            for (const SDL_Event& event : events_[tick - 1]) {
                SDL_Event copy = event;
                SDL_PushEvent(&copy);
            }
            return true;
        };
        options.pause_hook = [this](int) {
            pages_.push_back(sim_hooks::OverlayPageShown());
            cursors_.push_back(sim_hooks::OverlayCursor());
            settings_.push_back(sim_hooks::SettingsNow());
            const std::uint8_t* pixels = sim_hooks::CapturedFrame();
            if (pixels && picture_.empty()) picture_.assign(pixels, pixels + 640 * 480 * 4);
        };
    }

    static SDL_Event Move(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event Click(int x, int y, int button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = static_cast<Uint8>(button);
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Wheel(int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        return e;
    }

    // P held on frame 2 of a run opens the pause menu before it; the frames run on after.
    void RunWithPause() {
        SetShownScene(ShownPlay);
        keys_ = [](int frame, std::uint8_t* keys) { keys[25] = frame == 2 ? 1 : 0; };
        for (int frame = 1; frame <= 3; ++frame) {
            ASSERT_EQ(ProcessMessage(), 0);
            Present();
        }
    }

    static bool Holds(const std::string& text, const std::string& line) {
        return text.find("\n" + line + "\n") != std::string::npos;
    }

    std::vector<std::vector<SDL_Event>> events_;  // pushed at each tick, from tick 1
    std::vector<std::string> pages_;              // the page after each tick
    std::vector<int> cursors_;
    std::vector<std::string> settings_;
    std::vector<std::uint8_t> picture_;  // the window at the first tick
};

TEST_F(OverlayKit, TheMouseHighlightsChoosesChangesAndGoesBack) {
    events_ = {
        {Move(kMiddle, kPauseRow0 + kRowHeight)},        // hover Options
        {Click(kMiddle, kPauseRow0 + kRowHeight)},       // choose it
        {Move(kMiddle, kOptionsRow0), Wheel(-1)},        // music, one step down
        {Wheel(-1), Wheel(1), Wheel(-1)},                // 80, 90, 80
        {Move(kMiddle, kOptionsRow0 + kRowHeight), Wheel(1)},  // effects at the top stay 100
        {Click(kMiddle, kOptionsRow0, SDL_BUTTON_RIGHT)},      // back
        {Click(5, 5)},                                    // outside every row: nothing
        {Move(5, 5), Move(kMiddle, kPauseRow0 - 12 + 4 * kRowHeight - 1)},  // Quit's last pixel row
        {Click(kMiddle, kPauseRow0)},                     // Resume
    };
    RunWithPause();
    ASSERT_EQ(pages_.size(), events_.size());
    const std::vector<std::string> pages = {"Paused", "Options", "Options", "Options", "Options",
                                            "Paused", "Paused", "Paused", ""};
    const std::vector<int> cursors = {1, 0, 0, 0, 1, 1, 1, 3, -1};
    EXPECT_EQ(pages_, pages);
    EXPECT_EQ(cursors_, cursors);
    EXPECT_TRUE(Holds(settings_[2], "music = 90")) << settings_[2];
    EXPECT_TRUE(Holds(settings_[3], "music = 80")) << settings_[3];
    EXPECT_TRUE(Holds(settings_[4], "effects = 100")) << settings_[4];
    EXPECT_EQ(sim_hooks::PresentedFrames(), 3);
}

TEST_F(OverlayKit, TheCardIsDrawnInTheWindowAndTheGamesPictureIsLeftAlone) {
    events_ = {};  // the card shows for one tick, and is closed
    keys_ = [](int frame, std::uint8_t* keys) { keys[59] = frame == 2 ? 1 : 0; };  // F1
    for (int frame = 1; frame <= 2; ++frame) {
        ASSERT_EQ(ProcessMessage(), 0);
        SetBlendMode(BlendNone, 0);
        DrawRectangle(0, 0, 640, 480, MakeColor(255, 255, 255), 1);
        Present();
    }
    ASSERT_EQ(pages_.size(), 1u);
    EXPECT_EQ(pages_[0], "Controls");
    ASSERT_EQ(picture_.size(), 640u * 480u * 4u);
    auto at = [this](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 4;
        return Rgb{picture_[i], picture_[i + 1], picture_[i + 2]};
    };
    // The white picture dimmed around the card; the card's dark panel at its right edge, where
    // no text reaches.
    EXPECT_TRUE(Near(at(2, 2), Rgb{145, 145, 145}, 4)) << at(2, 2);
    EXPECT_TRUE(Near(at(618, 240), Rgb{26, 28, 40}, 8)) << at(618, 240);
    // Its text is lit on the panel.
    int lit = 0;
    for (int y = 98; y < 382; ++y)
        for (int x = 20; x < 600; ++x) lit += at(x, y).r > 128 ? 1 : 0;
    EXPECT_GT(lit, 1000);
    // The frame after it is the game's own again, white to the corners.
    EXPECT_TRUE(Near(Pixel(320, 240), Rgb{255, 255, 255}, 0));
    EXPECT_TRUE(Near(Pixel(2, 2), Rgb{255, 255, 255}, 0));
}

TEST_F(OverlayKit, WatchingARunShowsItsKeysAlongTheBottom) {
    // In play, black: the strip at the bottom edge is lit only while the kit is told a run is
    // watched, whatever the label says, and only while the watch's timeline shows.
    SetShownScene(ShownPlay);
    auto lit_at_bottom = [this]() {
        int lit = 0;
        for (int y = 462; y < 478; ++y)
            for (int x = 40; x < 600; ++x) lit += Pixel(x, y).r > 128 ? 1 : 0;
        return lit;
    };
    auto frame = [this]() {
        ASSERT_EQ(ProcessMessage(), 0);
        SetBlendMode(BlendNone, 0);
        DrawRectangle(0, 0, 640, 480, MakeColor(0, 0, 0), 1);
        Present();
    };
    frame();
    EXPECT_EQ(lit_at_bottom(), 0);
    SetWatchOverlay("REPLAY 1x", nullptr);
    frame();
    EXPECT_EQ(lit_at_bottom(), 0) << "a label alone is not a watch";
    SetWatchOverlay(nullptr, nullptr);
    SetWatching(1);
    const WatchTimelineView timeline{600, 60, 120, nullptr, 0, nullptr, 0, "0:01 / 0:10   1x   T take over"};
    SetWatchTimeline(&timeline);
    frame();
    EXPECT_GT(lit_at_bottom(), 200) << "watched with no label shown";
    SetWatchTimeline(nullptr);
    frame();
    EXPECT_EQ(lit_at_bottom(), 0) << "two seconds without a key hide the keys with the timeline";
    SetWatchTimeline(&timeline);
    SetWatching(0);
    frame();
    EXPECT_EQ(lit_at_bottom(), 0);
    SetWatchTimeline(nullptr);
}

// The watched run's timeline along the bottom, above the watching keys: the part played to the
// watch, the part known beyond it, the rest of the track, a yellow mark at each level's start,
// a red one at each boss, white where the watch is; gone when the watch says so.
TEST_F(OverlayKit, TheTimelineShowsThePlayedAndKnownPartsAndTheMarks) {
    SetShownScene(ShownPlay);
    auto frame = [this]() {
        ASSERT_EQ(ProcessMessage(), 0);
        SetBlendMode(BlendNone, 0);
        DrawRectangle(0, 0, 640, 480, MakeColor(0, 0, 0), 1);
        Present();
    };
    const std::uint32_t levels[] = {1, 1500}, bosses[] = {4000};
    // Along the bar from x 16 to 624: frame f of 6000 at 16 + f * 608 / 6000.
    const WatchTimelineView view{6000, 3000, 4500, levels, 2, bosses, 1, "0:50 / 1:40   1x   T take over"};
    ASSERT_EQ(SetWatchTimeline(&view), 0);
    frame();
    struct Spot {
        const char* what;
        int x, y;
        Rgb colour;
    };
    const Spot spots[] = {
        {"played", 100, 454, Rgb{120, 165, 245}},     {"known", 400, 454, Rgb{78, 92, 140}},
        {"not yet known", 550, 454, Rgb{60, 64, 90}}, {"the second level's start", 168, 450, Rgb{255, 232, 144}},
        {"the boss", 421, 458, Rgb{255, 96, 80}},     {"the watch", 320, 450, Rgb{255, 255, 255}},
        {"above the bar: the band over black", 100, 446, Rgb{0, 0, 0}},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        const Rgb seen = Pixel(spot.x, spot.y);
        EXPECT_TRUE(Near(seen, spot.colour, 2)) << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
    }
    int text = 0;
    for (int y = 431; y < 446; ++y)
        for (int x = 16; x < 300; ++x) text += Pixel(x, y).r > 128 ? 1 : 0;
    EXPECT_GT(text, 100) << "the line of text over the bar";
    ASSERT_EQ(SetWatchTimeline(nullptr), 0);
    frame();
    for (const Spot& spot : spots) EXPECT_TRUE(Near(Pixel(spot.x, spot.y), Rgb{0, 0, 0}, 0)) << spot.what;
}

}  // namespace
