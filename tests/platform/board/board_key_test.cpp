// The player's key for the board: made once from the system's random source, kept private,
// and never written over when what is there cannot be read or is no key.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/board/board_key.h"
#include "tests/temp_folder.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BoardKey, MadeOnFirstUseKeptPrivateAndTheSameAfterwards) {
    TempFolder folder;
    const std::string path = (folder.path() / "board.key").string();
    std::string key, error;
    ASSERT_TRUE(LoadBoardKey(path, key, error)) << error;
    EXPECT_TRUE(IsBoardKey(key)) << key;
    EXPECT_EQ(ReadFile(path), key + "\n");
    struct stat info{};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string again;
    ASSERT_TRUE(LoadBoardKey(path, again, error)) << error;
    EXPECT_EQ(again, key);

    // Another player's folder gets another key.
    TempFolder other;
    std::string theirs;
    ASSERT_TRUE(LoadBoardKey((other.path() / "board.key").string(), theirs, error)) << error;
    EXPECT_NE(theirs, key);
}

TEST(BoardKey, WhatCannotBeReadOrIsNoKeyIsSaidAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::string bytes;     // the file's, or "" for a folder at its place
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", "", "cannot be read"},
        {"not hex", "0123456789abcdef0123456789abcdeg\n", "holds no key"},
        {"upper case", "0123456789ABCDEF0123456789ABCDEF\n", "holds no key"},
        {"too short", "0123456789abcdef\n", "holds no key"},
        {"too long for a key file", std::string(1000, 'a'), "cannot be read"},
        {"empty", std::string("\n"), "holds no key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = (folder.path() / "board.key").string();
        if (c.bytes.empty()) std::filesystem::create_directory(path);
        else std::ofstream(path, std::ios::binary) << c.bytes;
        std::string key, error;
        EXPECT_FALSE(LoadBoardKey(path, key, error));
        EXPECT_EQ(key, "");
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find("board.key in " + folder.path().string()), std::string::npos) << error;
        // Never the bytes: they may be a key with one digit wrong.
        if (c.bytes.size() > 8) {
            EXPECT_EQ(error.find(c.bytes.substr(0, 8)), std::string::npos) << error;
        }
        if (!c.bytes.empty()) {
            EXPECT_EQ(ReadFile(path), c.bytes) << "written over";
        }
    }
}

TEST(BoardKey, AKeyFileWithWindowsLineEndsIsStillTheKey) {
    TempFolder folder;
    const std::string path = (folder.path() / "board.key").string();
    std::ofstream(path, std::ios::binary) << "00112233445566778899aabbccddeeff\r\n";
    std::string key, error;
    ASSERT_TRUE(LoadBoardKey(path, key, error)) << error;
    EXPECT_EQ(key, "00112233445566778899aabbccddeeff");
}

}  // namespace
