// The best-score file: the decimal digits of the best score and nothing else.
//
// The path is relative: the file lives in the working folder, which the folder choice at
// start-up (platform/files/game_folders.h) makes the player's save folder before the first run.
// Reading and saving go through platform/save_file.h, not the kit.
#pragma once

#include <cstdint>

constexpr const char* kHighScorePath = "Hiscore.sav";
constexpr std::int32_t kHighScoreMax = 99999999;

// What reading the file at a run's start found.
struct HighScoreRead {
    std::int32_t score;
    // False when the file is there but could not be read (not a regular file, no permission,
    // a read error): it is left as it is, and the run's end does not save over it.
    bool may_save;
};

// The best score held in the file at `path`: `current` when the file is empty, 0 when it is
// missing, cannot be read, is not a number, or holds a value no run can reach (below 0 or
// above 8 digits). Only the first line's first 9 characters count. A file that cannot be read
// and one that holds no score are each reported on one line of standard error.
HighScoreRead ReadHighScore(const char* path, std::int32_t current);

// Saves the higher of `value` and the score the file holds now, so that two games ending in
// either order keep the better one: under the save lock, the file is read again and replaced
// whole (WriteSavedFile). A file that cannot be read is left as it is. Returns false, with a
// line on standard error, when the file could not be saved.
bool SaveHighScore(const char* path, std::int32_t value);
