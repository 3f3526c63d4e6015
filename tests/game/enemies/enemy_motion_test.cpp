// An enemy's frame: spin, weave and its clamps, descent, leaving, body contact, volleys.
#include <cmath>

#include "game/sound_slots.h"
#include "tests/game/enemies/enemies_fixture.h"

namespace enemies_test {
namespace {

// Runs single updates on an enemy in record 0 and checks its movement, its contact with the ship
// and the shots it fires. An update spins the enemy, moves it by its new angle and speed, and then
// tests contact and firing at the new position. Leaving the field clears the active mark but does
// not cut that update short. The helpers fix the random choices made at creation and empty the log
// afterwards, so later counts cover only the update under test. Volleys also depend on the current
// game level, which the tests set separately from the enemy's own.
class EnemyMotionTest : public EnemiesFixture {
protected:
    // A silent enemy of `kind` made at `level`, its next volley far away; a weaver's angle
    // comes from the fake's fallback, 0.
    static Enemy& MakeEnemy(std::int32_t kind, int level, float x, float y) {
        // The first queued value settles the fire pattern, so the enemy stays silent unless a test
        // gives it another one.
        fake_kit::QueueRandom({FireNone, 0, 0});
        SpawnEnemy(enemy_pool[0], x, y, level, kind);
        enemy_pool[0].fire_timer = 0;
        fake_kit::ClearCalls();
        return enemy_pool[0];
    }
    // An enemy whose timer runs past its interval in the next update.
    static Enemy& ReadyToFire(std::int32_t pattern, int level, float x = 200.0f, float y = 100.0f) {
        Enemy& e = MakeEnemy(EnemyDart, level, x, y);
        e.fire_pattern = pattern;
        // The update counts the timer up before comparing it, so starting at the interval is
        // enough to fire.
        e.fire_timer = e.fire_interval;
        return e;
    }
};

TEST_F(EnemyMotionTest, SpinRestartsAtZeroNotAtTheRemainder) {
    struct Case {
        std::int32_t kind;
        int start, after;
    };
    // The spin adds 2 and returns to 0 on reaching 360 or more. From 359 it would come to 361, and
    // the result is 0, not 1. A dart does not spin at all.
    const Case cases[] = {{EnemySpinner, 0, 2}, {EnemySpinner, 356, 358}, {EnemySpinner, 358, 0},
                          {EnemyWeaver, 359, 0}, {EnemyWeaver, 360, 0},  {EnemyDart, 0, 0}};
    for (const Case& c : cases) {
        Enemy& e = MakeEnemy(c.kind, 1, 240.0f, 100.0f);
        e.angle = c.start;
        UpdateEnemy(e);
        EXPECT_EQ(e.angle, c.after) << "kind " << c.kind << " from " << c.start;
    }
}

TEST_F(EnemyMotionTest, WeaverSwaysBySineOfItsNewAngleTimesItsFullSpeed) {
    Enemy& e = MakeEnemy(EnemyWeaver, 1, 240.0f, 100.0f);  // speed 2.025
    e.angle = 28;                                           // 30 after the spin
    UpdateEnemy(e);
    // At 30 degrees the sine is one half, so the sway is about 1.0125 of the speed 2.025. The
    // sideways move uses the full speed, while the descent below drops its fraction.
    const float sway = static_cast<float>(std::sin(30.0 / 180.0 * 3.14159265358979) * static_cast<double>(e.speed));
    EXPECT_EQ(e.x, 240.0f + sway);
    EXPECT_EQ(e.y, 102.0f);  // two whole pixels down
}

// The sway is rounded to float before the float addition; adding the double sway and rounding
// the sum once would land one step away at these places.
TEST_F(EnemyMotionTest, WeaverSwayIsRoundedToFloatBeforeItIsAdded) {
    struct Case {
        int level;
        float x;
        int angle;  // before the spin
        float after;
    };
    // The comparison is exact, so these places catch a change in the order of rounding that a
    // tolerance would hide.
    const Case cases[] = {
        {1, 58.109344482421875f, 92, 60.12940979003906f},     // summed in double: 60.12941360
        {1, 49.28226852416992f, 276, 47.2769775390625f},      // summed in double: 47.27697372
        {99, 306.8749694824219f, 262, 302.42449951171875f},   // summed in double: 302.42446899
    };
    for (const Case& c : cases) {
        Enemy& e = MakeEnemy(EnemyWeaver, c.level, c.x, 100.0f);
        e.angle = c.angle;
        UpdateEnemy(e);
        EXPECT_EQ(e.x, c.after) << "level " << c.level << " from " << c.x;
    }
}

TEST_F(EnemyMotionTest, WeaverIsKeptWithinTheField) {
    struct Case {
        float x;
        int angle;  // before the spin
        float after;
    };
    // The spin brings 88 to 90 and 268 to 270, where the sine is 1 and -1 and the sway is the
    // whole speed. From 460 that gives 464.475, held at 464; from 459 it gives 463.475, which is
    // left as it is.
    const Case cases[] = {
        {463.0f, 88, 464.0f},  // +4.475 past the right edge: exactly 464
        {460.0f, 88, 464.0f},  {459.0f, 88, 463.475f},
        {17.0f, 268, 16.0f},   // -4.475 past the left edge: exactly 16
        {20.0f, 268, 16.0f},   {21.0f, 268, 16.525f},
    };
    for (const Case& c : cases) {
        Enemy& e = MakeEnemy(EnemyWeaver, 99, c.x, 100.0f);  // speed 4.475
        e.angle = c.angle;
        UpdateEnemy(e);
        EXPECT_NEAR(e.x, c.after, 1e-4) << "from " << c.x;
        // A clamped place is set to the limit itself and must match exactly; the others carry
        // float rounding and get the small tolerance above.
        if (c.after == 464.0f || c.after == 16.0f) {
            EXPECT_EQ(e.x, c.after) << "from " << c.x;
        }
    }
}

TEST_F(EnemyMotionTest, DescendsByTheWholePixelsOfItsSpeed) {
    struct Case {
        std::int32_t kind;
        int level;
        float dy;
    };
    // Only the speed loses its fraction, not the position: a weaver at level 99 has speed 4.475
    // and goes from 10.5 to 14.5.
    const Case cases[] = {{EnemySpinner, 1, 3.0f}, {EnemySpinner, 99, 4.0f}, {EnemyDart, 29, 4.0f},
                          {EnemyDart, 99, 7.0f},   {EnemyWeaver, 39, 2.0f},  {EnemyWeaver, 99, 4.0f}};
    for (const Case& c : cases) {
        Enemy& e = MakeEnemy(c.kind, c.level, 240.0f, 10.5f);
        e.angle = 178;  // the weaver's sway is zero at 180
        UpdateEnemy(e);
        EXPECT_EQ(e.y, 10.5f + c.dy) << "kind " << c.kind << " level " << c.level;
    }
}

TEST_F(EnemyMotionTest, LeavesOnceItsTopPassesTheBottom) {
    struct Case {
        float y;
        bool active;
    };
    // With 3 pixels added, 508.5 ends at 511.5 and stays, while 509 ends at 512 and leaves.
    const Case cases[] = {{508.0f, true}, {508.5f, true}, {509.0f, false}, {600.0f, false}};
    for (const Case& c : cases) {
        Enemy& e = MakeEnemy(EnemySpinner, 1, 240.0f, c.y);  // 3 pixels down a frame
        UpdateEnemy(e);
        EXPECT_EQ(e.active, c.active) << "from y " << c.y;
    }
}

TEST_F(EnemyMotionTest, LeavingEnemyStillTouchesAndFiresItsLastVolley) {
    game_progress.level = 10;
    Enemy& e = ReadyToFire(FireAimed, 10, 240.0f, 508.0f);  // a dart: 4 down, to y 512
    player_state.x = 240.0f;
    player_state.y = 512.0f;
    const int life = player_state.life;
    UpdateEnemy(e);
    EXPECT_FALSE(e.active);
    EXPECT_EQ(Plays(SlotShipHit), 1);
    EXPECT_EQ(player_state.life, life - e.contact_damage);
    EXPECT_EQ(Plays(SlotHostileFire), 1);
    EXPECT_TRUE(enemy_shots[0].active);
    EXPECT_EQ(enemy_shots[0].kind, BulletAimed);
    EXPECT_EQ(enemy_shots[0].y, 512.0f);
}

TEST_F(EnemyMotionTest, ContactPlaysEveryFrameButDamagesOnlyAnUnprotectedShip) {
    Enemy& e = MakeEnemy(EnemyDart, 1, 240.0f, 96.0f);  // 30 x 10, 4 down to y 100
    player_state.x = 240.0f;
    player_state.y = 100.0f;
    // Protection holds back the damage but not the sound.
    player_state.invuln_frames = 5;
    const int life = player_state.life;
    UpdateEnemy(e);
    EXPECT_EQ(Plays(SlotShipHit), 1);
    EXPECT_EQ(player_state.life, life);
    EXPECT_TRUE(e.active);  // contact neither hurts nor removes the enemy
    EXPECT_EQ(e.hp, 3);

    player_state.invuln_frames = 0;
    // The first update moved the enemy down to 100, so it is put back to meet the ship at the same
    // place again.
    e.y = 96.0f;
    UpdateEnemy(e);
    EXPECT_EQ(Plays(SlotShipHit), 2);
    EXPECT_EQ(player_state.life, life - 5);
}

// The contact sound comes before the hit it causes, even the one that destroys the ship.
TEST_F(EnemyMotionTest, ContactSoundsBeforeTheShipExplodes) {
    Enemy& e = MakeEnemy(EnemyDart, 1, 240.0f, 96.0f);
    player_state.x = 240.0f;
    player_state.y = 100.0f;
    player_state.life = 4;  // the dart's 5 takes it below zero
    UpdateEnemy(e);
    ASSERT_FALSE(player_state.alive);
    std::vector<int> slots;
    for (const auto& call : fake_kit::CallsNamed("PlaySoundHandle"))
        slots.push_back(static_cast<int>(call.args[0]) - kHandleBase);
    ASSERT_FALSE(slots.empty());
    EXPECT_EQ(slots.front(), SlotShipHit);
    EXPECT_EQ(Plays(SlotShipHit), 1);
}

TEST_F(EnemyMotionTest, ContactCountsTouchingEdgesOfTruncatedBoxes) {
    // The ship's box and the dart's 30 x 10 box: half widths 15 and the ship's own.
    struct Case {
        float enemy_x;
        bool touch;
    };
    // Boxes whose edges just meet still count as touching, so this is the largest distance that
    // makes contact. Fractions are dropped first: 0.9 beyond it still touches, a whole pixel
    // beyond does not.
    const int reach = 15 + player_state.width / 2;
    const Case cases[] = {{240.0f + reach, true}, {240.0f + reach + 0.9f, true}, {240.0f + reach + 1.0f, false},
                          {240.0f - reach, true}, {240.0f - reach - 1.0f, false}};
    for (const Case& c : cases) {
        Enemy& e = MakeEnemy(EnemyDart, 1, c.enemy_x, 96.0f);
        player_state.x = 240.0f;
        player_state.y = 100.0f;
        // Protection keeps the ship's life out of the test, so the repeated contacts cannot
        // destroy it partway through the cases.
        player_state.invuln_frames = 5;
        CheckEnemyContact(e);  // at y 96: still well within the ship's height
        EXPECT_EQ(Plays(SlotShipHit), c.touch ? 1 : 0) << "enemy x " << c.enemy_x;
    }
}

TEST_F(EnemyMotionTest, VolleyComesWhenTheTimerPassesTheInterval) {
    Enemy& e = ReadyToFire(FireAimed, 1);
    // Two updates are needed from here: the first only reaches the interval, and the second passes
    // it and fires.
    e.fire_timer = e.fire_interval - 1;
    UpdateEnemy(e);
    EXPECT_EQ(e.fire_timer, e.fire_interval);
    EXPECT_TRUE(RandomBounds().empty());
    EXPECT_EQ(AnyPlays(), 0);
    UpdateEnemy(e);
    EXPECT_EQ(e.fire_timer, 0);
    EXPECT_EQ(RandomBounds(), std::vector<int>{90});
    EXPECT_EQ(Plays(SlotHostileFire), 1);
}

TEST_F(EnemyMotionTest, SilentEnemyStillDrawsAndResetsItsTimer) {
    Enemy& e = ReadyToFire(FireNone, 1);
    UpdateEnemy(e);
    EXPECT_EQ(e.fire_timer, 0);
    // The draw up to 90 is made whatever the pattern, so a silent enemy uses up a random number
    // just as a firing one does.
    EXPECT_EQ(RandomBounds(), std::vector<int>{90});
    EXPECT_EQ(AnyPlays(), 0);
    EXPECT_EQ(ActiveEnemyShots(), 0);
}

TEST_F(EnemyMotionTest, AimedVolleyIsOneBulletFromTheCentre) {
    game_progress.level = 20;
    Enemy& e = ReadyToFire(FireAimed, 20, 200.0f, 100.0f);
    UpdateEnemy(e);
    EXPECT_EQ(ActiveEnemyShots(), 1);
    EXPECT_EQ(enemy_shots[0].kind, BulletAimed);
    EXPECT_EQ(enemy_shots[0].x, e.x);
    EXPECT_EQ(enemy_shots[0].y, e.y);
    EXPECT_EQ(enemy_shots[0].damage, 11);
}

// The shot count grows every 5 levels and the directions every 10, so later shots repeat.
TEST_F(EnemyMotionTest, RingCountAndStepByLevel) {
    struct Case {
        int level;
        int turn;  // the drawn first angle
        int shots;
        int step;
    };
    // Shots are 3 + level / 5 and directions 3 + level / 10, both in whole numbers, with the step
    // 360 / directions. Level 50 gives 13 shots and 8 directions, 45 degrees apart. Level 5 gives
    // 4 shots but 3 directions, so the fourth flies the same way as the first.
    const Case cases[] = {{1, 10, 3, 120}, {4, 0, 3, 120},  {5, 90, 4, 120},  {9, 45, 4, 120},
                          {10, 7, 5, 90},  {50, 3, 13, 45}, {99, 20, 22, 30}};
    for (const Case& c : cases) {
        SetUp();
        game_progress.level = c.level;
        Enemy& e = ReadyToFire(FireRing, c.level);
        fake_kit::QueueRandom({c.turn});
        UpdateEnemy(e);
        EXPECT_EQ(Plays(SlotHostileFire), 1);
        ASSERT_EQ(ActiveEnemyShots(), c.shots) << "level " << c.level;
        for (int b = 0; b < c.shots; ++b) {
            EXPECT_EQ(enemy_shots[b].kind, BulletSlow);
            // Angles are not brought back below 360: at level 5 the fourth shot has 90 + 3 * 120 =
            // 450.
            EXPECT_EQ(enemy_shots[b].angle, c.turn + b * c.step) << "level " << c.level << " shot " << b;
            EXPECT_EQ(enemy_shots[b].x, e.x);
        }
    }
}

TEST_F(EnemyMotionTest, RingFollowsTheLevelOfTheMomentNotOfCreation) {
    Enemy& e = ReadyToFire(FireRing, 9);
    // Raised after the enemy was made at level 9, which would have given 4 shots 120 degrees
    // apart; level 10 gives 5 shots at steps of 90.
    game_progress.level = 10;
    fake_kit::QueueRandom({0});
    UpdateEnemy(e);
    EXPECT_EQ(ActiveEnemyShots(), 5);
    EXPECT_EQ(enemy_shots[4].angle, 360);
    EXPECT_EQ(enemy_shots[0].damage, 11);
}

TEST_F(EnemyMotionTest, RingSkipsShotsThatFindNoFreeRecord) {
    for (Projectile& p : enemy_shots) p.active = true;
    enemy_shots[10].active = false;
    enemy_shots[199].active = false;
    Enemy& e = ReadyToFire(FireRing, 50);  // 13 shots wanted
    game_progress.level = 50;
    fake_kit::QueueRandom({5});
    UpdateEnemy(e);
    EXPECT_EQ(enemy_shots[10].angle, 5);
    // The second shot, at 5 + 45, takes the last free record, and the other 11 are dropped without
    // disturbing the occupied ones.
    EXPECT_EQ(enemy_shots[199].angle, 50);
    EXPECT_EQ(e.fire_timer, 0);
}

TEST_F(EnemyMotionTest, TwinFiresABarLeftAndAFastBarRightStraightDown) {
    Enemy& e = ReadyToFire(FireTwin, 1, 200.0f, 100.0f);
    UpdateEnemy(e);
    EXPECT_EQ(Plays(SlotHostileFire), 1);
    ASSERT_EQ(ActiveEnemyShots(), 2);
    EXPECT_EQ(enemy_shots[0].kind, BulletBar);
    // The bars start 8 pixels either side of the enemy's centre, the left one first, which decides
    // who gets the last free record.
    EXPECT_EQ(enemy_shots[0].x, 192.0f);
    EXPECT_EQ(enemy_shots[1].kind, BulletFastBar);
    EXPECT_EQ(enemy_shots[1].x, 208.0f);
    EXPECT_EQ(enemy_shots[0].angle, 270);
    EXPECT_EQ(enemy_shots[1].angle, 270);
}

TEST_F(EnemyMotionTest, TwinWithOneFreeRecordLaunchesOnlyTheLeftBar) {
    for (Projectile& p : enemy_shots) p.active = true;
    enemy_shots[77].active = false;
    Enemy& e = ReadyToFire(FireTwin, 1, 200.0f, 100.0f);
    UpdateEnemy(e);
    EXPECT_EQ(enemy_shots[77].kind, BulletBar);
    EXPECT_EQ(enemy_shots[77].x, 192.0f);
    EXPECT_EQ(Plays(SlotHostileFire), 1);
}

TEST_F(EnemyMotionTest, FullShotPoolStillSoundsAndResetsTheTimer) {
    for (std::int32_t pattern : {FireAimed, FireRing, FireTwin}) {
        SetUp();
        for (Projectile& p : enemy_shots) p.active = true;
        Enemy& e = ReadyToFire(pattern, 1);
        // The sound and the timer reset do not wait for a shot to be launched, so a full pool does
        // not make the enemy try again in the next frame.
        UpdateEnemy(e);
        EXPECT_EQ(Plays(SlotHostileFire), 1) << "pattern " << pattern;
        EXPECT_EQ(e.fire_timer, 0);
    }
}

TEST_F(EnemyMotionTest, InactiveRecordIsLeftAlone) {
    Enemy& e = ReadyToFire(FireAimed, 1);
    e.active = false;
    // With the ship on top of the enemy and its timer due, an update that ignored the active mark
    // would show up as movement, a contact sound or a volley.
    player_state.x = e.x;
    player_state.y = e.y;
    // This has to be a copy, since e refers to the pool record that the update would change.
    const Enemy before = e;
    UpdateEnemy(e);
    EXPECT_EQ(e.y, before.y);
    EXPECT_EQ(e.fire_timer, before.fire_timer);
    EXPECT_TRUE(fake_kit::Calls().empty());
}

}  // namespace
}  // namespace enemies_test
