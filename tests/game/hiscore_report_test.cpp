// A best score that cannot be written is said on one line of standard error: the full path
// and the reason. A good write says nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/hiscore.h"
#include "tests/game/game_records.h"

namespace {

class HighScoreReportTest : public ::testing::Test {
protected:
    TempWorkingDirectory dir_;
    // Read inside the test body, when dir_ has already been built, so messages about relative
    // paths can be compared in full.
    std::string Here() const { return std::filesystem::current_path().string(); }
};

TEST_F(HighScoreReportTest, AFailedWriteNamesTheFullPathAndTheReason) {
    std::ofstream("blocker") << "x";
    struct Case {
        const char* path;
        std::string expected;
    };
    const Case cases[] = {
        {"blocker/Hiscore.sav", Here() + "/blocker/Hiscore.sav: Not a directory"},
        {"no_such_dir/Hiscore.sav", Here() + "/no_such_dir/Hiscore.sav: No such file or directory"},
        {"/proc/Hiscore.sav", "/proc/Hiscore.sav: No such file or directory"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(WriteHighScore(c.path, 4200));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "blazewick: cannot write the best score to " + c.expected + "\n");
    }
}

TEST_F(HighScoreReportTest, AGoodWriteSaysNothing) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(WriteHighScore(kHighScorePath, 4200));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
