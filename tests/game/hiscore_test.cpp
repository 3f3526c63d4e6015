// The best-score file: what reads as which score, and a replacement that never loses the old
// file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/hiscore.h"
#include "tests/game/game_records.h"

namespace {

void WriteFile(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class HighScoreFileTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameRecords(); }
    TempWorkingDirectory dir_;
};

struct ReadCase {
    const char* bytes;
    std::int32_t expected;  // with 777 in memory before the read
};

TEST_F(HighScoreFileTest, ReadsTheFirstLineAsAScoreOfThisGame) {
    const ReadCase cases[] = {
        {"12345", 12345},
        {"0", 0},
        {"99999999", 99999999},      // the highest score a run can reach
        {"4200\n", 4200},            // a line break after the number
        {"4200\r\n", 4200},
        {"  17", 17},                // leading white space
        {"+8", 8},
        {"17xyz", 17},               // digits up to the first other character
        {"", 777},                   // an empty file keeps the score in memory
        {"abc", 0},                  // not a number
        {"\n55", 0},                 // the first line is empty
        {"-50", 0},                  // no run scores below zero
        {"100000000", 0},            // nine digits: more than a run can reach
        {"1234567890", 0},           // ten digits: the first nine are still too many
        {"000000012345", 12},        // only the first nine characters are read
    };
    for (const ReadCase& c : cases) {
        WriteFile(kHighScorePath, c.bytes);
        EXPECT_EQ(ReadHighScore(kHighScorePath, 777), c.expected) << '"' << c.bytes << '"';
    }
}

TEST_F(HighScoreFileTest, AMissingFileReadsAsZero) {
    EXPECT_EQ(ReadHighScore(kHighScorePath, 777), 0);
}

TEST_F(HighScoreFileTest, WritesTheDigitsAloneAndReadsThemBack) {
    const std::int32_t values[] = {0, 7, 4200, 99999999};
    for (std::int32_t value : values) {
        ASSERT_TRUE(WriteHighScore(kHighScorePath, value));
        EXPECT_EQ(ReadFile(kHighScorePath), std::to_string(value));
        EXPECT_EQ(ReadHighScore(kHighScorePath, 777), value);
    }
    EXPECT_FALSE(std::filesystem::exists("Hiscore.sav.tmp"));
}

TEST_F(HighScoreFileTest, AShorterScoreReplacesTheWholeOldText) {
    WriteFile(kHighScorePath, "123456\n");
    ASSERT_TRUE(WriteHighScore(kHighScorePath, 7));
    EXPECT_EQ(ReadFile(kHighScorePath), "7");
}

TEST_F(HighScoreFileTest, AFailedRenameLeavesTheOldEntryAndNoTempFile) {
    // A directory in the file's place cannot be renamed over.
    std::filesystem::create_directory(kHighScorePath);
    std::filesystem::create_directory(std::string(kHighScorePath) + "/keep");
    EXPECT_FALSE(WriteHighScore(kHighScorePath, 4200));
    EXPECT_TRUE(std::filesystem::is_directory(std::string(kHighScorePath) + "/keep"));
    EXPECT_FALSE(std::filesystem::exists("Hiscore.sav.tmp"));
}

TEST_F(HighScoreFileTest, ATempFileThatCannotBeCreatedLeavesTheOldFile) {
    WriteFile(kHighScorePath, "555");
    std::filesystem::create_directory("Hiscore.sav.tmp");
    EXPECT_FALSE(WriteHighScore(kHighScorePath, 4200));
    EXPECT_EQ(ReadFile(kHighScorePath), "555");
    // Not ours to remove.
    EXPECT_TRUE(std::filesystem::is_directory("Hiscore.sav.tmp"));
}

TEST_F(HighScoreFileTest, AMissingDirectoryIsReportedAndCreatesNothing) {
    EXPECT_FALSE(WriteHighScore("no_such_dir/Hiscore.sav", 4200));
    EXPECT_FALSE(std::filesystem::exists("no_such_dir"));
}

// Places that refuse writes to everyone, root included: a folder that is really a regular
// file, and a file system that holds no files of ours.
TEST_F(HighScoreFileTest, AnUnwritablePlaceIsReportedAndChangesNothing) {
    WriteFile("blocker", "555");
    for (const char* path : {"blocker/Hiscore.sav", "/proc/Hiscore.sav"})
        EXPECT_FALSE(WriteHighScore(path, 4200)) << path;
    EXPECT_EQ(ReadFile("blocker"), "555");
    EXPECT_FALSE(std::filesystem::exists("/proc/Hiscore.sav"));
    EXPECT_FALSE(std::filesystem::exists("/proc/Hiscore.sav.tmp"));
}

}  // namespace
