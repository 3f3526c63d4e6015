// The shared geometry: box overlap on touching and odd sizes, aiming and moving along a heading.
#include <gtest/gtest.h>

#include "game/player/geometry.h"

namespace {

// Two boxes given by their centres and full sizes, with the expected answer.
struct OverlapCase {
    std::int32_t x1, y1, w1, h1, x2, y2, w2, h2;
    bool overlap;
};

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// The second call swaps the boxes, because the answer must not depend on which one comes first.
TEST_P(OverlapTest, BoxesTouchingOnAPixelOverlap) {
    const OverlapCase c = GetParam();
    EXPECT_EQ(BoxesOverlap(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.overlap);
    EXPECT_EQ(BoxesOverlap(c.x2, c.y2, c.w2, c.h2, c.x1, c.y1, c.w1, c.h1), c.overlap);
}

// Each size is halved in whole numbers before the halves are added, and a distance equal to the
// sum still overlaps. Two boxes of 10 reach 5 + 5 = 10; two of 5 reach 2 + 2 = 4, so 5 apart is a
// miss. A box of size 0 acts as a point, which can lie on the corner of the 156 by 50 box at (78,
// 25) from its centre.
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

// A mover at (x, y), its target at (tx, ty) and the expected heading in whole degrees.
struct AimCase {
    float x, y, tx, ty;
    std::int32_t angle;
};

class AimTest : public ::testing::TestWithParam<AimCase> {};

// AimAngle and MoveAlongHeading must share one convention, so the test feeds the angle of the
// first into the second and checks that one pixel of travel shortens the way.
TEST_P(AimTest, HeadsTowardTheTruncatedTarget) {
    const AimCase c = GetParam();
    const std::int32_t angle = AimAngle(c.x, c.y, c.tx, c.ty);
    EXPECT_EQ(angle, c.angle);
    // Moving along the angle brings the mover nearer (unless it is already there).
    if (c.x == c.tx && c.y == c.ty) return;
    // MoveAlongHeading changes its arguments in place, so it works on copies and the start stays
    // available for the comparison.
    float x = c.x;
    float y = c.y;
    MoveAlongHeading(x, y, angle, 1.0f);
    // Squared distances are enough to tell nearer from farther.
    const float before = (c.x - c.tx) * (c.x - c.tx) + (c.y - c.ty) * (c.y - c.ty);
    const float after = (x - c.tx) * (x - c.tx) + (y - c.ty) * (y - c.ty);
    EXPECT_LT(after, before);
}

// Heading 0 points left and 90 up, with y growing downwards. With the target cut to (100, 50), the
// mover at (100, 60) sees it straight above; with the fractions kept, the heading would be 95.
// From (100.5, 100) to the origin the angle is about 44.86, cut to 44.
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

// At 270 the sine is -1, so subtracting it adds 5 to y. The cosine of 270 is not exactly 0 in
// floating point, hence the tolerance on x.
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
    // The comparison is exact on purpose, since a tolerance would hide the single float step this
    // test is about.
    EXPECT_EQ(x, 83.22659301757812f);
    EXPECT_EQ(y, 89.10722351074219f);
}

}  // namespace
