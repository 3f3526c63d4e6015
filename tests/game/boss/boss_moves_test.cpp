// The boss's movement: the entry descent, travels to the lines, timed steps, speed caps,
// row ends and the player-relative headings.
#include <gtest/gtest.h>

#include <vector>

#include "game/boss/boss.h"
#include "game/boss/boss_moves.h"
#include "game/player/player.h"
#include "tests/game/boss/boss_fixture.h"

namespace {

using boss_test::BossFixture;

// These tests drive the boss either through UpdateBoss, which also attacks and tests contact, or
// through StepBossMovement, which is handed the ship's x and only moves the boss.
class BossMovesTest : public BossFixture {};

// The way from y -64 to 64 is 128 pixels. The first ten frames cover 0.3 * 55 = 16.5, and 37 more
// at 3.0 reach 127.5, half a pixel short, so the 48th frame ends the step.
TEST_F(BossMovesTest, TheEntryDescentBringsTheBossDownToItsLineIn48Frames) {
    game_progress.level = 9;
    StartBoss();
    int frames = 0;
    float last_y = boss_state.y;
    // The frame limit turns a boss that never arrives into a failed count instead of a test that
    // hangs.
    while (boss_state.step == 0 && frames < 1000) {
        UpdateBoss();
        ++frames;
        // The arriving frame is left out, because it has already reset the speed for the next
        // step.
        if (boss_state.step == 0) {
            EXPECT_GT(boss_state.y, last_y);
            EXPECT_LE(boss_state.speed, 3.0f);
        }
        last_y = boss_state.y;
    }
    // 0.3 more per frame up to 3.0 from the 11th frame: 128 pixels are passed in the 48th.
    EXPECT_EQ(frames, 48);
    // The last frame would overshoot to 66.5, so an exact 64 shows that the boss is put back on
    // its line.
    EXPECT_EQ(boss_state.y, 64.0f);
    EXPECT_EQ(boss_state.x, 240.0f);
    EXPECT_EQ(boss_state.heading, 270);
    EXPECT_EQ(boss_state.step, 1);
    EXPECT_EQ(boss_state.speed, 0.0f);
    // The timer of the next step is loaded on arrival, although the travel that follows ends by
    // position and not by time.
    EXPECT_EQ(boss_state.step_timer, 500);
}

// One travel from (x, y), entered at rest. Only the axis of the travel may change, so the other
// end coordinate repeats its start value.
struct TravelCase {
    std::int32_t level;
    std::int32_t step;
    float x;
    float y;
    int frames;  // frames until the step ends
    float end_x;
    float end_y;
};

class BossTravelTest : public BossFixture, public ::testing::WithParamInterface<TravelCase> {};

// The step ends in the frame that reaches or passes the line. From x 90 to 80 the boss has covered
// 8.4 after seven frames and 10.8 after eight, so it takes eight and is set to exactly 80.
TEST_P(BossTravelTest, ATravelEndsOnItsLineAndTheNextStepStartsFromRest) {
    const TravelCase& c = GetParam();
    PlaceBoss(c.level, c.x, c.y, c.step);
    int frames = 0;
    while (boss_state.step == c.step && frames < 1000) {
        StepBossMovement(240);
        ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(boss_state.x, c.end_x);
    EXPECT_EQ(boss_state.y, c.end_y);
    // This holds even for the last entry of a row, such as step 2 of kind 0: StepBossMovement
    // leaves the index on the terminator, and going back to entry 1 is left to UpdateBoss.
    EXPECT_EQ(boss_state.step, c.step + 1);
    EXPECT_EQ(boss_state.speed, 0.0f);
    EXPECT_EQ(boss_state.step_timer, boss_state.step_duration);
}

// Distances covered: 0.3, 0.9, 1.8, 3.0, 4.5, 6.3, 8.4, 10.8 after 1..8 frames.
INSTANTIATE_TEST_SUITE_P(Lines, BossTravelTest,
                         ::testing::Values(
                             //         level step x       y       frames end_x   end_y
                             TravelCase{9,    0,   240.0f, 60.0f,  5,     240.0f, 64.0f},   // Enter
                             TravelCase{9,    1,   90.0f,  64.0f,  8,     80.0f,  64.0f},   // ToLeft
                             TravelCase{9,    2,   390.0f, 64.0f,  8,     400.0f, 64.0f},   // ToRight
                             TravelCase{19,   2,   240.0f, 440.0f, 7,     240.0f, 448.0f},  // Dive
                             TravelCase{19,   3,   240.0f, 70.0f,  6,     240.0f, 64.0f},   // Rise
                             TravelCase{9,    1,   80.0f,  64.0f,  1,     80.0f,  64.0f},   // at 80
                             TravelCase{79,   1,   400.0f, 64.0f,  1,     400.0f, 64.0f})); // at 400

struct TimedCase {
    std::int32_t level;
    std::int32_t step;
    int frames;
};

class BossTimedStepTest : public BossFixture, public ::testing::WithParamInterface<TimedCase> {};

// The timer counts down from the duration, and the step ends in the call that finds it at zero. A
// duration of 60 thus gives 60 counting frames and one more, 61.
TEST_P(BossTimedStepTest, ATimedStepLastsItsDurationAndOneFrame) {
    const TimedCase& c = GetParam();
    PlaceBoss(c.level, 240.0f, 64.0f, c.step);
    int frames = 0;
    // The limit must stay above the longest case, 1001 frames, or a correct step would be cut off.
    while (boss_state.step == c.step && frames < 5000) {
        StepBossMovement(100);
        ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(boss_state.step_timer, boss_state.step_duration);
    EXPECT_EQ(boss_state.speed, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BossTimedStepTest,
                         ::testing::Values(TimedCase{29, 1, 1001},   // AvoidPlayer
                                           TimedCase{29, 2, 1001},   // ChasePlayer
                                           TimedCase{39, 3, 61},
                                           TimedCase{59, 3, 51},
                                           TimedCase{69, 1, 501},
                                           TimedCase{89, 5, 31},     // AvoidPlayer
                                           TimedCase{89, 6, 31},
                                           TimedCase{99, 7, 61}));

// The row is written out by move name, so a changed entry in BossMoveTable fails here even if the
// boss still moves smoothly.
struct RowCase {
    std::int32_t level;
    std::vector<std::int32_t> row;  // the entries up to the terminator
};

class BossRowTest : public BossFixture, public ::testing::WithParamInterface<RowCase> {};

// The whole fight from arrival: the steps come in the order of the kind's row, each travel
// ends on its own line, and after the last entry the row starts again behind the descent.
TEST_P(BossRowTest, TheBossWalksItsRowTwiceWithTheDescentOnlyOnce) {
    const RowCase& c = GetParam();
    game_progress.level = c.level;
    player_state.x = 200.0f;
    StartBoss();
    // The expected walk is the row followed by the row without its first entry. For kind 0 that is
    // Enter, ToLeft, ToRight, ToLeft, ToRight.
    std::vector<std::int32_t> want = c.row;
    want.insert(want.end(), c.row.begin() + 1, c.row.end());

    std::vector<std::int32_t> walked = {BossMoveTable[boss_state.kind][boss_state.step]};
    for (int frame = 0; frame < 20000 && walked.size() < want.size(); ++frame) {
        UpdateBoss();
        // Every frame of a step gains speed; only its last one ends at rest.
        if (boss_state.speed != 0.0f) continue;
        // The last name in the list is the step that has just ended, since the index already
        // points to its successor. Its finishing line can therefore be checked before the next
        // name is added.
        const std::int32_t ended = walked.back();
        if (ended == Enter || ended == Rise) {
            EXPECT_EQ(boss_state.y, 64.0f) << walked.size();
        }
        if (ended == Dive) {
            EXPECT_EQ(boss_state.y, 448.0f) << walked.size();
        }
        if (ended == ToLeft) {
            EXPECT_EQ(boss_state.x, 80.0f) << walked.size();
        }
        if (ended == ToRight) {
            EXPECT_EQ(boss_state.x, 400.0f) << walked.size();
        }
        // UpdateBoss has already wrapped the index by now, so this reads the next real move and
        // not the terminator.
        walked.push_back(BossMoveTable[boss_state.kind][boss_state.step]);
    }
    EXPECT_EQ(walked, want);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BossRowTest,
    ::testing::Values(
        RowCase{9, {Enter, ToLeft, ToRight}},
        RowCase{19, {Enter, ToLeft, Dive, Rise, ToRight, Dive, Rise}},
        RowCase{29, {Enter, AvoidPlayer, ChasePlayer}},
        RowCase{39, {Enter, ToLeft, ToRight, ChasePlayer, Dive, Rise}},
        RowCase{49, {Enter, ToLeft, ToRight}},
        RowCase{59, {Enter, Dive, Rise, ChasePlayer}},
        RowCase{69, {Enter, ChasePlayer}},
        RowCase{79, {Enter, ToRight, ToLeft}},
        RowCase{89, {Enter, ToLeft, Dive, ToRight, Rise, AvoidPlayer, ChasePlayer, Dive, Rise}},
        RowCase{99, {Enter, ToLeft, ToRight, ChasePlayer, Dive, ToRight, ToLeft, ChasePlayer, Rise}}));

// Kind 6 has only Enter and ChasePlayer, so the end of the chase leads back to the same index. The
// forced timer of 0 and speed of 5.0 make it visible that the step really began anew.
TEST_F(BossMovesTest, AKindSixBossChasesForeverWithAFreshTimerEachTime) {
    PlaceBoss(69, 240.0f, 64.0f, 1);
    boss_state.step_timer = 0;
    boss_state.speed = 5.0f;
    UpdateBoss();
    EXPECT_EQ(boss_state.step, 1);  // never back to the entry descent
    EXPECT_EQ(boss_state.step_timer, 500);
    EXPECT_EQ(boss_state.speed, 0.0f);
}

// The five pixels to x 400 are passed in the sixth frame, 6.3 after 4.5, so ten updates are
// enough.
TEST_F(BossMovesTest, AFinishedRowStartsAgainAtItsSecondEntry) {
    PlaceBoss(9, 395.0f, 64.0f, 2);  // ToRight, the last entry of kind 0
    for (int i = 0; i < 10 && boss_state.step == 2; ++i) UpdateBoss();
    EXPECT_EQ(boss_state.step, 1);
    EXPECT_EQ(boss_state.x, 400.0f);
}

// The start positions lie far enough from the line that the step cannot end within the 40 frames
// of the test.
struct CapCase {
    std::int32_t level;
    std::int32_t step;
    float x;
    float y;
    std::int32_t hp;
    float cap;
};

class BossSpeedCapTest : public BossFixture, public ::testing::WithParamInterface<CapCase> {};

// The cap is the kind's own maximum, half as much again for hit points below a quarter, and double
// for a dive at any hit points. Kind 1 gives 4.0, 6.0 and 8.0.
TEST_P(BossSpeedCapTest, TheSpeedStopsAtTheCapOfTheStepAndTheHitPoints) {
    const CapCase& c = GetParam();
    PlaceBoss(c.level, c.x, c.y, c.step);
    boss_state.hp = c.hp;
    float top = 0.0f;
    // The highest cap, 8.0, needs 27 frames at 0.3 each, so 40 frames reach every cap and stay on
    // it for a while.
    for (int i = 0; i < 40; ++i) {
        StepBossMovement(240);
        if (boss_state.speed > top) top = boss_state.speed;
    }
    // If the step had ended, the speed would have been reset and the comparisons below would mean
    // nothing.
    ASSERT_EQ(boss_state.step, c.step);  // still under way
    EXPECT_EQ(top, c.cap);
    EXPECT_EQ(boss_state.speed, c.cap);
}

INSTANTIATE_TEST_SUITE_P(Caps, BossSpeedCapTest,
                         ::testing::Values(
                             //      level step x       y        hp    cap
                             CapCase{9,    1,   400.0f, 64.0f,   3000, 3.0f},
                             CapCase{9,    1,   400.0f, 64.0f,   750,  3.0f},  // a quarter exactly
                             CapCase{9,    1,   400.0f, 64.0f,   749,  4.5f},
                             CapCase{19,   1,   400.0f, 64.0f,   825,  4.0f},
                             CapCase{19,   1,   400.0f, 64.0f,   824,  6.0f},
                             CapCase{19,   3,   240.0f, 2000.0f, 824,  6.0f},  // Rise
                             CapCase{19,   2,   240.0f, -2000.0f, 3300, 8.0f}, // Dive
                             CapCase{19,   2,   240.0f, -2000.0f, 100,  8.0f}));

struct HeadingCase {
    std::int32_t level;
    std::int32_t step;
    float boss_x;
    float player_x;
    std::int32_t heading;
};

class BossHeadingTest : public BossFixture, public ::testing::WithParamInterface<HeadingCase> {};

// Avoiding looks only at the screen half the ship is in: from x 240 up the boss goes left, below
// that right. Chasing compares the boss's untruncated x with the ship's truncated one, and equal
// values send it right.
TEST_P(BossHeadingTest, PlayerRelativeStepsGoByTheShipsTruncatedX) {
    const HeadingCase& c = GetParam();
    PlaceBoss(c.level, c.boss_x, 64.0f, c.step);
    player_state.x = c.player_x;
    // The ship's x has to come from player_state here, so the test goes through UpdateBoss and not
    // StepBossMovement.
    UpdateBoss();
    EXPECT_EQ(boss_state.heading, c.heading);
    // Heading 0 is to the left and 180 to the right. Checking the position as well ties the number
    // to the real movement.
    if (c.heading == 0) {
        EXPECT_LT(boss_state.x, c.boss_x);
    } else {
        EXPECT_GT(boss_state.x, c.boss_x);
    }
}

INSTANTIATE_TEST_SUITE_P(Ship, BossHeadingTest,
                         ::testing::Values(
                             //          level step boss_x  ship_x  heading
                             HeadingCase{29,   1,   240.0f, 240.0f, 0},    // avoid: ship right
                             HeadingCase{29,   1,   240.0f, 239.9f, 180},  // 239 is the left half
                             HeadingCase{29,   1,   240.0f, 400.0f, 0},
                             HeadingCase{69,   1,   240.0f, 240.0f, 180},  // chase: straight above
                             HeadingCase{69,   1,   240.5f, 240.9f, 0},    // 240.5 is right of 240
                             HeadingCase{69,   1,   240.0f, 241.0f, 180},
                             HeadingCase{69,   1,   300.0f, 100.0f, 0}));

// The heading is chosen anew while the step runs, so the boss passes the ship, turns and passes it
// again. The 200 frames stay within the step's 500, so no step change resets the speed meanwhile.
TEST_F(BossMovesTest, AChasingBossSwingsAroundTheShip) {
    PlaceBoss(69, 300.0f, 64.0f, 1);
    player_state.x = 200.0f;
    bool crossed = false;
    for (int i = 0; i < 200; ++i) {
        UpdateBoss();
        if (boss_state.x <= 200.0f) crossed = true;
        EXPECT_GE(boss_state.x, 80.0f);
        EXPECT_LE(boss_state.x, 400.0f);
    }
    EXPECT_TRUE(crossed);
    EXPECT_NEAR(boss_state.x, 200.0f, 40.0f);
}

}  // namespace
