// The game scene's best score on POSIX: a file that is a named pipe, or that an injected error
// stops the reading of, is said once and never saved over.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/game_scene.h"
#include "game/hiscore.h"
#include "tests/game/game_records.h"
#include "tests/platform/file_faults.h"

namespace {

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GameSceneFileFaultTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameRecords(); }
    void TearDown() override { FinishGame(); }  // leaves no run loaded for the next test
    TempWorkingDirectory dir_;
    FileCallsRestorer restorer_;
};

// A best score that is there but cannot be read is left for the player to mend: the run
// starts from 0, says so once, and its end does not save over the file.
TEST_F(GameSceneFileFaultTest, ABestScoreThatCannotBeReadIsSaidOnceAndNotSavedOver) {
    struct Case {
        const char* what;
        void (*make)();
        void (*check)();  // that the file is as it was
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [] { std::filesystem::create_directories("Hiscore.sav/keep"); },
         [] { EXPECT_TRUE(std::filesystem::is_directory("Hiscore.sav/keep")); },
         "(a folder, not a regular file)"},
        {"a named pipe", [] { ASSERT_EQ(::mkfifo(kHighScorePath, 0644), 0); },
         [] { EXPECT_TRUE(std::filesystem::is_fifo(kHighScorePath)); },
         "(a named pipe, not a regular file)"},
        {"an error on its open", [] {
             std::ofstream(kHighScorePath) << "9000";
             FailOpen();
             ArmFault(1, EIO);
         },
         [] { EXPECT_EQ(ReadFile(kHighScorePath), "9000"); }, "(Input/output error)"},
        {"an error reading it", [] {
             std::ofstream(kHighScorePath) << "9000";
             FailRead();
             ArmFault(1, EIO);
         },
         [] { EXPECT_EQ(ReadFile(kHighScorePath), "9000"); }, "(Input/output error)"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(kHighScorePath);
        ResetGameRecords();
        c.make();
        ::testing::internal::CaptureStderr();
        InitGame();
        file_calls = kSystemFileCalls;  // the file could be read at the run's end
        EXPECT_EQ(game_progress.high_score, 0) << c.what;
        AddScore(603);
        FinishGame();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
        EXPECT_NE(said.find("cannot read the best score from Hiscore.sav in " +
                            dir_.path().string() + " " + c.reason),
                  std::string::npos)
            << said;
        c.check();
        EXPECT_EQ(result_state.final_score, 603) << c.what;
    }
}

}  // namespace
