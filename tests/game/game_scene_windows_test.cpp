// The game scene's best score on Windows: a folder at its name, or a file another program holds
// open sharing nothing, is said once and never saved over.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/game_scene.h"
#include "game/hiscore.h"
#include "platform/windows/wide_text.h"
#include "tests/game/game_records.h"

namespace {

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GameSceneFileFaultTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameRecords(); }
    void TearDown() override { FinishGame(); }  // leaves no run loaded for the next test
    TempWorkingDirectory dir_;
};

TEST_F(GameSceneFileFaultTest, ABestScoreThatCannotBeReadIsSaidOnceAndNotSavedOver) {
    struct Case {
        const char* what;
        bool folder;  // else a file held open, unshared, for the whole run
        std::string reason;
    };
    const Case cases[] = {
        {"a folder", true, "(a folder, not a regular file)"},
        {"a file held open", false, "(" + SystemMessage(ERROR_SHARING_VIOLATION) + ")"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(kHighScorePath);
        ResetGameRecords();
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.folder) {
            std::filesystem::create_directories("Hiscore.sav/keep");
        } else {
            std::ofstream(kHighScorePath, std::ios::binary) << "9000";
            held = CreateFileW(L"Hiscore.sav", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        ::testing::internal::CaptureStderr();
        InitGame();
        EXPECT_EQ(game_progress.high_score, 0) << c.what;
        AddScore(603);
        FinishGame();
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
        EXPECT_NE(said.find("cannot read the best score from Hiscore.sav in " + dir_.path().string() + " " + c.reason),
                  std::string::npos)
            << said;
        if (c.folder) EXPECT_TRUE(std::filesystem::is_directory("Hiscore.sav/keep"));
        else EXPECT_EQ(ReadFile(kHighScorePath), "9000");
        EXPECT_EQ(result_state.final_score, 603) << c.what;
    }
}

}  // namespace
