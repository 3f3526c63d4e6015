// The heads-up display: gauges, experience bars, digits, level, marker, bombs, the banner.
#include <gtest/gtest.h>

#include <vector>

#include "game/game_images.h"
#include "game/game_progress.h"
#include "game/hud.h"
#include "game/player/player.h"
#include "tests/game/draw_state.h"
#include "tests/game/game_records.h"

namespace {

using fake_kit::Call;
using fake_kit::CallsNamed;
using Args = std::vector<double>;

// Sets the player and progress records, calls the panel drawing functions and reads back the calls
// that fake_kit recorded, comparing screen positions, source rectangles and blend state with exact
// numbers. Each picture gets a handle of its own, so the draws of one sheet can be picked out of
// the whole list. Recorded calls pile up until ClearCalls, so loops that draw clear them before
// each case. The banner tests step its state frame by frame instead.
constexpr int kGauge = 501;
constexpr int kPanel = 502;
constexpr int kSheet = 503;
constexpr int kLevelUp = 504;
constexpr int kGameStart = 505;
constexpr int kEmergency = 506;
constexpr int kBombIcon = 602;
constexpr int kMarker = 615;

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameRecords();
        game_images.life_gauge_image = kGauge;
        game_images.weapon_panel_image = kPanel;
        game_images.score_sheet_image = kSheet;
        game_images.level_up_image = kLevelUp;
        game_images.game_start_image = kGameStart;
        game_images.emergency_image = kEmergency;
        // Gives cell n the handle 600 + n, so the bomb icon, 602, is cell 2 and the marker, 615,
        // is cell 15.
        for (int cell = 0; cell < kItemCells; ++cell) game_images.item_images[cell] = 600 + cell;
        player_state.life = 1000;
        player_state.energy = 1000;
        game_progress.level = 1;
        // DrawScorePanel also advances and draws the banner, so it starts hidden and only the
        // banner tests bring it in.
        game_progress.banner_state = BannerHidden;
    }

    // Region draws from one sheet, in order.
    static std::vector<Args> RegionsOf(int handle) {
        std::vector<Args> regions;
        // The two flag checks below run for region draws from all sheets, not just the one asked
        // for.
        for (const Call& c : CallsNamed("DrawImageRegion")) {
            EXPECT_EQ(c.args[7], 1);  // transparency on
            EXPECT_EQ(c.args[8], 0);  // no flip
            // Arguments 0 to 5 are screen x and y, then source x, y, width and height; argument 6
            // is the handle.
            if (c.args[6] == handle) regions.push_back(Args(c.args.begin(), c.args.begin() + 6));
        }
        return regions;
    }
    static std::vector<Args> DrawsOf(int handle) {
        std::vector<Args> draws;
        // Here the handle is argument 2, so what is kept is x, y and the transparency flag.
        for (const Call& c : CallsNamed("DrawImage"))
            if (c.args[2] == handle) draws.push_back({c.args[0], c.args[1], c.args[3]});
        return draws;
    }
};

TEST_F(HudTest, GaugesAndPercentagesFollowLifeAndEnergy) {
    struct Case {
        std::int32_t points;
        int width;
        const char* lp;
        const char* ep;
    };
    // A full 1000 points is 140 pixels, and both results round down: 999 * 140 / 1000 is 139.86,
    // drawn as 139, and 99.9% is written as 99%. At 7 points the width is 0.98, so the bar is
    // empty though some life is left.
    const Case cases[] = {
        {1000, 140, "LP:100%", "EP:100%"},
        {999, 139, "LP:99%", "EP:99%"},
        {500, 70, "LP:50%", "EP:50%"},
        {7, 0, "LP:0%", "EP:0%"},
        {0, 0, "LP:0%", "EP:0%"},
    };
    for (const Case& c : cases) {
        fake_kit::ClearCalls();
        player_state.life = c.points;
        player_state.energy = c.points;
        DrawPlayerPanel();
        const auto gauges = RegionsOf(kGauge);
        // A gauge of width 0 is still drawn, so there are two in each case, LP first.
        ASSERT_EQ(gauges.size(), 2u);
        EXPECT_EQ(gauges[0], (Args{490, 100, 0, 0, double(c.width), 16})) << c.points;
        EXPECT_EQ(gauges[1], (Args{490, 120, 0, 16, double(c.width), 16})) << c.points;
        const auto texts = CallsNamed("DrawText");
        ASSERT_EQ(texts.size(), 4u);
        // Grey one pixel off, then white.
        EXPECT_EQ(texts[0].text, c.lp);
        EXPECT_EQ(texts[0].args, (Args{541, 103, double(MakeColor(128, 128, 128)), 0}));
        EXPECT_EQ(texts[1].text, c.lp);
        EXPECT_EQ(texts[1].args, (Args{540, 102, double(MakeColor(255, 255, 255)), 0}));
        EXPECT_EQ(texts[2].text, c.ep);
        EXPECT_EQ(texts[3].args, (Args{540, 122, double(MakeColor(255, 255, 255)), 0}));
    }
    // The frames behind the bars: the EP frame is one pixel shorter.
    const auto frames = CallsNamed("DrawRectangle");
    // The list holds only the last case's calls, hence two frames and not ten. The LP frame leaves
    // one pixel around the full bar: 490 + 140 + 1 is 631, and 100 + 16 + 1 is 117.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].args, (Args{489, 99, 631, 117, 0, 1}));
    EXPECT_EQ(frames[1].args, (Args{489, 119, 631, 136, 0, 1}));
}

TEST_F(HudTest, ExperienceBarsRunOnOverTheLevelCells) {
    struct Case {
        std::int32_t exp;
        int bar;      // width of the bar over the panel row
        int overlay;  // width of the tint over the level cell; 0 or less draws nothing
    };
    // A bar is one and a half pixels per point, rounded down, and the level cell starts 125 pixels
    // along it (605 - 480). The overlay is what reaches past that: 84 points give 126 and 1, while
    // 83 give 124 and -1.
    const Case cases[] = {{0, 0, -125}, {50, 75, -50}, {83, 124, -1}, {84, 126, 1}, {99, 148, 23}};
    for (const Case& c : cases) {
        fake_kit::ClearCalls();
        // Three different levels show that each row picks its own cell, 21 pixels apart on the
        // sheet: source x 0, 63 and 126.
        player_state.weapon_level[0] = 0;
        player_state.weapon_level[1] = 3;
        player_state.weapon_level[2] = 6;
        for (int w = 0; w < 3; ++w) player_state.weapon_exp[w] = c.exp;
        DrawPlayerPanel();
        const auto regions = RegionsOf(kPanel);
        // Panel, three level cells, three bars, three overlays, cursor.
        ASSERT_EQ(regions.size(), 11u);
        EXPECT_EQ(regions[0], (Args{480, 160, 0, 0, 145, 80}));
        for (int w = 0; w < 3; ++w) {
            const double level_x = 21.0 * player_state.weapon_level[w];
            const double row_y = 162 + 27 * w;
            EXPECT_EQ(regions[1 + w], (Args{605, row_y, level_x, 80, 20, 20}));
            // Bars step down 26 pixels a row from 160, but level cells and overlays step 27 from
            // 162, so the two rows cannot share one formula.
            EXPECT_EQ(regions[4 + w], (Args{480, 160.0 + 26 * w, 0, 26.0 * w, double(c.bar), 26}))
                << c.exp;
            EXPECT_EQ(regions[7 + w], (Args{605, row_y, level_x, 80, double(c.overlay), 20}))
                << c.exp;
        }
    }
}

TEST_F(HudTest, TheTintCoversOnlyTheBarsAndTheirOverlays) {
    player_state.weapon_exp[0] = 90;
    DrawPlayerPanel();
    DrawState after;
    // Pairs each draw with the blend and tint state in force when it was made; after receives the
    // state left behind at the end.
    const std::vector<SeenDraw> seen = SeenDraws(&after);
    DrawState tinted;  // the experience colour, half through
    tinted.blend_mode = 1;
    tinted.blend_alpha = 128;
    tinted.tint = {0, 128, 255};
    const DrawState plain;
    int panel_draws = 0;
    for (const SeenDraw& d : seen) {
        if (d.call.op == "DrawText") {
            // LP and EP, a little see-through and untinted.
            EXPECT_EQ(d.state.blend_mode, 1) << d.call.text;
            EXPECT_EQ(d.state.blend_alpha, 200) << d.call.text;
            EXPECT_EQ(d.state.tint, plain.tint) << d.call.text;
            continue;
        }
        if (d.call.op != "DrawImageRegion" || d.call.args[6] != kPanel) {
            EXPECT_TRUE(d.state == plain) << d.call.op;  // gauges, frames, bombs
            continue;
        }
        // The panel, three level cells, three bars, three overlays, the cursor.
        const bool bar_or_overlay = panel_draws >= 4 && panel_draws < 10;
        // Counting from 0, the panel is draw 0, the level cells 1 to 3, the bars 4 to 6, the
        // overlays 7 to 9 and the cursor 10. A change in drawing order moves this window.
        EXPECT_TRUE(d.state == (bar_or_overlay ? tinted : plain)) << "panel draw " << panel_draws;
        ++panel_draws;
    }
    EXPECT_EQ(panel_draws, 11);
    EXPECT_TRUE(after == plain) << "what is drawn next is untinted and opaque";
}

TEST_F(HudTest, CursorAndBombIcons) {
    for (std::int32_t weapon = 0; weapon < 3; ++weapon) {
        fake_kit::ClearCalls();
        player_state.weapon = weapon;
        player_state.bombs = 5;
        DrawPlayerPanel();
        // The cursor is the last draw from the panel sheet, which is why back() finds it. Its row
        // follows the weapon: y 162, 189 or 216.
        EXPECT_EQ(RegionsOf(kPanel).back(), (Args{480, 162.0 + 27 * weapon, 0, 100, 150, 25}));
        EXPECT_EQ(DrawsOf(kBombIcon), (std::vector<Args>{{490, 250, 1}, {520, 250, 1},
                                                          {550, 250, 1}, {580, 250, 1},
                                                          {610, 250, 1}}));
    }
    // Without this the five icons of the last weapon would still be in the list and the empty
    // check would fail.
    fake_kit::ClearCalls();
    player_state.bombs = 0;
    DrawPlayerPanel();
    EXPECT_TRUE(DrawsOf(kBombIcon).empty());
}

TEST_F(HudTest, ScoresShowEightDigitsMostSignificantLeft) {
    struct Case {
        std::int32_t score;
        int digits[8];  // least significant first, as drawn from x 627 leftwards
    };
    // Short scores are padded with zeros to eight digits, so 7 draws a 7 and then seven zeros.
    // 40302010 has zeros between its digits, which must keep their places.
    const Case cases[] = {
        {12345678, {8, 7, 6, 5, 4, 3, 2, 1}},
        {7, {7, 0, 0, 0, 0, 0, 0, 0}},
        {99999999, {9, 9, 9, 9, 9, 9, 9, 9}},
        {40302010, {0, 1, 0, 2, 0, 3, 0, 4}},
    };
    for (const Case& c : cases) {
        fake_kit::ClearCalls();
        game_progress.score = c.score;
        game_progress.high_score = 5;
        DrawScorePanel();
        std::vector<Args> score_main, score_shadow, high_main;
        for (const Args& r : RegionsOf(kSheet)) {
            // Source y 38 is the row of small digits. Screen y then tells the lines apart: 22 is
            // the score, 24 its shadow and 62 the best score.
            if (r[3] != 38) continue;  // small digits only
            if (r[1] == 22) score_main.push_back(r);
            if (r[1] == 24) score_shadow.push_back(r);
            if (r[1] == 62) high_main.push_back(r);
        }
        ASSERT_EQ(score_main.size(), 8u);
        ASSERT_EQ(score_shadow.size(), 8u);
        ASSERT_EQ(high_main.size(), 8u);
        for (int i = 0; i < 8; ++i) {
            // Digits are 12 pixels wide on the sheet but 13 apart on screen. For 12345678 the
            // first draw is the 8, at x 627 from source x 96, and the next is the 7, at x 614.
            EXPECT_EQ(score_main[i], (Args{627.0 - 13 * i, 22, 12.0 * c.digits[i], 38, 12, 16}))
                << c.score << " digit " << i;
            EXPECT_EQ(score_shadow[i], (Args{629.0 - 13 * i, 24, 12.0 * c.digits[i], 38, 12, 16}));
            // The best score is 5, so its first digit comes from source x 5 * 12 = 60 and the
            // other seven are zeros.
            EXPECT_EQ(high_main[i][2], i == 0 ? 60 : 0);
        }
    }
}

TEST_F(HudTest, TheLevelShowsTwoLargeDigitsWithTheirShadows) {
    struct Case {
        std::int32_t level;
        Args tens_region;  // source x, y
        Args ones_region;
    };
    // Large digits lie five to a row, 23 pixels square: 0 to 4 at source y 70 and 5 to 9 at y 93.
    // For 37, the 3 is at 3 * 23 = 69 in the upper row and the 7 at 2 * 23 = 46 in the lower.
    // Level 5 shows a leading zero.
    const Case cases[] = {
        {5, {0, 70}, {0, 93}},
        {37, {69, 70}, {46, 93}},
        {99, {92, 93}, {92, 93}},
        {10, {23, 70}, {0, 70}},
    };
    for (const Case& c : cases) {
        fake_kit::ClearCalls();
        game_progress.level = c.level;
        DrawScorePanel();
        std::vector<Args> large;
        for (const Args& r : RegionsOf(kSheet))
            if (r[4] == 23) large.push_back(r);
        ASSERT_EQ(large.size(), 4u);
        const Args tens{c.tens_region[0], c.tens_region[1], 23, 23};
        const Args ones{c.ones_region[0], c.ones_region[1], 23, 23};
        auto at = [](double x, double y, const Args& src) {
            return Args{x, y, src[0], src[1], src[2], src[3]};
        };
        // Both shadows come before both digits, two pixels right and down, so that no shadow
        // covers a digit.
        EXPECT_EQ(large[0], at(537, 454, tens)) << c.level;
        EXPECT_EQ(large[1], at(557, 454, ones)) << c.level;
        EXPECT_EQ(large[2], at(535, 452, tens)) << c.level;
        EXPECT_EQ(large[3], at(555, 452, ones)) << c.level;
    }
}

TEST_F(HudTest, MarkerOffsetClimbsWithTheLevelTimer) {
    struct Case {
        float timer;
        std::int32_t q;
    };
    // The offset is 0.64 per unit of timer, cut toward zero: 2 gives 1.28 and so 1, and -49 gives
    // -31.36 and so -31, not -32. At 750 it reaches the full 480.
    const Case cases[] = {{0.0f, 0},      {1.0f, 0},     {2.0f, 1},   {375.0f, 240},
                          {749.0f, 479},  {750.0f, 480}, {-50.0f, -32}, {-49.0f, -31}};
    for (const Case& c : cases) EXPECT_EQ(MarkerOffset(c.timer), c.q) << c.timer;

    game_progress.level_timer = 375.0f;
    DrawScorePanel();
    // The shadow one pixel off under a black tint, then the marker itself.
    EXPECT_EQ(DrawsOf(kMarker), (std::vector<Args>{{481, 233, 1}, {480, 232, 1}}));
}

TEST_F(HudTest, TheBannerSlidesInHoldsAndLeavesOnTime) {
    // Starting only sets the banner up; each UpdateBanner is then one frame. The speed grows by 3
    // a frame, so after n frames it has moved 3 * n * (n + 1) / 2 pixels, which is 630 for n = 20.
    StartBanner(BannerLevelUp);
    // The frame of the start is the first.
    for (int frame = 1; frame <= 20; ++frame) UpdateBanner();
    EXPECT_EQ(game_progress.banner_state, BannerEnter);
    EXPECT_EQ(game_progress.banner_x, -640 + 630);
    // This step would be 63 pixels, from -10 to 53.
    UpdateBanner();  // frame 21: past 0, snapped to it
    EXPECT_EQ(game_progress.banner_state, BannerHold);
    EXPECT_EQ(game_progress.banner_x, 0);
    EXPECT_EQ(game_progress.banner_speed, 0);
    EXPECT_EQ(game_progress.banner_alpha, 255);
    // Thirty frames of holding leave the state unchanged; the next one switches it without moving
    // the banner yet.
    for (int frame = 22; frame <= 51; ++frame) UpdateBanner();
    EXPECT_EQ(game_progress.banner_state, BannerHold);
    UpdateBanner();  // frame 52: the last one at x 0
    EXPECT_EQ(game_progress.banner_state, BannerLeave);
    EXPECT_EQ(game_progress.banner_x, 0);
    // Opacity falls by 15 a frame from 255, so 16 frames leave 15 and the 17th reaches 0, while
    // the banner is still sliding out.
    for (int frame = 53; frame <= 68; ++frame) UpdateBanner();
    EXPECT_EQ(game_progress.banner_alpha, 15);
    UpdateBanner();  // frame 69
    EXPECT_EQ(game_progress.banner_alpha, 0);
    // Leaving speeds up from rest as entering did, so its 20th frame, 72, stands at 630, still
    // within the 640 pixels that the banner started from on the other side.
    for (int frame = 70; frame <= 72; ++frame) UpdateBanner();
    EXPECT_EQ(game_progress.banner_state, BannerLeave);
    EXPECT_EQ(game_progress.banner_x, 630);
    UpdateBanner();  // frame 73
    EXPECT_EQ(game_progress.banner_state, BannerHidden);
    // Frame 73 added 63 to reach 693 and hid the banner. This extra call shows that a hidden
    // banner no longer moves.
    UpdateBanner();
    EXPECT_EQ(game_progress.banner_x, 693);
}

TEST_F(HudTest, TheBannerOpacityPeaksInFrame17) {
    StartBanner(BannerGameStart);
    // Opacity rises by 15 a frame: 16 * 15 is 240, and the 17th step lands on exactly 255, four
    // frames before the slide ends.
    for (int frame = 1; frame <= 16; ++frame) UpdateBanner();
    EXPECT_EQ(game_progress.banner_alpha, 240);
    UpdateBanner();
    EXPECT_EQ(game_progress.banner_alpha, 255);
}

TEST_F(HudTest, TheBannerShowsThePictureOfItsKindAtItsOpacity) {
    const struct {
        std::int32_t kind;
        int handle;
    } cases[] = {{BannerLevelUp, kLevelUp}, {BannerGameStart, kGameStart},
                 {BannerWarning, kEmergency}};
    for (const auto& c : cases) {
        fake_kit::ClearCalls();
        StartBanner(c.kind);
        // DrawScorePanel advances the banner before drawing it, so there is no UpdateBanner call
        // here.
        DrawScorePanel();  // its first frame: 3 pixels in, opacity 15
        EXPECT_EQ(DrawsOf(c.handle), (std::vector<Args>{{-637, 0, 1}}));
        const auto& calls = fake_kit::Calls();
        ASSERT_GE(calls.size(), 3u);
        // The banner is drawn last, so the list ends with three calls: blending on, the picture,
        // blending off. This is the first of them.
        const Call& before = calls[calls.size() - 2 - 1];
        EXPECT_EQ(before.op, "SetBlendMode");
        EXPECT_EQ(before.args, (Args{1, 15}));
        EXPECT_EQ(calls.back().op, "SetBlendMode");
        EXPECT_EQ(calls.back().args, (Args{0, 0}));
    }
    // Hidden: nothing drawn.
    fake_kit::ClearCalls();
    game_progress.banner_state = BannerHidden;
    DrawScorePanel();
    EXPECT_TRUE(DrawsOf(kLevelUp).empty());
}

}  // namespace
