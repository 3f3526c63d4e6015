// Test support: the fake kit, the shell records and every game record back to program start,
// and a working directory of its own for tests that touch files.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/game_records.h"
#include "tests/shell/shell_records.h"

inline void ResetGameRecords() {
    ResetShellRecords();
    ClearGameRecords();
}

// Runs the test in a fresh empty directory and returns to where it was afterwards.
class TempWorkingDirectory {
public:
    TempWorkingDirectory() {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "blazewick_XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        if (made == nullptr) std::abort();
        dir_ = made;
        std::filesystem::current_path(dir_);
    }
    ~TempWorkingDirectory() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};
