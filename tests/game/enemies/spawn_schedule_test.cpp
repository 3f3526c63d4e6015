// The wave table, the wave timing by level and timer, and the placement of a wave's enemies.
#include "game/enemies/spawn_schedule.h"

#include <string>

#include "tests/game/enemies/enemies_fixture.h"

namespace enemies_test {
namespace {

class SpawnScheduleTest : public EnemiesFixture {};

std::string RowDigits(int row) {
    std::string digits;
    for (int c = 0; c < kScheduleColumns; ++c) digits += static_cast<char>('0' + SpawnSchedule[row][c]);
    return digits;
}

TEST_F(SpawnScheduleTest, TableRowsReadAsTheirFormations) {
    struct Case {
        int row;
        const char* digits;
    };
    const Case cases[] = {
        {0, "000000010000000"},  {3, "000000000000000"},  {9, "000012000210000"},
        {14, "300300010003003"}, {38, "011111111111110"}, {55, "331120000021133"},
        {70, "021000030000100"}, {89, "031010131010130"}, {90, "132033303330231"},
        {91, "132111111111231"}, {99, "132001333100231"},
    };
    for (const Case& c : cases) EXPECT_EQ(RowDigits(c.row), c.digits) << "row " << c.row;
}

// Whether a wave comes depends only on the truncated timer's remainder against level / 5.
TEST_F(SpawnScheduleTest, WaveComesWhenTheTimerRemainderMatchesLevelOverFive) {
    struct Case {
        int level;
        float timer;
        bool wave;
    };
    const Case cases[] = {
        {1, 0.0f, true},      // the first wave of a run
        {1, 100.0f, true},    {1, 700.0f, true},  {1, 101.0f, false}, {1, 99.9f, false},
        {1, -50.0f, false},   // the first 50 frames: negative remainders
        {1, -1.0f, false},    {5, -1.0f, false},  {9, -99.0f, false}, // the remainder keeps the sign
        {1, -0.5f, true},     // truncated toward zero, not down
        {4, 200.0f, true},  {4, 201.0f, false},
        {5, 1.0f, true},      {5, 101.0f, true},  {5, 100.0f, false}, {9, 701.0f, true},
        {9, 1.0f, true},      // the boss fight's first frame still sees the level-up's remainder
        {9, 0.0f, false},     // later boss frames hold the timer at 0
        {19, 1.0f, false},    {19, 0.0f, false},  {19, 3.0f, true},
        {99, 19.0f, true},    {99, 119.9f, true}, {99, 18.0f, false},
    };
    for (const Case& c : cases) {
        SetUp();
        game_progress.level = c.level;
        game_progress.level_timer = c.timer;
        fake_kit::QueueRandom({1});  // a formation with enemies in every block
        UpdateSpawnSchedule();
        const bool drew = !RandomBounds().empty();
        EXPECT_EQ(drew, c.wave) << "level " << c.level << " timer " << c.timer;
        EXPECT_EQ(!ActiveEnemyIndices().empty(), c.wave) << "level " << c.level << " timer " << c.timer;
    }
}

TEST_F(SpawnScheduleTest, WavePlacesTheFormationOfTheLevelsBlockAcrossTheTop) {
    // Level 25, formation 4: row 24, "000022000220000".
    game_progress.level = 25;
    game_progress.level_timer = 105.0f;  // 25 / 5 = 5
    fake_kit::QueueRandom({4});
    UpdateSpawnSchedule();
    ASSERT_EQ(RandomBounds().front(), 9);
    const float xs[] = {144.0f, 176.0f, 304.0f, 336.0f};  // columns 4, 5, 9, 10
    ASSERT_EQ(ActiveEnemyIndices(), (std::vector<int>{0, 1, 2, 3}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(enemy_pool[i].x, xs[i]);
        EXPECT_EQ(enemy_pool[i].y, -32.0f);
        EXPECT_EQ(enemy_pool[i].kind, EnemyDart);
        EXPECT_EQ(enemy_pool[i].score_value, 3 * 25);  // made for the current level
    }
}

TEST_F(SpawnScheduleTest, EnemiesOfAWaveTakeTheirDrawsColumnByColumn) {
    // Level 1, formation 6: "000000313000000", weaver, spinner, weaver.
    fake_kit::QueueRandom({6});
    UpdateSpawnSchedule();
    EXPECT_EQ(RandomBounds(), (std::vector<int>{9, 3, 50, 99, 360, 3, 50, 99, 3, 50, 99, 360}));
    EXPECT_EQ(enemy_pool[0].kind, EnemyWeaver);
    EXPECT_EQ(enemy_pool[1].kind, EnemySpinner);
    EXPECT_EQ(enemy_pool[2].kind, EnemyWeaver);
    EXPECT_EQ(enemy_pool[1].x, 240.0f);
}

TEST_F(SpawnScheduleTest, EmptyFormationUsesItsDrawAndMakesNothing) {
    fake_kit::QueueRandom({3});
    UpdateSpawnSchedule();
    EXPECT_EQ(RandomBounds(), std::vector<int>{9});
    EXPECT_TRUE(ActiveEnemyIndices().empty());
}

// A nearly full pool takes the leftmost enemies of the wave into its free records, lowest first.
TEST_F(SpawnScheduleTest, NearlyFullPoolTakesOnlyTheLeftmostEnemies) {
    const int free_sets[][3] = {{0, 0, 0}, {7, 7, 7}, {3, 20, 49}};
    const int free_counts[] = {0, 1, 3};
    for (int s = 0; s < 3; ++s) {
        SetUp();
        for (Enemy& e : enemy_pool) {
            e.active = true;
            e.x = -999.0f;
        }
        for (int i = 0; i < free_counts[s]; ++i) enemy_pool[free_sets[s][i]].active = false;
        game_progress.level = 91;
        game_progress.level_timer = 18.0f;
        fake_kit::QueueRandom({1});  // "132111111111231": all fifteen columns
        UpdateSpawnSchedule();
        // The formation draw, then one enemy's draws for each free record and no more.
        int enemy_draws = 0;
        for (int bound : RandomBounds()) enemy_draws += bound == 99 ? 1 : 0;
        EXPECT_EQ(enemy_draws, free_counts[s]);
        for (int i = 0; i < free_counts[s]; ++i) {
            const Enemy& e = enemy_pool[free_sets[s][i]];
            EXPECT_TRUE(e.active);
            EXPECT_EQ(e.x, 32.0f * i + 16.0f) << "free record " << free_sets[s][i];
            EXPECT_EQ(e.kind, SpawnSchedule[91][i]);
        }
    }
}

}  // namespace
}  // namespace enemies_test
