// The touch controls' way into the SDL kit (platform/sdl/kit_touch.h), as the page's script
// calls it: the keys they hold in the snapshot and their short presses latched, the actions
// they may never hold, their taps on the title and on a page, and the menu press. (Back, a
// queued Backspace, is the real loop's: the scripted pages take only the scripts' keys; the
// page's test presses it.)
#include <string>
#include <vector>

#include "platform/sdl/kit_touch.h"
#include "tests/platform/sdl/headless_kit.h"

namespace {

constexpr int Bit(keys::GameKey key) { return 1 << key; }

std::vector<std::string> PagesOpen() {
    const menu::Menu& m = sdl_kit::Kit().overlay.menu;
    std::vector<std::string> pages;
    for (int i = 0; i < m.depth; ++i) pages.push_back(menu::PageTitle(m, m.pages[i]));
    return pages;
}

// The kit with no script for its keyboard: the real (idle) keyboard, and the touch controls.
class KitTouch : public HeadlessKit {
protected:
    void Configure(sim_hooks::SimOptions& options) override {
        options.key_source = nullptr;
        options.overlay_source = [this](int, int tick, std::uint8_t keys[256], sim_hooks::PadInput&) {
            if (on_page_) on_page_(tick, keys);
            return tick < 10;
        };
    }
    std::vector<int> Read() {
        std::uint8_t keys[256];
        EXPECT_EQ(ReadKeyboard(keys), 0);
        std::vector<int> held;
        for (int code = 0; code < 256; ++code)
            if (keys[code]) held.push_back(code);
        return held;
    }
    std::function<void(int tick, std::uint8_t keys[256])> on_page_;
};

TEST_F(KitTouch, HeldControlsAreInTheSnapshotUntilLetGo) {
    ASSERT_EQ(blazewick_touch_keys(Bit(keys::GameKeyFire) | Bit(keys::GameKeyLeft)), 0);
    EXPECT_EQ(Read(), (std::vector<int>{KeyFire, KeyLeft}));
    EXPECT_EQ(Read(), (std::vector<int>{KeyFire, KeyLeft}));  // held, not a tap
    EXPECT_EQ(IsKeyDown(KeyFire), 1);
    ASSERT_EQ(blazewick_touch_keys(Bit(keys::GameKeyFire)), 0);
    EXPECT_EQ(Read(), (std::vector<int>{KeyFire}));
    ASSERT_EQ(blazewick_touch_keys(0), 0);
    EXPECT_EQ(Read(), (std::vector<int>{}));
}

TEST_F(KitTouch, APressShorterThanAFrameIsSeenOnce) {
    ASSERT_EQ(blazewick_touch_keys(Bit(keys::GameKeyBomb)), 0);
    ASSERT_EQ(blazewick_touch_keys(0), 0);
    EXPECT_EQ(Read(), (std::vector<int>{KeyBomb}));
    EXPECT_EQ(Read(), (std::vector<int>{}));
}

TEST_F(KitTouch, TheControlsNeverHoldQuitOrStart) {
    ASSERT_EQ(blazewick_touch_keys(Bit(keys::GameKeyQuit) | Bit(keys::GameKeyStart) | Bit(keys::GameKeyWeapon)), 0);
    EXPECT_EQ(Read(), (std::vector<int>{KeyWeapon}));
}

TEST_F(KitTouch, ATapOnTheTitleStartsByTouchAndOpensTheMenuByMouse) {
    SetShownScene(ShownTitle);
    ASSERT_EQ(blazewick_touch_mode(1), 0);
    EXPECT_NE(blazewick_touch_view() & (1 << 4), 0);
    ASSERT_EQ(blazewick_touch_tap(320, 240), 0);
    ASSERT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(Read(), (std::vector<int>{KeySpace}));
    EXPECT_EQ(Read(), (std::vector<int>{}));
    // With the keys (touch mode off) a tap is a click: the title's menu.
    ASSERT_EQ(blazewick_touch_mode(0), 0);
    std::vector<std::string> pages;
    on_page_ = [&pages](int tick, std::uint8_t keys[256]) {
        if (tick == 1) pages = PagesOpen();
        if (tick == 2) keys[keys::DikP] = 1;  // closes every page
    };
    ASSERT_EQ(blazewick_touch_tap(320, 240), 0);
    ASSERT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(pages, (std::vector<std::string>{"Menu"}));
    EXPECT_EQ(Read(), (std::vector<int>{}));
}

TEST_F(KitTouch, TheMenuPressPausesAndATapChoosesARow) {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_kit::Kit().window, &w, &h);
    ASSERT_EQ(w, 640);  // the window's points are the picture's pixels
    ASSERT_EQ(h, 480);
    SetShownScene(ShownPlay);
    ASSERT_EQ(blazewick_touch_mode(1), 0);
    std::vector<std::vector<std::string>> seen;
    on_page_ = [&seen](int tick, std::uint8_t keys[256]) {
        seen.push_back(PagesOpen());
        // Paused: Resume, Options, Controls, Quit; Options is the second row.
        if (tick == 1) blazewick_touch_tap(320, 198 + 24 + 12);
        // Options by touch: its sixth row, Touch controls.
        if (tick == 3) blazewick_touch_tap(320, 114 + 5 * 24 + 12);
        if (tick == 5) keys[keys::DikP] = 1;
    };
    ASSERT_EQ(blazewick_touch_press(kTouchMenu), 0);
    ASSERT_EQ(ProcessMessage(), 0);
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"Paused"}));
    EXPECT_EQ(seen[2], (std::vector<std::string>{"Paused", "Options"}));
    EXPECT_EQ(seen[4], (std::vector<std::string>{"Paused", "Options", "Touch controls"}));
    EXPECT_EQ(blazewick_touch_view() & (1 << 2), 0);  // every page closed
}

TEST_F(HeadlessKit, AScriptedKeyboardRefusesTheTouchControls) {
    EXPECT_EQ(blazewick_touch_keys(Bit(keys::GameKeyFire)), -1);
    std::uint8_t keys[256];
    ASSERT_EQ(ReadKeyboard(keys), 0);
    EXPECT_EQ(keys[KeyFire], 0);
}

}  // namespace
