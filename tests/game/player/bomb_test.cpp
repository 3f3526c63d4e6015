// The bomb: arming from the ship's step, the growing disc, its strikes on enemies, the boss
// and hostile bullets, and its drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/boss/boss.h"
#include "game/enemies/enemy.h"
#include "game/game_images.h"
#include "game/player/bomb.h"
#include "game/player/geometry.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "game/sound_slots.h"
#include "shell/keyboard.h"
#include "tests/game/boss/boss_fixture.h"

namespace {

using boss_test::BossFixture;

// Sets a bomb off at the ship, then steps it by hand and reads the global records it changes:
// bomb_state, player_state, the enemy and bullet pools and boss_state. A press reaches ArmBomb
// through the keyboard snapshots, so PressC has to come first; after that one UpdateBomb call is
// one frame of growth and strikes. The strike tests step nothing else, so placed targets stay put
// and the frame of a strike follows from the radius alone. Sounds and pictures are read from the
// fake kit's call log, cleared just before the part that is counted.
class BombTest : public BossFixture {
protected:
    void SetUp() override {
        BossFixture::SetUp();
        player_state.x = 240.7f;
        player_state.y = 300.2f;
        player_state.bombs = 2;
        // A long idle first, so the next press counts as fresh.
        for (int i = 0; i < 30; ++i) UpdateKeyboard();
    }

    // A keyboard snapshot with C just pressed (released in the snapshot before).
    static void PressC() {
        // The snapshot with C up must come first: if C were still down from an earlier press, the
        // second snapshot would show a held key and the bomb would not arm.
        fake_kit::ReleaseAllKeys();
        UpdateKeyboard();
        fake_kit::SetKey(KeyBomb, true);
        UpdateKeyboard();
    }

    static void ArmAtShip() {
        PressC();
        ArmBomb();
    }

    // Returns the pool's own record, so a caller can go on to change the bullet in place.
    static Projectile& PlaceBullet(int index, float x, float y) {
        Projectile& shot = enemy_shots[index];
        LaunchProjectile(shot, x, y, BulletSlow, 0, 270);
        return shot;
    }
};

// Both gains are 250 with a cap of 1000: 900 + 250 and 800 + 250 each stop at 1000. The ship's
// 240.7, 300.2 is truncated to the whole-pixel centre 240, 300.
TEST_F(BombTest, ArmingTakesABombAndRestoresLifeAndEnergyAtTheShipsCentre) {
    player_state.life = 900;
    player_state.energy = 800;
    bomb_state.diameter = 1332;  // left over from the last bomb
    bomb_state.growth = 72;
    fake_kit::ClearCalls();
    ArmAtShip();
    EXPECT_EQ(bomb_state.active, 1);
    EXPECT_EQ(bomb_state.center_x, 240);
    EXPECT_EQ(bomb_state.center_y, 300);
    EXPECT_EQ(bomb_state.diameter, 0);
    EXPECT_EQ(bomb_state.growth, 0);
    EXPECT_EQ(player_state.bombs, 1);
    EXPECT_EQ(player_state.life, 1000);
    EXPECT_EQ(player_state.energy, 1000);
    EXPECT_EQ(Plays(SlotBombLaunch), 1);
}

TEST_F(BombTest, ArmingAddsTwoFiftyBelowTheCap) {
    player_state.life = 300;
    player_state.energy = 0;
    ArmAtShip();
    EXPECT_EQ(player_state.life, 550);
    EXPECT_EQ(player_state.energy, 250);
}

TEST_F(BombTest, NoBombInStockOrAKeyHeldSinceBeforeDoesNothing) {
    player_state.bombs = 0;
    fake_kit::ClearCalls();
    ArmAtShip();
    EXPECT_EQ(bomb_state.active, 0);
    EXPECT_EQ(Plays(SlotBombLaunch), 0);

    // With a bomb in stock again, the held key is the only thing left that can stop the arming.
    player_state.bombs = 1;
    UpdateKeyboard();  // C still held: no fresh press
    ArmBomb();
    EXPECT_EQ(bomb_state.active, 0);
    EXPECT_EQ(player_state.bombs, 1);
}

// One bomb is still in stock and the second press is fresh, so it is the running bomb that blocks
// it. Five frames give a diameter of 5 * 6 = 30, which a restart would have set back to 0.
TEST_F(BombTest, ASecondPressWhileABombIsUnderWayIsIgnored) {
    ArmAtShip();
    for (int i = 0; i < 5; ++i) UpdateBomb();
    player_state.x = 100.0f;
    player_state.life = 500;
    fake_kit::ClearCalls();
    ArmAtShip();
    EXPECT_EQ(player_state.bombs, 1);
    EXPECT_EQ(player_state.life, 500);
    EXPECT_EQ(bomb_state.diameter, 30);
    EXPECT_EQ(bomb_state.center_x, 240);  // the disc stays where it was set off
    EXPECT_EQ(Plays(SlotBombLaunch), 0);
}

TEST_F(BombTest, TheShipsStepSetsTheBombOffWithC) {
    InitPlayer();
    player_state.bombs = 1;
    PressC();
    UpdatePlayer();
    EXPECT_EQ(bomb_state.active, 1);
    EXPECT_EQ(player_state.bombs, 0);
}

// In frame k the diameter grows by 2k, so it is k * (k + 1): 2, 6, 12 and so on up to 36 * 37 =
// 1332. Frame 36 still grows and strikes but ends with the bomb inactive, so DrawBomb shows 35
// discs. Running to 40 proves that nothing grows after the end.
TEST_F(BombTest, TheDiscGrowsByKTimesKPlusOneAndStrikes36TimesAndShows35) {
    game_images.bomb_effect_image = 9;
    ArmAtShip();
    fake_kit::ClearCalls();
    std::vector<std::int32_t> radii;
    int drawn_while_active = 0;
    for (int k = 1; k <= 40; ++k) {
        const std::int32_t before = bomb_state.diameter;
        UpdateBomb();
        // Compared with the diameter before the step and not with the active flag, because the
        // last growth happens in the frame that clears the flag.
        if (bomb_state.diameter != before) radii.push_back(bomb_state.diameter / 2);
        if (bomb_state.active) ++drawn_while_active;
        DrawBomb();
        if (k == 35) {
            EXPECT_EQ(bomb_state.active, 1);
        }
        if (k == 36) {
            EXPECT_EQ(bomb_state.active, 0);
        }
    }
    ASSERT_EQ(radii.size(), 36u);
    for (int k = 1; k <= 36; ++k) EXPECT_EQ(radii[k - 1], k * (k + 1) / 2) << "frame " << k;
    EXPECT_EQ(radii.back(), 666);
    EXPECT_EQ(drawn_while_active, 35);

    const auto pictures = fake_kit::CallsNamed("DrawImageRotated");
    ASSERT_EQ(pictures.size(), 35u);
    // The division has to stay in float: 0.02 worked out in double differs in its last bits and
    // would fail the exact comparison.
    const double first_scale = 2.0f / 100.0f;  // single precision, then widened
    EXPECT_EQ(pictures[0].args,
              (std::vector<double>{240, 300, first_scale, DegreesToRadians(2), 9, 1, 0}));
    EXPECT_EQ(pictures[34].args[2], static_cast<double>(1260.0f / 100.0f));
    const auto blends = fake_kit::CallsNamed("SetBlendMode");
    // Two calls per picture, one that sets the blend before it and one that puts it back after, so
    // 35 pictures make 70.
    ASSERT_EQ(blends.size(), 70u);
    EXPECT_EQ(blends[0].args, (std::vector<double>{1, 255}));
    EXPECT_EQ(blends[1].args, (std::vector<double>{0, 0}));
    EXPECT_EQ(blends[68].args, (std::vector<double>{1, 4}));  // 1260 across
}

// An offset from the disc's centre and the frame of the strike. The distance is cut to a whole
// number and a target exactly on the radius counts as inside: 10 away is struck at radius 10 in
// frame 4, while 11 has to wait for radius 15 in frame 5.
struct StrikeCase {
    float dx;
    float dy;
    int first_frame;  // 0: never
};

class BombStrikeTest : public BombTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(BombStrikeTest, ABulletVanishesInTheFirstFrameItsCentreIsWithinTheRadius) {
    const StrikeCase& c = GetParam();
    ArmAtShip();
    // A speed other than zero makes the later check that the strike cleared it mean something.
    PlaceBullet(3, 240.0f + c.dx, 300.0f + c.dy).speed = 4.0f;  // already under way
    fake_kit::ClearCalls();
    int erased_in = 0;
    for (int frame = 1; frame <= 36 && erased_in == 0; ++frame) {
        UpdateBomb();
        if (!enemy_shots[3].active) erased_in = frame;
    }
    EXPECT_EQ(erased_in, c.first_frame);
    EXPECT_EQ(Plays(SlotHit), c.first_frame > 0 ? 1 : 0);
    if (c.first_frame > 0) {
        const Projectile& shot = enemy_shots[3];
        EXPECT_EQ(shot.x, 0.0f);
        EXPECT_EQ(shot.y, 0.0f);
        EXPECT_EQ(shot.width, 0);
        EXPECT_EQ(shot.height, 0);
        EXPECT_EQ(shot.image, 0);
        EXPECT_EQ(shot.speed, 0.0f);
        EXPECT_EQ(shot.max_speed, 0.0f);
    }
}

// Radii 1, 3, 6, 10, 15, ..., 630, 666.
INSTANTIATE_TEST_SUITE_P(Distances, BombStrikeTest,
                         ::testing::Values(StrikeCase{0.0f, 0.0f, 1},
                                           StrikeCase{1.9f, 0.0f, 1},  // truncated to 1
                                           StrikeCase{0.0f, 2.0f, 2},
                                           StrikeCase{3.0f, -4.0f, 3},  // 5 away
                                           StrikeCase{10.0f, 0.0f, 4},
                                           StrikeCase{0.0f, -11.0f, 5},
                                           StrikeCase{631.0f, 0.0f, 36},
                                           StrikeCase{0.0f, 666.0f, 36},
                                           StrikeCase{667.0f, 0.0f, 0}));

// The enemy sits on the disc's centre, so it is inside from radius 1 on. Unlike a bullet it
// survives a strike and is struck again in the next frame, with a sound each time: 36 * 2 = 72 off
// 1000.
TEST_F(BombTest, AnEnemyInsideFromFirstToLastTakesTwoOnEachOfThe36Frames) {
    ArmAtShip();
    Enemy& enemy = enemy_pool[4];
    enemy.active = true;
    enemy.x = 240.0f;
    enemy.y = 300.0f;
    enemy.width = 32;
    enemy.height = 32;
    enemy.hp = 1000;
    fake_kit::ClearCalls();
    for (int i = 0; i < 40; ++i) UpdateBomb();
    EXPECT_EQ(enemy.hp, 1000 - 36 * 2);
    EXPECT_EQ(Plays(SlotHit), 36);
}

// The loss depends on the hp before the strike: at exactly 100 the boss still loses 15 and falls
// to 85, and from there it loses 1 a frame.
TEST_F(BombTest, TheBossLosesFifteenAFrameThenOneBelowAHundred) {
    PlaceBoss(9, 240.9f, 300.0f);
    boss_state.hp = 130;
    ArmAtShip();
    std::vector<std::int32_t> hp;
    for (int i = 0; i < 6; ++i) {
        UpdateBomb();
        hp.push_back(boss_state.hp);
    }
    EXPECT_EQ(hp, (std::vector<std::int32_t>{115, 100, 85, 84, 83, 82}));
}

TEST_F(BombTest, ABossOutsideTheDiscIsNotStruckAndOneDestroyedIsStruckNoMore) {
    // Radius 231 in frame 21 falls short of 236.
    PlaceBoss(9, 240.0f, 64.0f);  // 236 above the centre: inside from frame 22 (radius 253)
    boss_state.hp = 1;
    ArmAtShip();
    int destroyed_in = 0;
    // Runs on to the last frame after the boss is gone, so that hp staying at -1 shows the later
    // frames skip it.
    for (int frame = 1; frame <= 36; ++frame) {
        UpdateBomb();
        if (!boss_state.active && destroyed_in == 0) destroyed_in = frame;
    }
    EXPECT_EQ(destroyed_in, 23);  // 1, then 0, then -1
    EXPECT_EQ(boss_state.hp, -1);
}

TEST_F(BombTest, PlayerShotsAndTheShipAreLeftAlone) {
    ArmAtShip();
    Projectile& shot = player_shots[0];
    LaunchProjectile(shot, 240.0f, 300.0f, ShotStraight, 5, 90);
    // Read after arming, since arming itself adds life.
    const std::int32_t life = player_state.life;
    for (int i = 0; i < 36; ++i) UpdateBomb();
    EXPECT_TRUE(shot.active);
    EXPECT_EQ(player_state.life, life);
}

TEST_F(BombTest, AnIdleBombDoesAndDrawsNothing) {
    // A diameter left at 50 would cover the bullet, so only the cleared active flag keeps it
    // alive.
    bomb_state = BombState{240, 300, 50, 10, 0};
    PlaceBullet(0, 240.0f, 300.0f);
    fake_kit::ClearCalls();
    UpdateBomb();
    DrawBomb();
    EXPECT_TRUE(enemy_shots[0].active);
    EXPECT_EQ(bomb_state.diameter, 50);
    EXPECT_TRUE(fake_kit::Calls().empty());
}

}  // namespace
