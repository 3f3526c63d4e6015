// The ship: drift, steering, dash and glide, field limits, hits and protection, destruction
// and the way to the result screen, weapon experience.
#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/effect.h"
#include "game/player/player.h"
#include "game/sound_slots.h"
#include "shell/keyboard.h"
#include "shell/scene_manager.h"
#include "shell/sound.h"
#include "tests/game/player/player_fixture.h"

namespace {

using player_test::PlayerFixture;

// Drives the ship a frame at a time and checks the exact numbers its movement, energy, protection
// and weapon experience come to. Frame takes the key snapshot, runs UpdatePlayer and then clears
// the flash as the draw would; hits come from calling DamagePlayer between frames. Tests start
// with InitPlayer or ShipAtRest and only then set the fields they need, because InitPlayer writes
// over many of them. They share the global player_state, effect_pool and the fake kit's call log,
// which the fixture and ClearCalls reset.
class ShipTest : public PlayerFixture {};

TEST_F(ShipTest, RisesIntoTheFieldAndDriftsUpToY446InNineSteps) {
    InitPlayer();
    const std::vector<float> expected_y = {464, 460, 457, 454, 452, 450, 448, 447, 446};
    for (float y : expected_y) {
        Frame();
        EXPECT_EQ(player_state.y, y);
        EXPECT_EQ(player_state.x, 240.0f);
    }
    // The last speeds below 1 move the ship no further but still have to run down to 0.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(player_state.y, 446.0f);
    EXPECT_EQ(player_state.vy, 0.0f);
}

TEST_F(ShipTest, LeftFromRestMovesWholePixelsAsTheVelocityBuildsUp) {
    ShipAtRest();
    const std::vector<int> moved = {0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4};
    for (size_t i = 0; i < moved.size(); ++i) {
        const float before = player_state.x;
        Frame({KeyLeft});
        EXPECT_EQ(before - player_state.x, static_cast<float>(moved[i])) << "frame " << i + 1;
    }
    EXPECT_EQ(player_state.vx, -4.0f);
    EXPECT_FALSE(player_state.dashing_x);
    // Ten frames without a key take 0.4 each off the speed of 4.0 and leave exactly 0.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(player_state.vx, 0.0f);
}

// Opposite keys do not cancel out: Left beats Right and Up beats Down, each giving the first step
// of -0.4.
TEST_F(ShipTest, LeftWinsWhenBothDirectionsAreHeld) {
    ShipAtRest();
    Frame({KeyLeft, KeyRight});
    EXPECT_FLOAT_EQ(player_state.vx, -0.4f);
    Frame({KeyUp, KeyDown});
    EXPECT_FLOAT_EQ(player_state.vy, -0.4f);
}

// A dash needs a second press with at most 10 released frames in between and more than 50 energy.
// It costs 100, and the same frame then regenerates 3: 1000 - 100 + 3 = 903. With 51 the sum is
// -46, which is raised to 0. A refused dash is an ordinary press: speed 0.4 and only the 3 energy
// gained, so 50 becomes 53.
struct DashCase {
    int key;
    int frames_up;        // frames between the release and the second press
    std::int32_t energy;  // before the second press
    bool dashes;
    float velocity;       // after the second press, on the key's axis
    std::int32_t energy_after;  // at the end of that frame, Z up
};

class DashTest : public PlayerFixture, public ::testing::WithParamInterface<DashCase> {};

TEST_P(DashTest, ASecondPressWithinTenFramesDashes) {
    const DashCase c = GetParam();
    ShipAtRest();
    Frame({c.key});
    for (int i = 0; i < c.frames_up; ++i) Frame();
    // Set after the released frames, which would otherwise regenerate energy and move the value
    // off the limit under test.
    player_state.energy = c.energy;
    fake_kit::ClearCalls();
    Frame({c.key});
    const bool vertical = c.key == KeyUp || c.key == KeyDown;
    EXPECT_EQ(vertical ? player_state.vy : player_state.vx, c.velocity);
    EXPECT_EQ(vertical ? player_state.dashing_y : player_state.dashing_x, c.dashes);
    EXPECT_EQ(player_state.energy, c.energy_after);
    EXPECT_EQ(Plays(SlotDash), c.dashes ? 1 : 0);
    // The dash frame itself has already counted one off, so 19 are left at its end.
    EXPECT_EQ(player_state.invuln_frames, c.dashes ? 19 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DashTest,
    ::testing::Values(DashCase{KeyRight, 10, 1000, true, 12.0f, 903},
                      DashCase{KeyRight, 11, 1000, false, 0.4f, 1000},
                      DashCase{KeyLeft, 1, 1000, true, -12.0f, 903},
                      DashCase{KeyUp, 10, 1000, true, -12.0f, 903},
                      DashCase{KeyDown, 3, 1000, true, 12.0f, 903},
                      DashCase{KeyRight, 10, 50, false, 0.4f, 53},
                      DashCase{KeyRight, 10, 51, true, 12.0f, 0}));

struct BothAxesCase {
    std::int32_t energy;        // before the frame with both second presses
    bool vertical_dashes;
    std::int32_t energy_after;  // at the end of that frame, Z up
};

class BothAxesDashTest : public PlayerFixture,
                         public ::testing::WithParamInterface<BothAxesCase> {};

// The horizontal dash is settled first and pays its 100 before the vertical one is checked against
// the same limit of more than 50. From 151 it leaves 51, enough for the second; from 150 it leaves
// 50, so the vertical press only steers at 0.4. Two dashes from 1000 give 1000 - 200 + 3 = 803.
TEST_P(BothAxesDashTest, TheVerticalDashPaysFromWhatTheHorizontalOneLeft) {
    const BothAxesCase c = GetParam();
    ShipAtRest();
    Frame({KeyRight, KeyDown});
    Frame();
    player_state.energy = c.energy;
    Frame({KeyRight, KeyDown});
    EXPECT_EQ(player_state.vx, 12.0f);
    EXPECT_TRUE(player_state.dashing_x);
    EXPECT_EQ(player_state.dashing_y, c.vertical_dashes);
    EXPECT_EQ(player_state.vy, c.vertical_dashes ? 12.0f : 0.4f);
    EXPECT_EQ(player_state.energy, c.energy_after);
}

INSTANTIATE_TEST_SUITE_P(Cases, BothAxesDashTest,
                         ::testing::Values(BothAxesCase{1000, true, 803},
                                           BothAxesCase{151, true, 0},     // 51 left: -49 + 3
                                           BothAxesCase{150, false, 53},   // 50 left: refused
                                           BothAxesCase{120, false, 23}));

// Written out without Frame, which clears the flash before the test could read it. UpdatePlayer
// raises the flash in every protected frame, so counting flashes counts the protection: the dash
// frame and 19 after it.
TEST_F(ShipTest, ADashProtectsItsOwnFrameAndNineteenMore) {
    ShipAtRest(100.0f, 240.0f);
    Frame({KeyRight});
    Frame();
    int protected_frames = 0;
    for (int i = 0; i < 25; ++i) {
        fake_kit::ReleaseAllKeys();
        if (i == 0) fake_kit::SetKey(KeyRight, true);
        UpdateKeyboard();
        UpdatePlayer();
        if (player_state.flash) ++protected_frames;
        player_state.flash = false;
    }
    EXPECT_EQ(protected_frames, 20);
}

// The dash frame moves 12 and the glide slows by 0.4 a frame, moving the whole part of the speed:
// 11, 11, 10, 10, 10 and so on for 162 more, 174 in all. Thirty steps of 0.4 should use up 12
// exactly, but single precision leaves a tiny remainder, so the glide ends one frame later.
TEST_F(ShipTest, TheGlideCovers174PixelsAndEndsInThe31stFrameAfterTheDash) {
    ShipAtRest(100.0f, 240.0f);
    Frame({KeyRight});
    Frame();
    Frame({KeyRight});  // the dash frame
    ASSERT_TRUE(player_state.dashing_x);
    // Left held during the glide changes nothing horizontally; Up still steers.
    for (int frame = 1; frame <= 30; ++frame) {
        Frame({KeyLeft, KeyUp});
        ASSERT_TRUE(player_state.dashing_x) << "frame " << frame;
        ASSERT_GT(player_state.vx, 0.0f);
    }
    // Steering on the other axis works as usual during a glide and reaches its normal limit of 4.
    EXPECT_EQ(player_state.vy, -4.0f);
    Frame({KeyLeft});  // the 31st frame after the dash
    EXPECT_FALSE(player_state.dashing_x);
    EXPECT_EQ(player_state.vx, 0.0f);
    EXPECT_EQ(player_state.x, 274.0f);
    // Left has been held all along, yet it starts to act only in the frame after the glide ended,
    // with the usual first step.
    Frame({KeyLeft});
    EXPECT_FLOAT_EQ(player_state.vx, -0.4f);
}

// Start and speed, then the position after one frame. The speeds are large enough to overshoot:
// from 20 a move of at least 11 to the left would pass 16, and the last case checks that both axes
// are limited in the same frame.
struct LimitCase {
    float x, y, vx, vy;
    float expected_x, expected_y;
};

class FieldLimitTest : public PlayerFixture, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(FieldLimitTest, TheCentreStaysBetween16And464) {
    const LimitCase c = GetParam();
    ShipAtRest(c.x, c.y);
    player_state.vx = c.vx;
    player_state.vy = c.vy;
    player_state.dashing_x = c.vx != 0.0f;  // a glide, so no key changes the speed
    player_state.dashing_y = c.vy != 0.0f;
    Frame();
    EXPECT_EQ(player_state.x, c.expected_x);
    EXPECT_EQ(player_state.y, c.expected_y);
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldLimitTest,
                         ::testing::Values(LimitCase{20, 240, -12, 0, 16, 240},
                                           LimitCase{460, 240, 12, 0, 464, 240},
                                           LimitCase{240, 20, 0, -12, 240, 16},
                                           LimitCase{240, 470, 0, 12, 240, 464},
                                           LimitCase{20, 470, -12, 12, 16, 464}));

// A hit takes 8 experience from the selected weapon, here weapon 0. At level 1 with 0 that drops a
// level and leaves 0 - 8 + 99 = 91. The burst appears at the ship's position with the fractions
// cut off.
TEST_F(ShipTest, AHitCostsLifeAndExperienceAndPushesTheShipDown) {
    ShipAtRest(240.7f, 200.9f);
    player_state.weapon_level[0] = 1;
    player_state.weapon_exp[0] = 0;
    player_state.weapon_level[1] = 3;
    player_state.weapon_exp[1] = 40;
    DamagePlayer(30);
    EXPECT_EQ(player_state.life, 970);
    EXPECT_EQ(player_state.weapon_level[0], 0);
    EXPECT_EQ(player_state.weapon_exp[0], 91);
    EXPECT_EQ(player_state.weapon_level[1], 3);  // only the selected weapon loses
    EXPECT_EQ(player_state.weapon_exp[1], 40);
    EXPECT_EQ(player_state.vy, 10.0f);
    EXPECT_TRUE(player_state.flash);
    EXPECT_EQ(player_state.invuln_frames, 5);
    EXPECT_EQ(Plays(SlotPowerDown), 1);
    EXPECT_TRUE(effect_pool[0].active);
    EXPECT_EQ(effect_pool[0].kind, EffectBurst);
    EXPECT_EQ(effect_pool[0].x, 240);
    EXPECT_EQ(effect_pool[0].y, 200);
}

TEST_F(ShipTest, KnockBackCarriesTheShip110PixelsOver22Frames) {
    ShipAtRest(240.0f, 200.0f);
    DamagePlayer(10);
    player_state.flash = false;
    int frames_moving = 0;
    for (int i = 0; i < 40; ++i) {
        const float before = player_state.y;
        Frame();
        if (player_state.y != before) ++frames_moving;
    }
    EXPECT_EQ(player_state.y, 310.0f);
    EXPECT_EQ(frames_moving, 22);
}

// Steering limits the speed to 4 even when the hit made it larger, so holding Down cuts the push
// from 10 to 4 at once, where a ship with no key held would still move 9 in its first frame.
TEST_F(ShipTest, HoldingDownAfterAHitCapsTheKnockBackAtCruisingSpeed) {
    ShipAtRest(240.0f, 200.0f);
    DamagePlayer(10);
    player_state.flash = false;
    for (int i = 0; i < 3; ++i) {
        const float before = player_state.y;
        Frame({KeyDown});
        EXPECT_EQ(player_state.vy, 4.0f);
        EXPECT_EQ(player_state.y - before, 4.0f);
    }
}

// Two things protect the ship: the count of frames and the flash. In the fifth frame the step
// raises the flash and counts down to 0, so the hit after it is refused by the flash alone; in the
// sixth there is neither, and life falls to 980.
TEST_F(ShipTest, AHitProtectsTheRestOfItsFrameAndTheFiveFramesAfter) {
    ShipAtRest();
    DamagePlayer(10);  // during the enemies' step, after the ship's
    DamagePlayer(10);
    EXPECT_EQ(player_state.life, 990);
    player_state.flash = false;  // the draw
    std::vector<std::int32_t> life;
    // Keeps the game's order of ship step, hit, draw. Clearing the flash before the hit would end
    // the protection one frame early.
    for (int i = 0; i < 6; ++i) {
        UpdateKeyboard();
        UpdatePlayer();
        DamagePlayer(10);  // a bullet in every later frame
        life.push_back(player_state.life);
        player_state.flash = false;
    }
    EXPECT_EQ(life, (std::vector<std::int32_t>{990, 990, 990, 990, 990, 980}));
}

TEST_F(ShipTest, TheFlashAloneProtects) {
    ShipAtRest();
    player_state.flash = true;
    player_state.invuln_frames = 0;
    DamagePlayer(100);
    EXPECT_EQ(player_state.life, 1000);
    EXPECT_EQ(ActiveEffects(), 0);
}

// Only a hit larger than the life left destroys the ship, so 30 off 30 leaves it alive at 0. The
// next hit, even of 1, is fatal, and life stays at 0 instead of going negative.
TEST_F(ShipTest, AHitOfExactlyTheRemainingLifeLeavesTheShipAliveAndTheNextDestroysIt) {
    ShipAtRest(100.5f, 300.5f);
    player_state.life = 30;
    DamagePlayer(30);
    EXPECT_EQ(player_state.life, 0);
    EXPECT_TRUE(player_state.alive);
    EXPECT_EQ(Plays(SlotShipDestroyed), 0);
    // Waits out the protection from the first hit, or the second would be refused.
    for (int i = 0; i < 6; ++i) Frame();
    ASSERT_EQ(player_state.invuln_frames, 0);
    fake_kit::ClearCalls();
    DamagePlayer(1);
    EXPECT_FALSE(player_state.alive);
    EXPECT_EQ(player_state.life, 0);
    EXPECT_EQ(Plays(SlotShipDestroyed), 1);
    const Effect& wreck = effect_pool[2];  // after the two hits' bursts
    EXPECT_TRUE(wreck.active);
    EXPECT_EQ(wreck.kind, EffectShipDestroyed);
    EXPECT_EQ(screen_fade.state, FadeOut);
    EXPECT_EQ(screen_fade.duration, 30);
    EXPECT_EQ(screen_fade.color, MakeColor(255, 255, 255));
    EXPECT_EQ(music_fade.mode, MusicFadeOut);
}

// Plays the hit and its fade step as frame 0, then steps the ship before the fade in each later
// frame. Both scenes are set to the game first, so the request shows up as a change of next_scene.
// The limit of 200 only stops the loop if no request comes.
TEST_F(ShipTest, TheResultSceneIsRequestedInThe131stFrameAfterTheFatalHit) {
    ShipAtRest();
    scene_manager.current_scene = SceneGame;
    scene_manager.next_scene = SceneGame;
    DamagePlayer(2000);  // the fatal hit, in frame 0
    UpdateScreenFade();
    const std::int32_t energy = player_state.energy;
    int requested_at = 0;
    for (int frame = 1; frame <= 200 && requested_at == 0; ++frame) {
        // Left and fire are held so that the checks below show a wreck ignoring its keys.
        Frame({KeyLeft, KeyFire});
        UpdateScreenFade();
        if (scene_manager.next_scene == SceneResult) requested_at = frame;
    }
    EXPECT_EQ(requested_at, 131);
    // The wreck neither moves, fires, regenerates nor counts down its protection.
    EXPECT_EQ(player_state.x, 240.0f);
    EXPECT_EQ(player_state.energy, energy);
    EXPECT_EQ(player_state.invuln_frames, 5);
    EXPECT_EQ(player_shots[0].active, false);
    // Later hits do nothing.
    DamagePlayer(50);
    EXPECT_EQ(player_state.life, 0);
}

// Gaining 100 or more moves up one level and keeps the rest, even above 99: 250 at level 2 gives
// level 3 with 150, and 1 more gives level 4 with 51. At the top level, 6, experience stops at 99.
// A loss below 0 drops one level and adds 99, so 0 - 1 at level 6 gives level 5 with 98; at level
// 0 it stops at 0 with no sound.
struct ExpCase {
    bool gain;             // GainWeaponExp, else LoseWeaponExp
    std::int32_t level, exp, amount;
    std::int32_t expected_level, expected_exp;
    int sounds;            // the level-up or level-down effect
};

class WeaponExpTest : public PlayerFixture, public ::testing::WithParamInterface<ExpCase> {};

TEST_P(WeaponExpTest, MovesTheSelectedWeaponByAtMostOneLevel) {
    const ExpCase c = GetParam();
    InitPlayer();
    // A weapon other than the first, so that a change made to slot 0 by mistake would show in the
    // last two checks.
    player_state.weapon = 2;
    player_state.weapon_level[2] = c.level;
    player_state.weapon_exp[2] = c.exp;
    if (c.gain) {
        GainWeaponExp(c.amount);
    } else {
        LoseWeaponExp(c.amount);
    }
    EXPECT_EQ(player_state.weapon_level[2], c.expected_level);
    EXPECT_EQ(player_state.weapon_exp[2], c.expected_exp);
    EXPECT_EQ(Plays(c.gain ? SlotPowerUp : SlotPowerDown), c.sounds);
    EXPECT_EQ(player_state.weapon_level[0], 0);
    EXPECT_EQ(player_state.weapon_exp[0], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WeaponExpTest,
    ::testing::Values(ExpCase{true, 2, 0, 250, 3, 150, 1},   // the rest waits
                      ExpCase{true, 3, 150, 1, 4, 51, 1},    // ...for the next gain
                      ExpCase{true, 0, 99, 1, 1, 0, 1},
                      ExpCase{true, 0, 98, 1, 0, 99, 0},
                      ExpCase{true, 5, 90, 10, 6, 0, 1},
                      ExpCase{true, 6, 50, 60, 6, 99, 0},    // the top level stops at 99
                      ExpCase{true, 6, 99, 500, 6, 99, 0},
                      ExpCase{false, 1, 0, 8, 0, 91, 1},     // 0 - 8 + 99
                      ExpCase{false, 1, 10, 8, 1, 2, 0},
                      ExpCase{false, 0, 5, 8, 0, 0, 0},
                      ExpCase{false, 6, 0, 1, 5, 98, 1}));

// The second frame would reach 998 + 3 = 1001 and is cut to 1000.
TEST_F(ShipTest, RegeneratesThreeEnergyAFrameAndStopsAt1000) {
    ShipAtRest();
    player_state.energy = 995;
    Frame();
    EXPECT_EQ(player_state.energy, 998);
    Frame();
    EXPECT_EQ(player_state.energy, 1000);
    player_state.energy = 500;
    Frame({KeyFire});  // no regeneration while the fire key is held
    EXPECT_EQ(player_state.energy, 500);
}

// A new run revives the ship, clears the count of frames since its destruction and sets one bomb,
// but leaves these two counters as they were, so a test that needs them at 0 has to see to that
// itself.
TEST_F(ShipTest, InitPlayerKeepsProtectionAndTheFireCountFromTheLastRun) {
    player_state.invuln_frames = 5;
    player_state.fire_counter = 3;
    player_state.alive = false;
    player_state.death_frames = 120;
    InitPlayer();
    EXPECT_EQ(player_state.invuln_frames, 5);
    EXPECT_EQ(player_state.fire_counter, 3);
    EXPECT_TRUE(player_state.alive);
    EXPECT_EQ(player_state.death_frames, 0);
    EXPECT_EQ(player_state.bombs, 1);
}

// The position is cut to whole pixels and moved by half the picture, 16: 100.9 gives 100 - 16 =
// 84. With the flash up the overlay is drawn after the ship and so on top of it; a destroyed ship
// loses its own picture and only the overlay is left.
TEST_F(ShipTest, DrawsTheShipAndItsOverlayThenClearsTheFlash) {
    ShipAtRest(100.9f, 200.9f);
    game_images.unit_images[0] = 41;
    game_images.unit_vanish_images[0] = 42;
    player_state.flash = true;
    DrawPlayer();
    const auto draws = fake_kit::CallsNamed("DrawImage");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args, (std::vector<double>{84, 184, 41, 1}));
    EXPECT_EQ(draws[1].args, (std::vector<double>{84, 184, 42, 1}));
    EXPECT_FALSE(player_state.flash);
    player_state.alive = false;
    player_state.flash = true;
    fake_kit::ClearCalls();
    DrawPlayer();
    const auto wreck = fake_kit::CallsNamed("DrawImage");
    ASSERT_EQ(wreck.size(), 1u);
    EXPECT_EQ(wreck[0].args[2], 42);
}

}  // namespace
