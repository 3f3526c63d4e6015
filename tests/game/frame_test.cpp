// The frame's drawing: the scrolling background and the back-to-front order of DrawGame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame.h"
#include "game/game_images.h"
#include "game/game_progress.h"
#include "game/game_scene.h"
#include "shell/keyboard.h"
#include "tests/game/draw_state.h"
#include "tests/game/game_records.h"

namespace {

using fake_kit::Call;
using fake_kit::CallsNamed;
using Args = std::vector<double>;

constexpr int kBackground = 900;

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come first, as it would wipe the values set after it.
        ResetGameRecords();
        game_images.background_image = kBackground;
        game_progress.level = 1;
        game_progress.scroll_speed = 1.0f;
        game_progress.banner_state = BannerHidden;
    }
};

TEST_F(FrameTest, TheBackgroundScrollsAndWrapsDroppingTheOvershoot) {
    struct Case {
        float scroll_y;
        float speed;
        float expected;
    };
    // From 478.5 a step of 1 gives 479.5, drawn at 479 and -1. From 479.5 a step of 1.3 gives
    // 480.8, which becomes 0 and not 0.8.
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f},
        {478.5f, 1.0f, 479.5f},
        {479.0f, 1.0f, 0.0f},  // exactly 480 restarts
        {479.5f, 1.3f, 0.0f},  // the overshoot is dropped
    };
    for (const Case& c : cases) {
        // The log keeps growing until it is cleared; without this the second case would count four
        // draws instead of two.
        fake_kit::ClearCalls();
        game_progress.scroll_y = c.scroll_y;
        game_progress.scroll_speed = c.speed;
        DrawBackground();
        EXPECT_EQ(game_progress.scroll_y, c.expected);
        const auto draws = CallsNamed("DrawImage");
        ASSERT_EQ(draws.size(), 2u);
        // The position keeps its fraction but the picture is drawn at the whole pixel below it.
        // The second copy sits 480 higher and fills the field above the first.
        const double top = static_cast<int>(c.expected);
        EXPECT_EQ(draws[0].args, (Args{0, top, kBackground, 0}));  // opaque
        EXPECT_EQ(draws[1].args, (Args{0, top - 480, kBackground, 0}));
    }
}

TEST_F(FrameTest, TheBackgroundDarkensWithTheLevelAndThePanelIsDimmed) {
    struct Case {
        std::int32_t level;
        int tint;
    };
    // The tints fit 255 - level * 255 / 99 in whole numbers: level 50 gives 12750 / 99 = 128, so
    // 127, and level 99 reaches black.
    const Case cases[] = {{1, 253}, {10, 230}, {50, 127}, {99, 0}};
    const DrawState opaque;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        fake_kit::ClearCalls();
        game_progress.level = c.level;
        DrawBackground();
        DrawState after;
        // SeenDraws pairs each draw with the blend and tint in force at that moment, so the test
        // does not depend on the order of the setting calls. It also hands back the state left at
        // the end.
        const std::vector<SeenDraw> seen = SeenDraws(&after);
        ASSERT_EQ(seen.size(), 3u);
        // Both halves of the field darkened by the level, drawn opaque.
        DrawState darkened;
        darkened.tint = {c.tint, c.tint, c.tint};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(seen[i].call.op, "DrawImage");
            EXPECT_EQ(seen[i].call.args[2], kBackground);
            EXPECT_TRUE(seen[i].state == darkened) << "half " << i;
        }
        // The panel: black at half strength over the background, untinted.
        EXPECT_EQ(seen[2].call.op, "DrawRectangle");
        EXPECT_EQ(seen[2].call.args, (Args{480, 0, 640, 480, double(MakeColor(0, 0, 0)), 1}));
        DrawState dimmed;
        dimmed.blend_mode = 1;
        dimmed.blend_alpha = 128;
        EXPECT_TRUE(seen[2].state == dimmed);
        // What is drawn next is neither darkened nor dimmed.
        EXPECT_TRUE(after == opaque);
    }
}

// One thing of every kind on screen; the pictures must come out back to front.
TEST_F(FrameTest, DrawGamePaintsBackToFront) {
    // Each table of pictures gets its own hundred, so a handle names both table and cell: 304 is
    // cell 4 of the shot images, 202 cell 2 of the unit vanish images.
    for (int cell = 0; cell < kUnitCells; ++cell) {
        game_images.unit_images[cell] = 100 + cell;
        game_images.unit_vanish_images[cell] = 200 + cell;
    }
    for (int cell = 0; cell < kShotCells; ++cell) game_images.shot_images[cell] = 300 + cell;
    for (int cell = 0; cell < kItemCells; ++cell) game_images.item_images[cell] = 400 + cell;
    for (int cell = 0; cell < kEffectCells; ++cell) game_images.effect_images[cell] = 500 + cell;
    game_images.boss_image = 600;
    game_images.bomb_effect_image = 700;
    game_images.boss_vanish_image = 601;
    game_images.life_gauge_image = 800;

    Enemy& enemy = enemy_pool[3];
    enemy.active = true;
    enemy.kind = EnemyDart;
    enemy.x = 100.0f;
    enemy.y = 100.0f;
    // With the flash set, the enemy's vanish picture 202 is expected right after its plain one,
    // 102. The ship does the same with 100 and 200.
    enemy.hit_flash = true;
    enemy_shots[5].active = true;
    enemy_shots[5].image = 4;
    enemy_shots[5].x = 50.0f;
    enemy_shots[5].y = 60.0f;
    player_shots[0].active = true;
    player_shots[0].image = 0;
    player_shots[0].x = 200.0f;
    player_shots[0].y = 300.0f;
    item_pool[2].active = true;
    item_pool[2].kind = ItemCoin;
    item_pool[2].x = 30.0f;
    item_pool[2].y = 40.0f;
    player_state.alive = true;
    player_state.x = 240.0f;
    player_state.y = 400.0f;
    player_state.flash = true;
    boss_state.active = true;
    boss_state.x = 240.0f;
    boss_state.y = 64.0f;
    boss_state.hp = boss_state.max_hp = 3000;
    // For the boss the expected list holds 601 and not 600: a flashing boss shows its vanish
    // picture where the plain one would be.
    boss_state.hit_flash = true;
    bomb_state.active = 1;
    bomb_state.diameter = 640;
    bomb_state.center_x = 240;
    bomb_state.center_y = 300;
    effect_pool[0].active = true;
    effect_pool[0].kind = EffectBurst;
    effect_pool[0].frame = 3;

    DrawGame();
    std::vector<int> handles;
    for (const Call& c : fake_kit::Calls()) {
        // The handle stands at a different place in the arguments of each drawing call. Rectangles
        // and other draws without a picture are left out of the order.
        if (c.op == "DrawImage") handles.push_back(int(c.args[2]));
        if (c.op == "DrawImageRegion") handles.push_back(int(c.args[6]));
        if (c.op == "DrawImageRotated") handles.push_back(int(c.args[4]));
    }
    // Back to front: background, enemy, player shot, enemy shot, item, ship, boss, bomb, effect,
    // and the life gauge on top.
    const std::vector<int> first_of_each = {kBackground, kBackground, 102, 202, 300, 304,
                                            404,         100,         200, 601, 700, 503, 800};
    // Keep only the first appearance of each picture, in the order they came.
    std::vector<int> seen;
    for (int h : handles) {
        bool again = false;
        // A picture may be drawn more than once, and its first draw settles its place. The
        // background is exempt, because its two halves share one handle and both are expected.
        for (int s : seen) again = again || (s == h && h != kBackground);
        if (!again) seen.push_back(h);
    }
    // Pictures first seen after the thirteen expected ones are not compared. Taking the smaller
    // size keeps a list that came out too short from being padded with zeros, so it fails as it
    // is.
    seen.resize(std::min(seen.size(), first_of_each.size()));
    EXPECT_EQ(seen, first_of_each);
    // The one-frame flags are spent by the drawing.
    EXPECT_FALSE(enemy_pool[3].hit_flash);
    EXPECT_FALSE(player_state.flash);
    EXPECT_FALSE(boss_state.hit_flash);
}

}  // namespace

// Whole frames of a run set up by InitGame: the order of the update's steps.
class GameFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameRecords();
        InitGame();
    }
    // Runs even when an ASSERT ends the test early, so each InitGame is matched.
    void TearDown() override { FinishGame(); }
    // Made before SetUp and removed after TearDown, so both InitGame and FinishGame work inside
    // this folder.
    TempWorkingDirectory dir_;
};

TEST_F(GameFrameTest, AShotFiredByTheShipFliesInTheSameFrame) {
    keyboard_state.current[KeyFire] = 1;
    player_state.fire_counter = 100;  // the gun is ready
    UpdateGame();
    ASSERT_TRUE(player_shots[0].active);
    // Launched at rest; the projectile step that follows the ship has already sped it up.
    EXPECT_GT(player_shots[0].speed, 0.0f);
}

TEST_F(GameFrameTest, TheBossDestroyedInAFrameRaisesTheLevelInThatFrame) {
    game_progress.level = 9;
    game_progress.level_timer = 0.0f;
    // The level is set before the boss starts, and place and strength after it, since StartBoss
    // sets up the boss's record itself.
    StartBoss();
    boss_state.x = 240.0f;
    boss_state.y = 100.0f;
    boss_state.hp = 0;  // the next hit destroys it
    // Launched on the boss's own position, so the two overlap in the very next update.
    LaunchProjectile(player_shots[0], 240.0f, 100.0f, ShotStraight, 1, 90);
    UpdateGame();
    EXPECT_FALSE(boss_state.active);
    EXPECT_EQ(game_progress.level, 10);
    // The timer going from 0 to 1 shows that the level's step ran after the boss was destroyed,
    // within the same update.
    EXPECT_FLOAT_EQ(game_progress.level_timer, 1.0f);
}

TEST_F(GameFrameTest, ABossArrivingInAFrameFirstMovesInTheNext) {
    game_progress.level = 8;
    game_progress.level_timer = 750.0f;
    UpdateGame();
    ASSERT_EQ(game_progress.level, 9);
    ASSERT_TRUE(boss_state.active);
    // The copy must be taken before the record is cleared. A second StartBoss at the same level
    // then gives the untouched starting state to compare with; if the boss had moved on arrival,
    // its place or speed would differ.
    const BossState arrived = boss_state;
    boss_state = BossState{};
    StartBoss();
    EXPECT_EQ(arrived.x, boss_state.x);
    EXPECT_EQ(arrived.y, boss_state.y);
    EXPECT_EQ(arrived.speed, boss_state.speed);
}
