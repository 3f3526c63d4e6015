// Projectiles: what a launch gives each kind, flight and acceleration, homing, the search for
// the nearest target and retargeting, leaving the field, and every hit test.
#include <gtest/gtest.h>

#include <vector>

#include "game/boss/boss.h"
#include "game/enemies/effect.h"
#include "game/enemies/enemy.h"
#include "game/game_progress.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "game/player/weapons.h"
#include "game/sound_slots.h"
#include "tests/game/player/player_fixture.h"

namespace {

using player_test::PlayerFixture;

// The ship waits near the bottom, clear of the enemies most tests place higher up, and level 10
// fixes the damage of the bullets. The helpers fill the records directly, so no spawning code
// takes part.
class ProjectileTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        ShipAtRest(240.0f, 440.0f);
        game_progress.level = 10;
    }

    // The slot is chosen by the caller because the target tests depend on the index. The box
    // reaches 16 pixels each way from the centre.
    static Enemy& PlaceEnemy(int index, float x, float y, std::int32_t hp = 100) {
        Enemy& e = enemy_pool[index];
        e.active = true;
        e.x = x;
        e.y = y;
        e.width = 32;
        e.height = 32;
        e.kind = EnemySpinner;
        e.hp = hp;
        return e;
    }

    // The boss box reaches 78 pixels sideways and 25 up and down.
    static void PlaceBoss(float x, float y) {
        boss_state.active = true;
        boss_state.x = x;
        boss_state.y = y;
        boss_state.width = 156;
        boss_state.height = 50;
        boss_state.hp = 3000;
        boss_state.max_hp = 3000;
    }

    // A record that stays where it is in its next step (the acceleration brings it to 0).
    static Projectile& ParkedShot(Projectile& shot, std::int32_t kind, float x, float y,
                                  std::int32_t damage = 3) {
        // The launch sets the speed to 0 or -10 depending on the kind, so -1 has to be written
        // after it. A homing shot stays homing just if it finds a target at launch, so the target
        // must be placed first.
        LaunchProjectile(shot, x, y, kind, damage, 90);
        shot.speed = -1.0f;
        return shot;
    }
};

// What a launch should fill in for one kind. The homing kind is not in the table, since its result
// depends on what is in play.
struct LaunchCase {
    std::int32_t kind;
    std::int32_t width, height;
    float max_speed;
    std::int32_t image;
    std::int32_t damage;  // with the argument 7 at level 10
    std::int32_t target;
};

class LaunchTest : public ProjectileTest, public ::testing::WithParamInterface<LaunchCase> {};

// Player shots take the damage they are given, while bullets ignore the argument 7 and derive
// theirs from the level.
TEST_P(LaunchTest, GivesEachKindItsShape) {
    const LaunchCase c = GetParam();
    Projectile shot{};
    LaunchProjectile(shot, 100.5f, 50.25f, c.kind, 7, 270);
    EXPECT_TRUE(shot.active);
    EXPECT_EQ(shot.kind, c.kind);
    EXPECT_EQ(shot.x, 100.5f);
    EXPECT_EQ(shot.y, 50.25f);
    EXPECT_EQ(shot.width, c.width);
    EXPECT_EQ(shot.height, c.height);
    EXPECT_EQ(shot.max_speed, c.max_speed);
    EXPECT_EQ(shot.image, c.image);
    EXPECT_EQ(shot.damage, c.damage);
    EXPECT_EQ(shot.target, c.target);
    EXPECT_EQ(shot.speed, 0.0f);
    // An aimed bullet replaces the given angle with the direction to the ship, which the next test
    // covers.
    if (c.kind != BulletAimed) {
        EXPECT_EQ(shot.angle, 270);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LaunchTest,
                         ::testing::Values(LaunchCase{ShotStraight, 5, 10, 20.0f, 0, 7, 1},
                                           LaunchCase{ShotSpread, 8, 8, 15.0f, 1, 7, 1},
                                           LaunchCase{BulletAimed, 5, 10, 10.0f, 3, 6, 9999},
                                           LaunchCase{BulletSlow, 8, 8, 5.0f, 3, 11, 9999},
                                           LaunchCase{BulletBar, 16, 5, 20.0f, 4, 20, 9999},
                                           LaunchCase{BulletFastBar, 16, 5, 25.0f, 5, 20, 9999}));

// The ship is at (240, 440): straight below the first launch point and straight to the right of
// the second. The angle argument of 0 has no influence.
TEST_F(ProjectileTest, AnAimedBulletHeadsForTheShip) {
    Projectile shot{};
    LaunchProjectile(shot, 240.0f, 100.0f, BulletAimed, 0, 0);
    EXPECT_EQ(shot.angle, -90);
    LaunchProjectile(shot, 100.0f, 440.0f, BulletAimed, 0, 0);
    EXPECT_EQ(shot.angle, 180);
}

// The speed grows by 1 before each move, so frame n moves n pixels until the cap of 20 holds.
TEST_F(ProjectileTest, AStraightShotAcceleratesToTwentyPixelsAFrame) {
    Projectile& shot = player_shots[0];
    LaunchProjectile(shot, 240.0f, 470.0f, ShotStraight, 1, 90);
    for (int frame = 1; frame <= 22; ++frame) {
        const float before = shot.y;
        UpdateProjectile(shot);
        EXPECT_EQ(before - shot.y, static_cast<float>(frame < 20 ? frame : 20)) << frame;
        EXPECT_EQ(shot.x, 240.0f);
    }
}

// Without a target the launch itself turns the shot into a spread shot heading up, yet keeps the
// homing start speed of -10 and the cap of 20 instead of 15. The speed passes 0 in frame 10, and
// from frame 30 on it is 20.
TEST_F(ProjectileTest, AHomingShotWithNothingToChaseBacksDownThenClimbsAsASpreadShot) {
    Projectile& shot = player_shots[0];
    LaunchProjectile(shot, 240.0f, 300.0f, ShotHoming, 4, 0);
    EXPECT_EQ(shot.kind, ShotSpread);
    EXPECT_EQ(shot.angle, 90);
    EXPECT_EQ(shot.target, 1);
    EXPECT_EQ(shot.width, 8);
    EXPECT_EQ(shot.max_speed, 20.0f);  // keeps the homing cap
    std::vector<float> moved_up;
    for (int frame = 1; frame <= 32; ++frame) {
        const float before = shot.y;
        UpdateProjectile(shot);
        moved_up.push_back(before - shot.y);
    }
    const std::vector<float> first = {-9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1, 2};
    EXPECT_EQ(std::vector<float>(moved_up.begin(), moved_up.begin() + 12), first);
    EXPECT_EQ(moved_up.back(), 20.0f);
}

// The target's index is stored in the shot. The negative start speed moves it away from the point
// it faces for nine frames, frame 10 stands still, and frame 11 is the first to bring it nearer.
TEST_F(ProjectileTest, AHomingShotBacksAwayFromItsTargetThenTurnsIntoIt) {
    PlaceEnemy(3, 300.0f, 100.0f);
    Projectile& shot = player_shots[0];
    LaunchProjectile(shot, 240.0f, 400.0f, ShotHoming, 4, 0);
    ASSERT_EQ(shot.kind, ShotHoming);
    EXPECT_EQ(shot.target, 3);
    EXPECT_EQ(shot.speed, -10.0f);
    // The squared distance to the enemy, which is enough for comparing.
    auto distance = [&] {
        const float dx = shot.x - 300.0f;
        const float dy = shot.y - 100.0f;
        return dx * dx + dy * dy;
    };
    float last = distance();
    UpdateProjectile(shot);
    EXPECT_GT(distance(), last);  // backing away
    for (int frame = 2; frame <= 10; ++frame) UpdateProjectile(shot);
    last = distance();
    UpdateProjectile(shot);
    EXPECT_LT(distance(), last);  // turned into it
    for (int frame = 12; frame <= 40 && shot.active; ++frame) UpdateProjectile(shot);
    EXPECT_FALSE(shot.active);  // it reached the enemy
    EXPECT_EQ(Plays(SlotHit), 1);
}

// The homing level, what else is in play when the target disappears, and the kind and target the
// shot should end with.
struct RetargetCase {
    std::int32_t homing_level;
    bool other_enemy;
    bool boss;
    std::int32_t kind_after;
    std::int32_t target_after;
};

class RetargetTest : public ProjectileTest, public ::testing::WithParamInterface<RetargetCase> {};

// The shot drops to y = 309 in its first step. In the second it still aims at the dead enemy's
// record, and the choice of a new target follows in the same step, so the new heading shows a
// frame later at the earliest.
TEST_P(RetargetTest, AShotWhoseTargetIsGoneFliesOnOrFindsAnother) {
    const RetargetCase c = GetParam();
    player_state.weapon_level[WeaponHoming] = c.homing_level;
    Enemy& first = PlaceEnemy(0, 240.0f, 100.0f);
    // Enemy 7 is about 256 away against 200 for enemy 0, so the launch must pick enemy 0.
    if (c.other_enemy) PlaceEnemy(7, 400.0f, 500.0f);  // farther than enemy 0 at launch
    if (c.boss) PlaceBoss(240.0f, -500.0f);
    Projectile& shot = player_shots[0];
    LaunchProjectile(shot, 240.0f, 300.0f, ShotHoming, 4, 0);
    ASSERT_EQ(shot.target, 0);
    UpdateProjectile(shot);
    first.x = 100.0f;  // moved, then destroyed by another shot
    first.active = false;
    UpdateProjectile(shot);
    // Still headed for the enemy's last position in this frame.
    EXPECT_EQ(shot.angle, 56);  // from (240, 309) toward (100, 100)
    EXPECT_EQ(shot.kind, c.kind_after);
    EXPECT_EQ(shot.target, c.target_after);
}

// Only at level 6 does the shot look for another target; at 5 it becomes a spread shot and keeps
// the old index. An enemy is preferred to the boss, which has index 51, and -1 means that nothing
// was found.
INSTANTIATE_TEST_SUITE_P(Cases, RetargetTest,
                         ::testing::Values(RetargetCase{5, true, true, ShotSpread, 0},
                                           RetargetCase{6, true, true, ShotHoming, 7},
                                           RetargetCase{6, false, true, ShotHoming, 51},
                                           RetargetCase{6, false, false, ShotSpread, -1}));

// The same choice for a shot whose lost target was the boss.
struct BossGoneCase {
    std::int32_t homing_level;
    bool enemy_in_play;  // arrived after the launch
    std::int32_t kind_after;
    std::int32_t target_after;
};

class BossGoneTest : public ProjectileTest, public ::testing::WithParamInterface<BossGoneCase> {};

TEST_P(BossGoneTest, AShotChasingTheBossHeadsForItsLastPlaceWhenItIsGone) {
    const BossGoneCase c = GetParam();
    player_state.weapon_level[WeaponHoming] = c.homing_level;
    PlaceBoss(240.0f, 100.0f);
    Projectile& shot = player_shots[0];
    LaunchProjectile(shot, 240.0f, 300.0f, ShotHoming, 4, 0);
    ASSERT_EQ(shot.target, 51);
    UpdateProjectile(shot);
    EXPECT_EQ(shot.angle, 90);
    boss_state.x = 449.9f;  // moved, then destroyed
    boss_state.active = false;
    // The enemy comes after the launch because any enemy in range would have been chosen over the
    // boss.
    if (c.enemy_in_play) PlaceEnemy(12, 100.0f, 400.0f);
    UpdateProjectile(shot);
    EXPECT_EQ(shot.angle, 135);  // from (240, 309) toward (449, 100)
    EXPECT_EQ(shot.kind, c.kind_after);
    EXPECT_EQ(shot.target, c.target_after);
}

INSTANTIATE_TEST_SUITE_P(Cases, BossGoneTest,
                         ::testing::Values(BossGoneCase{5, true, ShotSpread, 51},
                                           BossGoneCase{6, true, ShotHoming, 12},
                                           BossGoneCase{6, false, ShotSpread, -1}));

// The shot is tested against the whole pool before it is dropped, so the first hit does not shield
// the second enemy. Both bursts sit on the shot's truncated position, not on the enemies.
TEST_F(ProjectileTest, AShotOverlappingTwoEnemiesHitsBothAndLeavesTwoBursts) {
    Enemy& left = PlaceEnemy(2, 230.0f, 200.0f);
    Enemy& right = PlaceEnemy(5, 250.0f, 200.0f);
    Projectile& shot = ParkedShot(player_shots[0], ShotStraight, 240.5f, 200.5f);
    UpdateProjectile(shot);
    EXPECT_FALSE(shot.active);
    EXPECT_EQ(left.hp, 97);
    EXPECT_EQ(right.hp, 97);
    EXPECT_EQ(Plays(SlotHit), 2);
    ASSERT_EQ(ActiveEffects(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(effect_pool[i].kind, EffectBurst);
        EXPECT_EQ(effect_pool[i].x, 240);
        EXPECT_EQ(effect_pool[i].y, 200);
    }
}

// Speed 4 becomes 5 and carries the shot to -17, past the limit of -16. Being dropped for leaving
// must not skip the hit test of that step.
TEST_F(ProjectileTest, AShotLeavingThroughTheTopStillHitsWhatItOverlaps) {
    Enemy& enemy = PlaceEnemy(0, 240.0f, -20.0f);
    Projectile& shot = player_shots[0];
    LaunchProjectile(shot, 240.0f, -12.0f, ShotStraight, 1, 90);
    shot.speed = 4.0f;  // to y = -17
    UpdateProjectile(shot);
    EXPECT_EQ(shot.y, -17.0f);
    EXPECT_FALSE(shot.active);
    EXPECT_EQ(Plays(SlotHit), 1);
    EXPECT_EQ(enemy.hp, 99);
}

// The damage a shot carries and what the boss should lose by it.
struct BossDamageCase {
    std::int32_t kind;
    std::int32_t damage;
    std::int32_t boss_loses;
};

class BossDamageTest : public ProjectileTest,
                       public ::testing::WithParamInterface<BossDamageCase> {};

TEST_P(BossDamageTest, HomingShotsHitTheBossHalfAgainAsHard) {
    const BossDamageCase c = GetParam();
    PlaceBoss(240.0f, 100.0f);
    Projectile& shot = ParkedShot(player_shots[0], c.kind, 240.0f, 110.0f, c.damage);
    // Guards the table: had the launch found no boss, a homing case would silently have become a
    // spread shot.
    ASSERT_EQ(shot.kind, c.kind);
    UpdateProjectile(shot);
    EXPECT_FALSE(shot.active);
    EXPECT_EQ(3000 - boss_state.hp, c.boss_loses);
}

// Homing damage counts one and a half times with the fraction dropped: 7 gives 10.5 and so 10, 9
// gives 13.5 and so 13.
INSTANTIATE_TEST_SUITE_P(Cases, BossDamageTest,
                         ::testing::Values(BossDamageCase{ShotHoming, 7, 10},
                                           BossDamageCase{ShotHoming, 9, 13},
                                           BossDamageCase{ShotStraight, 7, 7},
                                           BossDamageCase{ShotSpread, 7, 7}));

struct BoundsCase {
    float x, y;
    bool stays;
};

class FieldBoundsTest : public ProjectileTest, public ::testing::WithParamInterface<BoundsCase> {};

// The limits themselves still belong to the field. Positions are compared with their fractions:
// -16.5 is out, though cut to whole pixels it would be -16 and stay.
TEST_P(FieldBoundsTest, ProjectilesAreDroppedBeyondTheMargins) {
    const BoundsCase c = GetParam();
    Projectile& shot = ParkedShot(enemy_shots[0], BulletSlow, c.x, c.y);
    UpdateProjectile(shot);
    EXPECT_EQ(shot.active, c.stays);
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldBoundsTest,
                         ::testing::Values(BoundsCase{100, -16.0f, true}, BoundsCase{100, -16.5f, false},
                                           BoundsCase{100, 544.0f, true}, BoundsCase{100, 544.5f, false},
                                           BoundsCase{-64.0f, 100, true}, BoundsCase{-64.5f, 100, false},
                                           BoundsCase{544.0f, 100, true}, BoundsCase{544.5f, 100, false}));

// A bar stays in play after a hit. While the ship is protected, a contact costs no life but still
// gives the sound and the burst.
TEST_F(ProjectileTest, ABarCrossingTheShipStrikesEveryFrameAndIsNotUsedUp) {
    Projectile& bar = ParkedShot(enemy_shots[0], BulletBar, 240.0f, 440.0f);
    UpdateProjectile(bar);
    EXPECT_TRUE(bar.active);
    EXPECT_EQ(player_state.life, 980);  // L x 2 at level 10
    // The first step brought the speed to 0; without this the bar would start to move in the
    // second.
    bar.speed = -1.0f;
    UpdateProjectile(bar);  // the ship is protected now
    EXPECT_TRUE(bar.active);
    EXPECT_EQ(player_state.life, 980);
    EXPECT_EQ(Plays(SlotShipHit), 2);
    EXPECT_EQ(ActiveEffects(), 3);  // two bullet bursts and the ship's own
}

// The bullet is tested against the ship's position whether or not the ship is alive; the damage
// alone is refused.
TEST_F(ProjectileTest, ABulletThatHitsIsUsedUpEvenOnTheWreck) {
    player_state.alive = false;
    player_state.invuln_frames = 5;
    Projectile& bullet = ParkedShot(enemy_shots[4], BulletSlow, 243.9f, 444.9f);
    UpdateProjectile(bullet);
    EXPECT_FALSE(bullet.active);
    EXPECT_EQ(Plays(SlotShipHit), 1);
    EXPECT_EQ(effect_pool[0].x, 243);
    EXPECT_EQ(effect_pool[0].y, 444);
    EXPECT_EQ(player_state.life, 1000);
}

// The bullet lies on both the ship and an enemy, and just the ship may be struck.
TEST_F(ProjectileTest, PlayerShotsNeverHitTheShipAndBulletsNeverHitEnemies) {
    Enemy& enemy = PlaceEnemy(0, 240.0f, 440.0f);  // right over the ship
    Projectile& bullet = ParkedShot(enemy_shots[0], BulletSlow, 240.0f, 440.0f);
    UpdateProjectile(bullet);
    EXPECT_EQ(Plays(SlotShipHit), 1);
    EXPECT_EQ(Plays(SlotHit), 0);

    enemy.active = false;
    // The bullet's hit left the ship protected. That has to be lifted, or the shot could not hurt
    // the ship even if it were tested against it.
    player_state.invuln_frames = 0;
    player_state.flash = false;
    const std::int32_t life = player_state.life;
    Projectile& shot = ParkedShot(player_shots[0], ShotSpread, 240.0f, 440.0f);
    UpdateProjectile(shot);
    EXPECT_TRUE(shot.active);
    EXPECT_EQ(player_state.life, life);
    EXPECT_EQ(Plays(SlotShipHit), 1);
}

// The queued random number and how many boss hit sounds it should give.
struct BossSoundCase {
    int draw;
    int sounds;
};

class BossHitTest : public ProjectileTest, public ::testing::WithParamInterface<BossSoundCase> {};

// A hit on the boss draws a number from 0 to 3 and is heard at 3, while a hit on an enemy is
// always heard. The single draw shows that the enemy's hit uses no random number, and both hits
// leave a burst even when one is silent.
TEST_P(BossHitTest, AboutOneBossHitInFourIsHeard) {
    const BossSoundCase c = GetParam();
    PlaceBoss(240.0f, 100.0f);
    PlaceEnemy(0, 240.0f, 100.0f);
    fake_kit::QueueRandom({c.draw});
    Projectile& shot = ParkedShot(player_shots[0], ShotStraight, 240.0f, 100.0f);
    UpdateProjectile(shot);
    const auto draws = fake_kit::CallsNamed("RandomUpTo");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[0], 3);
    EXPECT_EQ(Plays(SlotHit), 1 + c.sounds);  // the enemy's, then the boss's
    EXPECT_EQ(ActiveEffects(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, BossHitTest,
                         ::testing::Values(BossSoundCase{3, 1}, BossSoundCase{2, 0},
                                           BossSoundCase{0, 0}));

// The bullet is launched first but drawn last. Pictures are offset by 8 whatever the hit box: x =
// -0.9 is cut to 0 and drawn at -8, where rounding down would give -9. The handle is 60 plus the
// kind's image, 1 for the spread shot and 4 for the bar.
TEST_F(ProjectileTest, DrawsPlayerShotsBeforeBulletsCentredOnTheirTruncatedPositions) {
    for (int cell = 0; cell < 16; ++cell) game_images.shot_images[cell] = 60 + cell;
    LaunchProjectile(enemy_shots[1], 100.9f, 200.9f, BulletBar, 0, 270);
    LaunchProjectile(player_shots[3], -0.9f, 50.0f, ShotSpread, 1, 90);
    DrawProjectiles();
    const auto draws = fake_kit::CallsNamed("DrawImage");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args, (std::vector<double>{-8, 42, 61, 1}));
    EXPECT_EQ(draws[1].args, (std::vector<double>{92, 192, 64, 1}));
}

TEST_F(ProjectileTest, NothingInPlayGivesNoTarget) { EXPECT_EQ(NearestTarget(240, 240), -1); }

// The boss has no range limit but serves as the last resort: even directly on the searching point
// it loses to an enemy 999 away.
TEST_F(ProjectileTest, TheBossIsChosenOnlyWhenNoEnemyIsInRangeHoweverFar) {
    boss_state.active = true;
    boss_state.x = 5000.0f;
    boss_state.y = 5000.0f;
    EXPECT_EQ(NearestTarget(240, 240), 51);
    PlaceEnemy(9, 240.0f, 1239.0f);  // 999 away, much farther than the boss could be
    boss_state.x = 240.0f;
    boss_state.y = 240.0f;
    EXPECT_EQ(NearestTarget(240, 240), 9);
}

// The range is strict: 1240 - 240 = 1000 is refused, 240 + 759 = 999 is accepted.
TEST_F(ProjectileTest, AnEnemyExactly1000PixelsAwayIsOutOfRange) {
    PlaceEnemy(0, 1240.0f, 240.0f);
    EXPECT_EQ(NearestTarget(240, 240), -1);
    PlaceEnemy(1, 240.0f, -759.0f);
    EXPECT_EQ(NearestTarget(240, 240), 1);
}

// Enemies 4 and 2 are both 40 away, and the lower index wins although it was placed later. Enemy
// 30, at 30 away, beats both until it is out of play.
TEST_F(ProjectileTest, TiesGoToTheLowerIndexAndTheNearestWins) {
    PlaceEnemy(4, 200.0f, 240.0f);
    PlaceEnemy(2, 280.0f, 240.0f);
    PlaceEnemy(1, 240.0f, 100.0f);
    EXPECT_EQ(NearestTarget(240, 240), 2);
    PlaceEnemy(30, 240.0f, 210.0f);
    EXPECT_EQ(NearestTarget(240, 240), 30);
    enemy_pool[30].active = false;
    EXPECT_EQ(NearestTarget(240, 240), 2);
}

// Cut to 250 and 229, the enemies are 10 and 11 away and the first wins; with the fractions kept,
// the second would be nearer.
TEST_F(ProjectileTest, EnemyPositionsAreTruncatedBeforeMeasuring) {
    PlaceEnemy(0, 250.9f, 240.0f);  // counts as 10 away, not 10.9
    PlaceEnemy(1, 229.5f, 240.0f);  // 10.5 away
    EXPECT_EQ(NearestTarget(240.0f, 240.0f), 0);
}

}  // namespace
