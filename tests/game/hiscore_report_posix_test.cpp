// A best score that cannot be saved is said on one line of standard error: the file, its
// folder and the reason, in POSIX's words. A good save says nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/hiscore.h"
#include "tests/game/game_records.h"

namespace {

// Makes saves fail at two different steps, reading the score already stored and creating the
// temporary file, and compares the whole of standard error with the expected text. Two of the
// three failing paths are relative, so each test runs in its own temporary working directory and
// builds the folder it expects from there.
class HighScoreReportTest : public ::testing::Test {
protected:
    TempWorkingDirectory dir_;
    std::string Here() const { return std::filesystem::current_path().string(); }
};

TEST_F(HighScoreReportTest, AFailedWriteNamesTheFullPathAndTheReason) {
    std::ofstream("blocker") << "x";
    struct Case {
        const char* path;
        std::string expected;
    };
    // A lookup below a regular file fails with "Not a directory", which stops the save at the
    // read. A file that is merely missing does not, so the other two cases get as far as the
    // temporary file.
    const Case cases[] = {
        {"blocker/Hiscore.sav",
         "Hiscore.sav in " + Here() + "/blocker: the file there cannot be read (Not a directory) "
                                      "and is left as it is"},
        {"no_such_dir/Hiscore.sav", "Hiscore.sav in " + Here() +
                                        "/no_such_dir: creating a temporary file: No such file or "
                                        "directory"},
        {"/proc/Hiscore.sav",
         "Hiscore.sav in /proc: creating a temporary file: No such file or directory"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(SaveHighScore(c.path, 4200));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "blazewick: cannot save the best score to " + c.expected + "\n");
    }
}

TEST_F(HighScoreReportTest, AGoodSaveSaysNothing) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(SaveHighScore(kHighScorePath, 4200));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
