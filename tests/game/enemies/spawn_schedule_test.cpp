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

// Every digit of every formation, written out again by block: formations 0-4, then 5-9.
TEST_F(SpawnScheduleTest, TableHoldsEveryFormationDigitForDigit) {
    const char* const formations[kScheduleRows] = {
        // levels 1-9
        "000000010000000", "000000101000000", "000100020001000", "000000000000000", "000002030200000",
        "000000202000000", "000000313000000", "001002000200100", "000200030002000", "000012000210000",
        // levels 10-19
        "000000111000000", "011100000001110", "000002030200000", "000200111002000", "300300010003003",
        "000001010100000", "000000202000000", "000200020002000", "000010111010000", "000003000300000",
        // levels 20-29
        "000111000111000", "000000222000000", "000300030003000", "000011111110000", "000022000220000",
        "003300000003300", "000001111100000", "000022030220000", "011100000001110", "000001333100000",
        // levels 30-39
        "000003111300000", "000011232110000", "020202020202020", "010101010101010", "001110030011100",
        "003330000033300", "000001222100000", "010000333000010", "011111111111110", "000001030100000",
        // levels 40-49
        "000000111000000", "011100000000000", "000000000001110", "001020102010200", "011100030001110",
        "000030303030000", "200000000000002", "333000000000333", "111100000001111", "000033333330000",
        // levels 50-59
        "000011111110000", "000000000001111", "111100000000000", "111100011111111", "111111110001111",
        "331120000021133", "303030303030303", "010101010101010", "002020202020200", "000000333000000",
        // levels 60-69
        "000000111000000", "000333000333000", "002000131000200", "000020000020000", "000001111100000",
        "000030030030000", "000002000200000", "000300131003000", "000011131110000", "000133101331000",
        // levels 70-79
        "021000030000100", "010002000200010", "021000313000100", "020100202001000", "021000333000100",
        "010001010100010", "021001303100100", "020131020131000", "021010202010100", "010001111100010",
        // levels 80-89
        "032100030001230", "032010303010230", "032100202001230", "032010333010230", "032100111001230",
        "032012000210230", "032100111001230", "032010232010230", "032102000201230", "031010131010130",
        // levels 90-99
        "132033303330231", "132111111111231", "332001232100233", "332011111110233", "332020333020233",
        "332032111230233", "332001131100233", "332001111100233", "132033000330231", "132001333100231",
    };
    for (int row = 0; row < kScheduleRows; ++row)
        EXPECT_EQ(RowDigits(row), formations[row]) << "row " << row;
}

// The formation draw picks within the block of level / 10: 9 is the last level of block 0.
TEST_F(SpawnScheduleTest, WaveTakesItsRowFromTheBlockOfTheLevel) {
    struct Case {
        int level;
        int formation;
        int row;
    };
    const Case cases[] = {{1, 0, 0}, {9, 9, 9}, {10, 0, 10}, {19, 2, 12},
                          {20, 1, 21}, {59, 3, 53}, {90, 7, 97}, {99, 1, 91}};
    for (const Case& c : cases) {
        SetUp();
        game_progress.level = c.level;
        game_progress.level_timer = static_cast<float>(200 + c.level / 5);
        fake_kit::QueueRandom({c.formation});
        UpdateSpawnSchedule();
        std::string placed(kScheduleColumns, '0');
        for (const Enemy& e : enemy_pool) {
            if (!e.active) continue;
            const int column = (static_cast<int>(e.x) - 16) / 32;
            ASSERT_EQ(e.x, 32.0f * column + 16.0f) << "level " << c.level;
            placed[column] = static_cast<char>('0' + e.kind);
        }
        EXPECT_EQ(placed, RowDigits(c.row)) << "level " << c.level << " formation " << c.formation;
    }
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
