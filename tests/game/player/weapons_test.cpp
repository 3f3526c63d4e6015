// The three weapons: volley timing, shot layout, damage and energy, running dry, a full pool,
// the homing launcher's jitter, and the weapon switch.
#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/enemy.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "game/player/weapons.h"
#include "game/sound_slots.h"
#include "shell/keyboard.h"
#include "tests/game/player/player_fixture.h"

namespace {

using player_test::PlayerFixture;

// Starts every test with the ship at rest at (200, 300) and, as the energy checks show, 1000
// energy. Expected shot positions are therefore fixed numbers: x is 200 plus the shot's offset,
// and y is 297, three above the ship's centre.
class WeaponsTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        ShipAtRest(200.0f, 300.0f);
    }

    // The pointers lead into player_shots itself, in pool order, so they show a record's present
    // values and not a copy from the moment of launch.
    static std::vector<const Projectile*> Launched() {
        std::vector<const Projectile*> shots;
        for (const Projectile& p : player_shots)
            if (p.active) shots.push_back(&p);
        return shots;
    }

    // Holds Z until the first volley; returns the frame it came in (0 if none in `limit`).
    static int FramesToFirstVolley(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frame({KeyFire});
            // The sound marks the volley here. Stopping at the first one leaves a single volley in
            // the pool for the caller to measure.
            if (Plays(SlotVolley) > 0) return frame;
        }
        return 0;
    }
};

TEST_F(WeaponsTest, TheStraightGunFiresEveryFifthFrameFromAboveTheCentre) {
    std::vector<int> volley_frames;
    for (int frame = 1; frame <= 15; ++frame) {
        const size_t before = Launched().size();
        Frame({KeyFire});
        if (Launched().size() > before) volley_frames.push_back(frame);
    }
    EXPECT_EQ(volley_frames, (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(Plays(SlotVolley), 3);
    // Three volleys of one shot, at 1 energy a shot: 1000 - 3.
    EXPECT_EQ(player_state.energy, 997);
    const Projectile& shot = player_shots[0];
    EXPECT_EQ(shot.kind, ShotStraight);
    EXPECT_EQ(shot.x, 200.0f);
    // This shot left in frame 5 and is still at its launch height after frame 15, so Frame does
    // not move shots in this fixture and a launch position can be checked late.
    EXPECT_EQ(shot.y, 297.0f);
    EXPECT_EQ(shot.damage, 1);
    EXPECT_EQ(shot.angle, 90);
}

// x_offsets and angles run in parallel, in pool order, and their length is the number of shots
// expected.
struct VolleyCase {
    std::int32_t weapon;
    std::int32_t level;
    int interval;                    // frames of Z held to the first volley
    std::vector<float> x_offsets;    // per shot, from the ship's centre
    std::vector<std::int32_t> angles;
    std::int32_t damage;
    std::int32_t energy_spent;
};

class VolleyTest : public WeaponsTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(VolleyTest, LaysOutTheVolleyOfTheLevel) {
    const VolleyCase& c = GetParam();
    player_state.weapon = c.weapon;
    player_state.weapon_level[c.weapon] = c.level;
    // The limit of 40 lies above the longest interval in the table, 20. A weapon that stays silent
    // gives 0, which matches no case.
    EXPECT_EQ(FramesToFirstVolley(40), c.interval);
    const auto shots = Launched();
    // An ASSERT, because the loop below indexes the case's vectors by shot number.
    ASSERT_EQ(shots.size(), c.x_offsets.size());
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i]->x - 200.0f, c.x_offsets[i]) << "shot " << i;
        EXPECT_EQ(shots[i]->y, 297.0f);
        EXPECT_EQ(shots[i]->angle, c.angles[i]) << "shot " << i;
        EXPECT_EQ(shots[i]->damage, c.damage);
        EXPECT_EQ(shots[i]->kind, c.weapon == WeaponStraight ? ShotStraight : ShotSpread);
    }
    EXPECT_EQ(player_state.energy, 1000 - c.energy_spent);
}

// A straight shot costs 1 energy and a spread shot 2: seven straight shots spend 7, thirteen
// spread shots 26. The spread gun's offsets are all zero because its shots part by angle alone.
// Those vectors are built with parentheses, since braces would make a list of the two values 13
// and 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, VolleyTest,
    ::testing::Values(
        VolleyCase{WeaponStraight, 1, 5, {-10, 11}, {90, 90}, 1, 2},
        VolleyCase{WeaponStraight, 3, 5, {-10, -5, 5, 11}, {90, 90, 90, 90}, 2, 4},
        VolleyCase{WeaponStraight, 6, 5, {-15, -10, -5, 0, 5, 10, 15},
                   {90, 90, 90, 90, 90, 90, 90}, 4, 7},
        VolleyCase{WeaponSpread, 0, 20, {0, 0, 0}, {60, 90, 120}, 1, 6},
        VolleyCase{WeaponSpread, 5, 15, std::vector<float>(13, 0.0f),
                   {40, 50, 58, 66, 74, 82, 90, 98, 106, 114, 122, 130, 140}, 6, 26},
        VolleyCase{WeaponSpread, 6, 14, std::vector<float>(15, 0.0f),
                   {40, 47, 55, 62, 69, 76, 83, 90, 97, 104, 111, 118, 125, 132, 140}, 7, 30}));

// The count goes from 19 to 20, the spread gun's interval at level 0. One point of energy is less
// than the 2 a shot costs, yet the first shot, at 60 degrees, still leaves. The other two do not,
// and energy ends the frame at 0 and not below.
TEST_F(WeaponsTest, ASpreadVolleyStopsWhenEnergyRunsOutAndTheFrameEndsAtZero) {
    player_state.weapon = WeaponSpread;
    player_state.fire_counter = 19;
    player_state.energy = 1;
    Frame({KeyFire});
    EXPECT_EQ(Launched().size(), 1u);
    EXPECT_EQ(player_shots[0].angle, 60);
    EXPECT_EQ(player_state.energy, 0);
}

struct DryCase {
    std::int32_t weapon;
    int interval;
};

class DryWeaponTest : public WeaponsTest, public ::testing::WithParamInterface<DryCase> {};

TEST_P(DryWeaponTest, WithoutEnergyOnlyTheHomingLauncherKeepsItsCount) {
    const DryCase c = GetParam();
    player_state.weapon = c.weapon;
    player_state.energy = 0;
    // Three full intervals and two frames more: 17 frames for the straight gun, whose count
    // restarts at 5, 10 and 15 and so ends at 2. The homing launcher runs 47 frames and its count
    // stands at 47.
    for (int i = 0; i < 3 * c.interval + 2; ++i) Frame({KeyFire});
    EXPECT_EQ(Plays(SlotVolley), 0);
    if (c.weapon == WeaponHoming) {
        EXPECT_EQ(player_state.fire_counter, 3 * c.interval + 2);
    } else {
        EXPECT_EQ(player_state.fire_counter, 2);  // restarted at every interval
    }
    player_state.energy = 10;  // an item, say
    // The homing launcher's count is already past its interval of 15, so it fires in the first
    // frame with energy. The other two have only reached 3 and must wait out the rest of theirs.
    Frame({KeyFire});
    EXPECT_EQ(Plays(SlotVolley), c.weapon == WeaponHoming ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DryWeaponTest,
                         ::testing::Values(DryCase{WeaponStraight, 5}, DryCase{WeaponSpread, 20},
                                           DryCase{WeaponHoming, 15}));

TEST_F(WeaponsTest, TheHomingLauncherAtLevel6JittersXThenYAndHitsFor9) {
    player_state.weapon = WeaponHoming;
    player_state.weapon_level[WeaponHoming] = 6;
    enemy_pool[0].active = true;
    enemy_pool[0].x = 200.0f;
    enemy_pool[0].y = 50.0f;
    // Each shot takes two draws, x before y. The x draw less 10 is subtracted and the y draw less
    // 10 is added, so the second shot lands at 200 - (20 - 10) = 190 and 297 + (3 - 10) = 290.
    fake_kit::QueueRandom({0, 20, 20, 3});
    std::vector<int> volley_frames;
    for (int frame = 1; frame <= 6; ++frame) {
        const int before = Plays(SlotVolley);
        Frame({KeyFire});
        if (Plays(SlotVolley) > before) volley_frames.push_back(frame);
    }
    EXPECT_EQ(volley_frames, (std::vector<int>{3, 6}));
    const auto draws = fake_kit::CallsNamed("RandomUpTo");
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].args[0], 20);
    EXPECT_EQ(player_shots[0].x, 210.0f);  // x - (0 - 10)
    EXPECT_EQ(player_shots[0].y, 307.0f);  // 297 + (20 - 10)
    EXPECT_EQ(player_shots[1].x, 190.0f);
    EXPECT_EQ(player_shots[1].y, 290.0f);
    EXPECT_EQ(player_shots[0].kind, ShotHoming);
    EXPECT_EQ(player_shots[0].target, 0);
    EXPECT_EQ(player_shots[0].damage, 9);
    // Two shots at 5 energy each.
    EXPECT_EQ(player_state.energy, 990);
}

struct FullPoolCase {
    std::int32_t weapon;
    std::int32_t fire_counter;  // one frame short of a volley
};

class FullPoolTest : public WeaponsTest, public ::testing::WithParamInterface<FullPoolCase> {};

TEST_P(FullPoolTest, AVolleyWithEveryRecordInUseSoundsButLaunchesAndCostsNothing) {
    const FullPoolCase c = GetParam();
    player_state.weapon = c.weapon;
    player_state.fire_counter = c.fire_counter;
    // The kind serves as a mark: a straight or homing shot written into a record in use would
    // change it.
    for (Projectile& p : player_shots) {
        p.active = true;
        p.kind = ShotSpread;
    }
    Frame({KeyFire});
    EXPECT_EQ(Plays(SlotVolley), 1);
    EXPECT_EQ(player_state.energy, 1000);
    // The homing launcher draws its jitter only for a shot it can place, so a full pool leaves the
    // random sequence untouched.
    EXPECT_EQ(RandomDraws(), 0);
    EXPECT_EQ(player_state.fire_counter, 0);
    for (const Projectile& p : player_shots) EXPECT_EQ(p.kind, ShotSpread);
}

INSTANTIATE_TEST_SUITE_P(Cases, FullPoolTest,
                         ::testing::Values(FullPoolCase{WeaponStraight, 4},
                                           FullPoolCase{WeaponSpread, 19},
                                           FullPoolCase{WeaponHoming, 14}));

TEST_F(WeaponsTest, XCyclesThroughTheWeaponsKeepingLevelsAndTheCount) {
    player_state.weapon_level[0] = 2;
    player_state.weapon_level[1] = 4;
    player_state.weapon_exp[2] = 33;
    player_state.fire_counter = 3;
    std::vector<std::int32_t> selected;
    for (int i = 0; i < 3; ++i) {
        Frame({KeyWeapon});
        selected.push_back(player_state.weapon);
        // A frame with no keys releases X, so that the next press counts as a new one.
        Frame();
    }
    EXPECT_EQ(selected, (std::vector<std::int32_t>{1, 2, 0}));
    EXPECT_EQ(Plays(SlotWeaponSwitch), 3);
    EXPECT_EQ(player_state.weapon_level[0], 2);
    EXPECT_EQ(player_state.weapon_level[1], 4);
    EXPECT_EQ(player_state.weapon_exp[2], 33);
    EXPECT_EQ(player_state.fire_counter, 3);
}

TEST_F(WeaponsTest, HoldingXSwitchesOnce) {
    for (int i = 0; i < 5; ++i) Frame({KeyWeapon});
    // Switching in each of the five frames would have ended on weapon 2, as 5 steps through three
    // weapons leave 2.
    EXPECT_EQ(player_state.weapon, 1);
}

TEST_F(WeaponsTest, TheOldWeaponFiresInTheFrameOfTheSwitch) {
    player_state.fire_counter = 4;
    // The count reaches 5 in this frame. Firing comes before the switch, so one straight shot
    // leaves, where the spread gun would have launched three.
    Frame({KeyFire, KeyWeapon});
    EXPECT_EQ(player_state.weapon, WeaponSpread);
    ASSERT_TRUE(player_shots[0].active);
    EXPECT_EQ(player_shots[0].kind, ShotStraight);
    EXPECT_FALSE(player_shots[1].active);
}

TEST_F(WeaponsTest, ShotsLeaveFromWhereTheShipHasJustMoved) {
    player_state.vx = 4.0f;
    player_state.fire_counter = 4;
    Frame({KeyFire, KeyRight});
    // Movement comes before firing: the ship goes from 200 to 204 and the shot starts from there.
    EXPECT_EQ(player_shots[0].x, 204.0f);
}

}  // namespace
