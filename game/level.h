// The climb through the levels: the level timer, level-ups, bombs, scroll speed and bosses.
// Its state is in game_progress, reset by InitGame.
#pragma once

#include <cstdint>

constexpr float kLevelFrames = 750.0f;        // frames of play per level
constexpr float kLevelTimerStart = -50.0f;    // the first level lasts 50 frames longer
constexpr std::int32_t kTopLevel = 99;
constexpr std::int32_t kBombEveryLevels = 3;
constexpr float kScrollSpeedStep = 0.1f;      // pixels per frame added at each level-up
constexpr std::int32_t kBossLevelDigit = 9;   // levels 9, 19, ..., 99 bring a boss

// Last step of the game update: counts the frame and raises the level when one is complete.
void UpdateLevel();
