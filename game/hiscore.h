// The best-score file: the decimal digits of the best score and nothing else.
#pragma once

#include <cstdint>

constexpr const char* kHighScorePath = "Hiscore.sav";
constexpr std::int32_t kHighScoreMax = 99999999;

// The best score held in the file at `path`: `current` when the file is empty, 0 when it is
// missing, is not a number, or holds a value no run can reach (below 0 or above 8 digits).
std::int32_t ReadHighScore(const char* path, std::int32_t current);
// Replaces the file at `path` with `value` in decimal. The new text goes to a file beside it
// first and is renamed over the old one, so a failure at any step leaves the old file whole.
// Returns false when the file could not be replaced.
bool WriteHighScore(const char* path, std::int32_t value);
