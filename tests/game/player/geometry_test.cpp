// The shared geometry: box overlap on touching and odd sizes, aiming, moving along a heading
// and the nearest-target search.
#include <gtest/gtest.h>

#include "game/boss/boss.h"
#include "game/enemies/enemy.h"
#include "game/player/geometry.h"
#include "tests/game/game_records.h"

namespace {

class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameRecords(); }

    static void PlaceEnemy(int index, float x, float y) {
        enemy_pool[index].active = true;
        enemy_pool[index].x = x;
        enemy_pool[index].y = y;
    }
};

struct OverlapCase {
    std::int32_t x1, y1, w1, h1, x2, y2, w2, h2;
    bool overlap;
};

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTest, BoxesTouchingOnAPixelOverlap) {
    const OverlapCase c = GetParam();
    EXPECT_EQ(BoxesOverlap(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.overlap);
    EXPECT_EQ(BoxesOverlap(c.x2, c.y2, c.w2, c.h2, c.x1, c.y1, c.w1, c.h1), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlapTest,
                         ::testing::Values(OverlapCase{0, 0, 10, 10, 10, 0, 10, 10, true},
                                           OverlapCase{0, 0, 10, 10, 11, 0, 10, 10, false},
                                           OverlapCase{0, 0, 10, 10, 0, 10, 10, 10, true},
                                           OverlapCase{0, 0, 10, 10, 0, -11, 10, 10, false},
                                           OverlapCase{0, 0, 5, 5, 4, 0, 5, 5, true},
                                           OverlapCase{0, 0, 5, 5, 5, 0, 5, 5, false},
                                           OverlapCase{0, 0, 5, 5, 0, 5, 5, 5, false},
                                           OverlapCase{0, 0, 1, 1, 0, 0, 1, 1, true},
                                           OverlapCase{0, 0, 1, 1, 1, 0, 1, 1, false},
                                           OverlapCase{100, 100, 156, 50, 178, 125, 0, 0, true},
                                           OverlapCase{100, 100, 156, 50, 100, 126, 0, 0, false},
                                           OverlapCase{-3, 7, 10, 2, 20, 7, 40, 2, true}));

struct AimCase {
    float x, y, tx, ty;
    std::int32_t angle;
};

class AimTest : public ::testing::TestWithParam<AimCase> {};

TEST_P(AimTest, HeadsTowardTheTruncatedTarget) {
    const AimCase c = GetParam();
    const std::int32_t angle = AimAngle(c.x, c.y, c.tx, c.ty);
    EXPECT_EQ(angle, c.angle);
    // Moving along the angle brings the mover nearer (unless it is already there).
    if (c.x == c.tx && c.y == c.ty) return;
    float x = c.x;
    float y = c.y;
    MoveAlongHeading(x, y, angle, 1.0f);
    const float before = (c.x - c.tx) * (c.x - c.tx) + (c.y - c.ty) * (c.y - c.ty);
    const float after = (x - c.tx) * (x - c.tx) + (y - c.ty) * (y - c.ty);
    EXPECT_LT(after, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, AimTest,
                         ::testing::Values(AimCase{100, 100, 100, 200, -90},  // below
                                           AimCase{100, 100, 100, 0, 90},     // above
                                           AimCase{100, 100, 200, 100, 180},  // right
                                           AimCase{100, 100, 0, 100, 0},      // left
                                           AimCase{100, 100, 100, 100, 0},    // on it
                                           // the target counts as (100, 50), not (100.9, 50.9)
                                           AimCase{100, 60, 100.9f, 50.9f, 90},
                                           // the mover keeps its fractions; degrees truncate
                                           AimCase{100.5f, 100, 0, 0, 44},
                                           AimCase{0, 0, 100, 100, -135}));

TEST(MoveAlongHeadingTest, MovesAgainstCosineAndSineAndBackwardsForANegativeSpeed) {
    float x = 100.0f;
    float y = 100.0f;
    MoveAlongHeading(x, y, 0, 5.0f);
    EXPECT_EQ(x, 95.0f);
    EXPECT_EQ(y, 100.0f);
    MoveAlongHeading(x, y, 270, 5.0f);
    EXPECT_EQ(y, 105.0f);
    EXPECT_NEAR(x, 95.0f, 1e-4f);
    MoveAlongHeading(x, y, 270, -5.0f);
    EXPECT_EQ(y, 100.0f);
    MoveAlongHeading(x, y, 180, 2.5f);
    EXPECT_NEAR(x, 97.5f, 1e-4f);
}

TEST(MoveAlongHeadingTest, RoundsEachStepToFloatBeforeSubtracting) {
    // A sine taken in float, or a subtraction made in double, lands one float step off in y.
    float x = 100.0f;
    float y = 100.0f;
    MoveAlongHeading(x, y, 33, 20.0f);
    EXPECT_EQ(x, 83.22659301757812f);
    EXPECT_EQ(y, 89.10722351074219f);
}

TEST_F(GeometryTest, NothingInPlayGivesNoTarget) { EXPECT_EQ(NearestTarget(240, 240), -1); }

TEST_F(GeometryTest, TheBossIsChosenOnlyWhenNoEnemyIsInRangeHoweverFar) {
    boss_state.active = true;
    boss_state.x = 5000.0f;
    boss_state.y = 5000.0f;
    EXPECT_EQ(NearestTarget(240, 240), 51);
    PlaceEnemy(9, 240.0f, 1239.0f);  // 999 away, much farther than the boss could be
    boss_state.x = 240.0f;
    boss_state.y = 240.0f;
    EXPECT_EQ(NearestTarget(240, 240), 9);
}

TEST_F(GeometryTest, AnEnemyExactly1000PixelsAwayIsOutOfRange) {
    PlaceEnemy(0, 1240.0f, 240.0f);
    EXPECT_EQ(NearestTarget(240, 240), -1);
    PlaceEnemy(1, 240.0f, -759.0f);
    EXPECT_EQ(NearestTarget(240, 240), 1);
}

TEST_F(GeometryTest, TiesGoToTheLowerIndexAndTheNearestWins) {
    PlaceEnemy(4, 200.0f, 240.0f);
    PlaceEnemy(2, 280.0f, 240.0f);
    PlaceEnemy(1, 240.0f, 100.0f);
    EXPECT_EQ(NearestTarget(240, 240), 2);
    PlaceEnemy(30, 240.0f, 210.0f);
    EXPECT_EQ(NearestTarget(240, 240), 30);
    enemy_pool[30].active = false;
    EXPECT_EQ(NearestTarget(240, 240), 2);
}

TEST_F(GeometryTest, EnemyPositionsAreTruncatedBeforeMeasuring) {
    PlaceEnemy(0, 250.9f, 240.0f);  // counts as 10 away, not 10.9
    PlaceEnemy(1, 229.5f, 240.0f);  // 10.5 away
    EXPECT_EQ(NearestTarget(240.0f, 240.0f), 0);
}

}  // namespace
