// The best-score file: what reads as which score and what is said about it, and saves that
// keep the higher score, even from two games at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/hiscore.h"
#include "platform/file_calls.h"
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
    bool said;              // one line on standard error shows what the first line holds
};

TEST_F(HighScoreFileTest, ReadsTheFirstLineAsAScoreOfThisGame) {
    const ReadCase cases[] = {
        {"12345", 12345, false},
        {"0", 0, false},
        {"99999999", 99999999, false},  // the highest score a run can reach
        {"4200\n", 4200, false},          // a line break after the number
        {"4200\r\n", 4200, false},
        {"  17", 17, false},              // leading white space
        {"+8", 8, false},
        {"17xyz", 17, false},             // digits up to the first other character
        {"", 777, false},                 // an empty file keeps the score in memory
        {"abc", 0, true},                 // not a number
        {"\n55", 0, true},                // the first line is empty
        {"-50", 0, true},                 // no run scores below zero
        {"100000000", 0, true},           // nine digits: more than a run can reach
        {"1234567890", 0, true},          // ten digits: the first nine are still too many
        {"000000012345", 12, false},      // only the first nine characters are read
    };
    for (const ReadCase& c : cases) {
        WriteFile(kHighScorePath, c.bytes);
        ::testing::internal::CaptureStderr();
        const HighScoreRead read = ReadHighScore(kHighScorePath, 777);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(read.score, c.expected) << '"' << c.bytes << '"';
        EXPECT_TRUE(read.may_save) << '"' << c.bytes << '"';
        if (!c.said) {
            EXPECT_EQ(said, "") << '"' << c.bytes << '"';
            continue;
        }
        const std::string line = std::string(c.bytes).substr(0, std::string(c.bytes).find('\n'));
        EXPECT_NE(said.find(" is \"" + line.substr(0, 9) + "\", "), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST_F(HighScoreFileTest, AMissingFileReadsAsZeroAndIsSavedLater) {
    ::testing::internal::CaptureStderr();
    const HighScoreRead read = ReadHighScore(kHighScorePath, 777);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(read.score, 0);
    EXPECT_TRUE(read.may_save);
}

TEST_F(HighScoreFileTest, SavesTheDigitsAloneAndReadsThemBack) {
    const std::int32_t values[] = {0, 7, 4200, 99999999};
    for (std::int32_t value : values) {
        ASSERT_TRUE(SaveHighScore(kHighScorePath, value));
        EXPECT_EQ(ReadFile(kHighScorePath), std::to_string(value));
        EXPECT_EQ(ReadHighScore(kHighScorePath, 777).score, value);
    }
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_NE(entry.path().extension(), ".tmp") << "a temporary file left: " << entry.path();
    EXPECT_TRUE(std::filesystem::is_regular_file(kHighScorePath));
}

// Another game may have saved a better score since this run read the file.
TEST_F(HighScoreFileTest, ASaveKeepsTheHigherOfTheStoredAndTheNewScore) {
    struct Case {
        const char* stored;  // nullptr: no file
        std::int32_t value;
        const char* expected;
    };
    const Case cases[] = {
        {"123456\n", 7, "123456"},  // rewritten without the line break
        {"7\n", 123, "123"},
        {"900", 900, "900"},
        {nullptr, 5, "5"},
        {"", 5, "5"},
        {"abc", 5, "5"},         // not a score: replaced
        {"-50", 5, "5"},         // no score a run reaches: replaced
        {"99999999", 0, "99999999"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(kHighScorePath);
        if (c.stored != nullptr) WriteFile(kHighScorePath, c.stored);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(SaveHighScore(kHighScorePath, c.value));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(ReadFile(kHighScorePath), c.expected) << (c.stored ? c.stored : "no file");
    }
}

TEST_F(HighScoreFileTest, AFileThatCannotBeReadIsNotSavedOver) {
    std::filesystem::create_directory(kHighScorePath);
    std::filesystem::create_directory(std::string(kHighScorePath) + "/keep");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveHighScore(kHighScorePath, 4200));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "blazewick: cannot save the best score to Hiscore.sav in " + dir_.path().string() +
                  ": the file there cannot be read (a folder, not a regular file) and is left as "
                  "it is\n");
    EXPECT_TRUE(std::filesystem::is_directory(std::string(kHighScorePath) + "/keep"));
}

TEST_F(HighScoreFileTest, AMissingDirectoryIsReportedAndCreatesNothing) {
    EXPECT_FALSE(SaveHighScore("no_such_dir/Hiscore.sav", 4200));
    EXPECT_FALSE(std::filesystem::exists("no_such_dir"));
}

// Places that refuse writes to everyone, root included: a folder that is really a regular
// file, and a file system that holds no files of ours.
TEST_F(HighScoreFileTest, AnUnwritablePlaceIsReportedAndChangesNothing) {
    WriteFile("blocker", "555");
    for (const char* path : {"blocker/Hiscore.sav", "/proc/Hiscore.sav"})
        EXPECT_FALSE(SaveHighScore(path, 4200)) << path;
    EXPECT_EQ(ReadFile("blocker"), "555");
    EXPECT_FALSE(std::filesystem::exists("/proc/Hiscore.sav"));
}

}  // namespace
