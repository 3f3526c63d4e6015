// The menus by touch, on the fake kit hosting the real model: every page reached and left by
// taps on its rows alone (and the page's Back, which is Backspace), the values a tap steps
// through and wraps, the touch controls' own page and the settings it saves, and what the
// card, the footers and the title's hint say to a player without keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_kit.h"
#include "platform/kit.h"
#include "platform/menu/menu_layout.h"

namespace {

using Pages = std::vector<std::string>;

// A tap on row `row` of the top page, in the middle of its label column.
void TapRow(int row) {
    const menu::Menu& m = fake_kit::Menu();
    ASSERT_GT(m.depth, 0);
    const menu::Layout l = menu::LayoutOf(m, menu::TopPage(m));
    fake_kit::Click(l.x + menu::kMargin + 4, l.rows_top + row * menu::kRowHeight + menu::kRowHeight / 2, menu::MouseLeft);
}

// The row whose label starts with `label` on the top page, or -1.
int RowLabelled(const std::string& label) {
    const std::vector<std::string> rows = fake_kit::MenuRows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (rows[i].rfind(label, 0) == 0) return i;
    ADD_FAILURE() << "no row " << label;
    return -1;
}

void TapLabelled(const std::string& label) { TapRow(RowLabelled(label)); }

// A fresh kit on `scene`, by touch: the page's corner button opens the menu as P does.
void ByTouch(int scene) {
    fake_kit::Reset();
    SetShownScene(scene);
    fake_kit::Menu().touch = true;
}

void Back() { fake_kit::PressKey(keys::ScanBackspace); }

TEST(MenuTouch, EveryPageIsReachedByTapsAndLeftByBack) {
    struct Case {
        int scene;
        std::vector<std::string> taps;  // row labels, in turn
        Pages pages;
    };
    const Case cases[] = {
        {ShownPlay, {"Options"}, {"Paused", "Options"}},
        {ShownPlay, {"Options", "Touch controls"}, {"Paused", "Options", "Touch controls"}},
        {ShownPlay, {"Options", "Keys"}, {"Paused", "Options", "Keys"}},
        {ShownPlay, {"Controls"}, {"Paused", "Controls"}},
        {ShownTitle, {"Replays"}, {"Menu", "Replays"}},
        {ShownResult, {"Options", "Pad"}, {"Menu", "Options", "Pad"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.taps));
        ByTouch(c.scene);
        fake_kit::PressKey(keys::ScanP);
        for (const std::string& label : c.taps) TapLabelled(label);
        EXPECT_EQ(fake_kit::PagesOpen(), c.pages);
        for (std::size_t i = 0; i < c.pages.size(); ++i) Back();
        EXPECT_EQ(fake_kit::PagesOpen(), Pages{});
        EXPECT_FALSE(fake_kit::MenuQuit());
    }
}

TEST(MenuTouch, ATapResumesAndATapOnTheCardClosesIt) {
    ByTouch(ShownPlay);
    fake_kit::PressKey(keys::ScanP);
    TapLabelled("Resume");
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{});
    fake_kit::PressKey(keys::ScanP);
    TapLabelled("Controls");
    TapRow(0);  // anywhere on the card
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{"Paused"});
    TapLabelled("Quit");
    EXPECT_TRUE(fake_kit::MenuQuit());
}

TEST(MenuTouch, TheTouchPageIsOfferedOnlyByTouch) {
    fake_kit::Reset();
    SetShownScene(ShownPlay);
    fake_kit::PressKey(keys::ScanP);
    TapLabelled("Options");
    for (const std::string& row : fake_kit::MenuRows()) EXPECT_NE(row.rfind("Touch controls", 0), 0u) << row;
    // Defaults sits last either way, where the keys reach it.
    EXPECT_EQ(fake_kit::MenuRows().back(), "Defaults");
    fake_kit::Menu().touch = true;
    EXPECT_GE(RowLabelled("Touch controls"), 0);
    EXPECT_EQ(fake_kit::MenuRows().back(), "Defaults");
}

// Each tap steps a value up; past the top it starts again from the bottom. Left and Right
// stop at the ends, as before.
TEST(MenuTouch, TapsStepEveryValueAndWrapAtTheTop) {
    struct Case {
        std::string row;
        int taps;
        std::string shown;  // the row after them
    };
    const Case cases[] = {
        {"Size", 1, "Size | 125%"},       {"Size", 4, "Size | 200%"},
        {"Size", 5, "Size | 50%"},        {"Size", 6, "Size | 75%"},
        {"Opacity", 1, "Opacity | 70%"},  {"Opacity", 4, "Opacity | 100%"},
        {"Opacity", 5, "Opacity | 20%"},  {"Stick", 1, "Stick | right (left-handed)"},
        {"Stick", 2, "Stick | left"},     {"Auto-fire", 1, "Auto-fire | on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row + " x" + std::to_string(c.taps));
        ByTouch(ShownPlay);
        fake_kit::PressKey(keys::ScanP);
        TapLabelled("Options");
        TapLabelled("Touch controls");
        const int row = RowLabelled(c.row);
        for (int i = 0; i < c.taps; ++i) TapRow(row);
        EXPECT_EQ(fake_kit::MenuRows()[static_cast<std::size_t>(row)], c.shown);
        EXPECT_EQ(fake_kit::SettingsSaves(), c.taps);
    }
    // The volumes by taps: 100 wraps to 0, then up by tens; Right still stops at 100.
    ByTouch(ShownPlay);
    fake_kit::PressKey(keys::ScanP);
    TapLabelled("Options");
    TapLabelled("Music volume");
    EXPECT_EQ(fake_kit::SavedSettings().music_percent, 0);
    TapLabelled("Music volume");
    EXPECT_EQ(fake_kit::SavedSettings().music_percent, 10);
    fake_kit::PressKey(keys::ScanUp);  // the cursor is on the row tapped
    fake_kit::PressKey(keys::ScanDown);
    for (int i = 0; i < 12; ++i) fake_kit::PressKey(keys::ScanRight);
    EXPECT_EQ(fake_kit::SavedSettings().music_percent, 100);
}

TEST(MenuTouch, TheTouchSettingsAreSavedAsChanged) {
    ByTouch(ShownTitle);
    fake_kit::PressKey(keys::ScanP);
    TapLabelled("Options");
    TapLabelled("Touch controls");
    TapLabelled("Auto-fire");
    TapLabelled("Stick");
    fake_kit::PressKey(keys::ScanLeft);  // the cursor is on Stick: back to the left
    fake_kit::PressKey(keys::ScanUp);
    fake_kit::PressKey(keys::ScanLeft);  // Opacity down a step
    const sdl_kit::Settings& s = fake_kit::SavedSettings();
    EXPECT_TRUE(s.touch_auto_fire);
    EXPECT_FALSE(s.touch_left_handed);
    EXPECT_EQ(s.touch_opacity_percent, 50);
    EXPECT_EQ(s.touch_size_percent, 100);
}

// By touch a tap on the title or the scores starts (one tap of the start key), never on a
// run in play; with a mouse a click on the title opens the menu, as before.
TEST(MenuTouch, ATapOnTheTitleOrTheScoresStarts) {
    const struct {
        int scene;
        bool touch;
        bool starts;
        Pages pages;
    } cases[] = {
        {ShownTitle, true, true, {}},         {ShownResult, true, true, {}},
        {ShownPlay, true, false, {}},         {ShownTitle, false, false, {"Menu"}},
        {ShownResult, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + (c.touch ? " by touch" : " by mouse"));
        fake_kit::Reset();
        SetShownScene(c.scene);
        fake_kit::Menu().touch = c.touch;
        fake_kit::Click(320, 240, menu::MouseLeft);
        EXPECT_EQ(fake_kit::TakeStartTap(), c.starts);
        EXPECT_EQ(fake_kit::PagesOpen(), c.pages);
    }
    // While a kept run is watched, a tap is the watch's.
    ByTouch(ShownTitle);
    SetWatching(1);
    fake_kit::Click(320, 240, menu::MouseLeft);
    EXPECT_FALSE(fake_kit::TakeStartTap());
}

TEST(MenuTouch, TheCardHintAndFootersSpeakOfTaps) {
    ByTouch(ShownTitle);
    char hint[128];
    menu::TitleHint(fake_kit::Menu(), hint, sizeof hint);
    EXPECT_STREQ(hint, "Tap to start");
    menu::OpenFirstStartCard(fake_kit::Menu());
    const std::vector<std::string> card = fake_kit::MenuRows();
    ASSERT_EQ(card.size(), 8u);
    EXPECT_EQ(card[0], "Steer | stick, or drag on left half");
    EXPECT_EQ(card[1], "Fire (let go to recharge) | hold Fire");
    EXPECT_EQ(card[4], "Start a run | tap the title");
    EXPECT_EQ(fake_kit::MenuFooter(), "Tap to close this card");
    // The card follows the settings: the stick's side and auto-fire.
    fake_kit::MenuSettings().touch_left_handed = true;
    fake_kit::MenuSettings().touch_auto_fire = true;
    EXPECT_EQ(fake_kit::MenuRows()[0], "Steer | stick, or drag on right half");
    EXPECT_EQ(fake_kit::MenuRows()[1], "Fire (let go to recharge) | auto: while steering");
    TapRow(3);
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{});
    fake_kit::PressKey(keys::ScanP);
    EXPECT_EQ(fake_kit::MenuFooter(), "Tap a row to choose it   Back: top left");
    TapLabelled("Options");
    EXPECT_EQ(fake_kit::MenuFooter(), "Tap a row to change it   Back: top left");
    // Keys again: the keyboard's card and hint.
    fake_kit::Menu().touch = false;
    menu::TitleHint(fake_kit::Menu(), hint, sizeof hint);
    EXPECT_EQ(std::string(hint).rfind("Space  start", 0), 0u) << hint;
}

}  // namespace
