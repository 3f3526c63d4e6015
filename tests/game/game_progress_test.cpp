// The shared score rule and the banner start.
#include <gtest/gtest.h>

#include "game/game_progress.h"
#include "tests/game/game_records.h"

namespace {

class GameProgressTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameRecords(); }
};

struct ScoreCase {
    std::int32_t score;
    std::int32_t high_score;
    std::int32_t points;
    std::int32_t expected_score;
    std::int32_t expected_high;
};

TEST_F(GameProgressTest, AddScoreCapsAndRaisesTheBestScore) {
    const ScoreCase cases[] = {
        {0, 0, 7, 7, 7},
        {10, 500, 5, 15, 500},                      // below the best: the best stays
        {500, 500, 1, 501, 501},                    // passing it
        {99999989, 0, 100, 99999999, 99999999},     // the cap, and the best follows it
        {99999999, 99999999, 96250, 99999999, 99999999},
        {99999998, 0, 1, 99999999, 99999999},       // reaching the cap exactly
        // Unsigned comparisons: a negative best counts as above every score ...
        {10, -1, 1000, 1010, -1},
        // ... and a sum below zero counts as above the cap.
        {0, 0, -1, 99999999, 99999999},
    };
    for (const ScoreCase& c : cases) {
        game_progress.score = c.score;
        game_progress.high_score = c.high_score;
        AddScore(c.points);
        EXPECT_EQ(game_progress.score, c.expected_score) << c.score << " + " << c.points;
        EXPECT_EQ(game_progress.high_score, c.expected_high) << c.score << " + " << c.points;
    }
}

TEST_F(GameProgressTest, StartBannerSendsTheBannerInFromTheLeftAgain) {
    game_progress.banner_x = 0;
    game_progress.banner_hold = 12;
    game_progress.banner_speed = 30;
    game_progress.banner_alpha = 255;
    game_progress.banner_state = BannerHold;
    game_progress.banner_kind = BannerGameStart;
    StartBanner(BannerWarning);
    EXPECT_EQ(game_progress.banner_x, -640);
    EXPECT_EQ(game_progress.banner_hold, 0);
    EXPECT_EQ(game_progress.banner_speed, 0);
    EXPECT_EQ(game_progress.banner_alpha, 0);
    EXPECT_EQ(game_progress.banner_state, BannerEnter);
    EXPECT_EQ(game_progress.banner_kind, BannerWarning);
}

}  // namespace
