// A best score that cannot be saved on Windows is said on one line of standard error: the file,
// its folder and the reason, in Windows' own words. A good save says nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/hiscore.h"
#include "platform/windows/wide_text.h"
#include "tests/game/game_records.h"

namespace {

// Puts obstacles in the way of a save: no folder to write in, a folder at the score's own name,
// and a read-only file. Each message must match exactly, and the two regular files are read back
// afterwards to show that the refused saves left their bytes alone.
class HighScoreReportTest : public ::testing::Test {
protected:
    TempWorkingDirectory dir_;
    std::string Here() const { return std::filesystem::current_path().string(); }
};

std::string ReadFile(const char* path) {
    // Binary mode keeps line breaks as stored. A file that cannot be opened reads as an empty
    // string, which fails the comparisons below.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(HighScoreReportTest, AFailedWriteNamesTheFullPathAndTheReason) {
    std::ofstream("blocker") << "x";
    std::filesystem::create_directory("folder");
    std::filesystem::create_directory(std::filesystem::path("folder") / "Hiscore.sav");
    std::ofstream("kept.sav") << "1234";
    ASSERT_TRUE(SetFileAttributesW(L"kept.sav", FILE_ATTRIBUTE_READONLY));
    struct Case {
        const char* path;
        std::string expected;
    };
    // Windows reports a path through a regular file as path not found, so the first two cases
    // share a reason. SystemMessage supplies the text at run time, as Windows' wording can differ
    // with the system's language.
    const Case cases[] = {
        {"blocker/Hiscore.sav", "Hiscore.sav in " + Here() + "\\blocker: creating a temporary file: " +
                                    SystemMessage(ERROR_PATH_NOT_FOUND)},
        {"no_such_dir/Hiscore.sav", "Hiscore.sav in " + Here() + "\\no_such_dir: creating a temporary file: " +
                                        SystemMessage(ERROR_PATH_NOT_FOUND)},
        {"folder/Hiscore.sav", "Hiscore.sav in " + Here() +
                                   "\\folder: the file there cannot be read (a folder, not a regular file) "
                                   "and is left as it is"},
        {"kept.sav", "kept.sav in " + Here() + ": it is read-only, and is left as it is"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(SaveHighScore(c.path, 4200)) << c.path;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "blazewick: cannot save the best score to " + c.expected + "\n");
    }
    EXPECT_EQ(ReadFile("kept.sav"), "1234");
    EXPECT_EQ(ReadFile("blocker"), "x");
    // Windows will not delete a read-only file, so the attribute is cleared before the temporary
    // directory goes. The checks above are EXPECTs, so a failed one still lets the test get here.
    SetFileAttributesW(L"kept.sav", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(HighScoreReportTest, AGoodSaveSaysNothing) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(SaveHighScore(kHighScorePath, 4200));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
