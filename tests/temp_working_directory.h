// Test support: a fresh empty working directory for one test, removed afterwards.
#pragma once

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

// Runs the test in a fresh empty directory and returns to where it was afterwards.
class TempWorkingDirectory {
public:
    TempWorkingDirectory() {
        previous_ = std::filesystem::current_path();
#ifdef _WIN32
        // No mkdtemp: a random name, taken only when create_directory made it.
        std::random_device seed;
        for (int tries = 0;; ++tries) {
            if (tries == 100) std::abort();
            dir_ = std::filesystem::temp_directory_path() / ("blazewick_" + std::to_string(seed()));
            std::error_code ec;
            if (std::filesystem::create_directory(dir_, ec)) break;
        }
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "blazewick_XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        if (made == nullptr) std::abort();
        dir_ = made;
#endif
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
