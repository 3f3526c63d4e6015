// Creating an enemy: the draws and their order, the drop roll, the per-kind values by level,
// and the drawing of the pool.
#include "game/enemies/enemy.h"

#include <cmath>

#include "game/game_images.h"
#include "tests/game/enemies/enemies_fixture.h"

namespace enemies_test {
namespace {

// Checks what SpawnEnemy writes into a pool record and what DrawEnemies shows of it. QueueRandom
// scripts the random values and RandomBounds lists the upper bound of each draw, so a test can pin
// both the order of the draws and the field each one reaches. The pool is global and keeps its
// contents between cases, so loops that need a fresh state call SetUp again. The drawing test
// fills records by hand and compares the recorded calls.
class EnemyTest : public EnemiesFixture {};

// Bounds are inclusive, as the 360 drawn from a bound of 360 shows. Values are handed out in queue
// order, so swapping two draws would put, say, 97 into the fire timer instead of 37.
TEST_F(EnemyTest, DrawsComeInTheOrderPatternTimerDropAndTheWeaversAngle) {
    fake_kit::QueueRandom({2, 37, 97, 360});
    enemy_pool[4].hit_flash = true;
    SpawnEnemy(enemy_pool[4], 112.0f, -32.0f, 1, EnemyWeaver);
    const Enemy& e = enemy_pool[4];
    EXPECT_EQ(RandomBounds(), (std::vector<int>{3, 50, 99, 360}));
    EXPECT_TRUE(e.active);
    EXPECT_EQ(e.x, 112.0f);
    EXPECT_EQ(e.y, -32.0f);
    EXPECT_EQ(e.fire_pattern, FireRing);
    EXPECT_EQ(e.fire_timer, 37);
    EXPECT_EQ(e.drop, 1);  // roll 98: life
    EXPECT_EQ(e.angle, 360);
    EXPECT_TRUE(e.hit_flash);  // left to the draw
}

TEST_F(EnemyTest, SpinnerAndDartDrawNoAngleAndStartUnturned) {
    for (std::int32_t kind : {EnemySpinner, EnemyDart}) {
        SetUp();
        // The stale 77 must be replaced by 0. If these kinds drew an angle, the queued 200 would
        // be used and a fourth bound recorded.
        enemy_pool[0].angle = 77;
        fake_kit::QueueRandom({3, 50, 0, 200});
        SpawnEnemy(enemy_pool[0], 0.0f, 0.0f, 1, kind);
        EXPECT_EQ(RandomBounds(), (std::vector<int>{3, 50, 99})) << "kind " << kind;
        EXPECT_EQ(enemy_pool[0].angle, 0);
        EXPECT_EQ(enemy_pool[0].fire_pattern, FireTwin);
        EXPECT_EQ(enemy_pool[0].drop, 0);
    }
}

TEST_F(EnemyTest, DropRollBoundaries) {
    struct Case {
        int roll;  // 1..100, drawn as roll - 1
        int drop;
    };
    // The cases are the two ends of each band, so out of 100 rolls 65 give 0, 15 give 5, 10 give
    // 4, 2 give 3, 5 give 2 and 3 give 1.
    const Case cases[] = {{1, 0},  {65, 0}, {66, 5}, {80, 5}, {81, 4}, {90, 4},
                          {91, 3}, {92, 3}, {93, 2}, {97, 2}, {98, 1}, {100, 1}};
    for (const Case& c : cases) {
        SetUp();
        fake_kit::QueueRandom({0, 0, c.roll - 1});
        SpawnEnemy(enemy_pool[0], 0.0f, 0.0f, 1, EnemySpinner);
        EXPECT_EQ(enemy_pool[0].drop, c.drop) << "roll " << c.roll;
    }
}

TEST_F(EnemyTest, KindValuesByLevel) {
    struct Case {
        int level;
        std::int32_t kind;
        float speed;
        int hp, contact, score, interval, width, height;
    };
    // The rows fit speeds of 3 + level / 50, 4 + level / 30 and 2 + level / 40 for spinner, dart
    // and weaver, with the other values in whole numbers. A dart's contact damage is 5 + level * 2
    // / 3, multiplied first: 100 / 3 = 33 gives 38 at level 50, where 2 * (50 / 3) would give 37.
    // The interval is 100 - level / 2, and a weaver's hp is level / 2, hence 0 at level 1.
    const Case cases[] = {
        {1, EnemySpinner, 3.02f, 1, 1, 2, 100, 25, 25},
        {1, EnemyDart, 4.0333333f, 3, 5, 3, 100, 30, 10},
        {1, EnemyWeaver, 2.025f, 0, 3, 4, 100, 20, 20},
        {10, EnemySpinner, 3.2f, 4, 4, 20, 95, 25, 25},
        {10, EnemyDart, 4.3333333f, 5, 11, 30, 95, 30, 10},
        {10, EnemyWeaver, 2.25f, 5, 6, 40, 95, 20, 20},
        {50, EnemySpinner, 4.0f, 17, 17, 100, 75, 25, 25},
        {50, EnemyDart, 5.6666667f, 15, 38, 150, 75, 30, 10},
        {50, EnemyWeaver, 3.25f, 25, 19, 200, 75, 20, 20},
        {99, EnemySpinner, 4.98f, 34, 34, 198, 51, 25, 25},
        {99, EnemyDart, 7.3f, 27, 71, 297, 51, 30, 10},
        {99, EnemyWeaver, 4.475f, 49, 36, 396, 51, 20, 20},
    };
    for (const Case& c : cases) {
        SetUp();
        SpawnEnemy(enemy_pool[0], 0.0f, 0.0f, c.level, c.kind);
        const Enemy& e = enemy_pool[0];
        const std::string where = "level " + std::to_string(c.level) + " kind " + std::to_string(c.kind);
        EXPECT_FLOAT_EQ(e.speed, c.speed) << where;
        EXPECT_EQ(e.hp, c.hp) << where;
        EXPECT_EQ(e.contact_damage, c.contact) << where;
        EXPECT_EQ(e.score_value, c.score) << where;
        EXPECT_EQ(e.fire_interval, c.interval) << where;
        EXPECT_EQ(e.width, c.width) << where;
        EXPECT_EQ(e.height, c.height) << where;
    }
}

// The speed is worked out in float from the float level; at these levels the double quotient
// rounded to float at the end lands one step away.
TEST_F(EnemyTest, SpeedIsWorkedOutInSinglePrecision) {
    struct Case {
        int level;
        std::int32_t kind;
        float speed;
    };
    const Case cases[] = {{18, EnemySpinner, 3.36000013f},  // in double: 3.35999990
                          {32, EnemySpinner, 3.63999987f},  // in double: 3.64000010
                          {22, EnemyDart, 4.73333359f},     // in double: 4.73333311
                          {70, EnemyDart, 6.33333302f}};    // in double: 6.33333349
    for (const Case& c : cases) {
        SpawnEnemy(enemy_pool[0], 0.0f, 0.0f, c.level, c.kind);
        EXPECT_EQ(enemy_pool[0].speed, c.speed) << "level " << c.level << " kind " << c.kind;
    }
}

// The whole pixels of the speed decide the descent, so the float value at the thresholds matters.
TEST_F(EnemyTest, SpeedCrossesWholePixelsAtTheRightLevels) {
    struct Case {
        int level;
        std::int32_t kind;
        int whole;
    };
    // The cases straddle the thresholds: a spinner has 3.98 at level 49 and moves as 3, but
    // exactly 4.0 at level 50. A quotient rounded to just below a whole number would cost a full
    // pixel.
    const Case cases[] = {{49, EnemySpinner, 3}, {50, EnemySpinner, 4}, {29, EnemyDart, 4},
                          {30, EnemyDart, 5},    {59, EnemyDart, 5},    {60, EnemyDart, 6},
                          {90, EnemyDart, 7},    {39, EnemyWeaver, 2},  {40, EnemyWeaver, 3},
                          {79, EnemyWeaver, 3},  {80, EnemyWeaver, 4}};
    for (const Case& c : cases) {
        SpawnEnemy(enemy_pool[0], 0.0f, 0.0f, c.level, c.kind);
        EXPECT_EQ(static_cast<int>(enemy_pool[0].speed), c.whole) << "level " << c.level << " kind " << c.kind;
    }
}

TEST_F(EnemyTest, FirstFreeEnemyIsTheLowestInactiveRecord) {
    EXPECT_EQ(FirstFreeEnemy(), &enemy_pool[0]);
    for (int i = 0; i < 10; ++i) enemy_pool[i].active = true;
    enemy_pool[6].active = false;
    EXPECT_EQ(FirstFreeEnemy(), &enemy_pool[6]);
    for (Enemy& e : enemy_pool) e.active = true;
    EXPECT_EQ(FirstFreeEnemy(), nullptr);
}

TEST_F(EnemyTest, DrawShowsActiveEnemiesTurnedAndTheFlashOfDestroyedOnes) {
    for (int cell = 0; cell < kUnitCells; ++cell) {
        game_images.unit_images[cell] = 10 + cell;
        game_images.unit_vanish_images[cell] = 30 + cell;
    }
    Enemy& alive = enemy_pool[2];
    alive = Enemy{};
    alive.active = true;
    alive.kind = EnemyWeaver;
    alive.x = 100.9f;
    alive.y = -3.7f;
    alive.angle = 90;
    alive.hit_flash = true;
    Enemy& destroyed = enemy_pool[5];
    destroyed = Enemy{};
    destroyed.kind = EnemyDart;
    destroyed.x = 50.0f;
    destroyed.y = 60.0f;
    destroyed.hit_flash = true;
    DrawEnemies();
    const auto calls = fake_kit::CallsNamed("DrawImageRotated");
    ASSERT_EQ(calls.size(), 3u);
    // The recorded angle is compared exactly, so this must be the same shortened pi as in the
    // drawing code.
    const double quarter = 90.0 / 180.0 * 3.14159265358979;
    // Positions are truncated toward zero, so -3.7 becomes -3, and the kind picks the image cell.
    // A living enemy gets its picture with the flash over it; the destroyed one gets only the
    // flash.
    EXPECT_EQ(calls[0].args, (std::vector<double>{100, -3, 1.0, quarter, 13, 1, 0}));
    EXPECT_EQ(calls[1].args, (std::vector<double>{100, -3, 1.0, quarter, 33, 1, 0}));
    EXPECT_EQ(calls[2].args, (std::vector<double>{50, 60, 1.0, 0.0, 32, 1, 0}));
    EXPECT_FALSE(alive.hit_flash);
    EXPECT_FALSE(destroyed.hit_flash);
    fake_kit::ClearCalls();
    DrawEnemies();
    EXPECT_EQ(fake_kit::CallsNamed("DrawImageRotated").size(), 1u);  // each flash shows once
}

}  // namespace
}  // namespace enemies_test
