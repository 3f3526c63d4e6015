// The wave formations of the enemies and the step that brings a wave every 100 frames.
// The table is const; the step keeps no state.
#pragma once

#include <cstdint>

constexpr int kScheduleRows = 100;     // 10 blocks of 10 formations, block = level / 10
constexpr int kScheduleColumns = 15;   // column c enters at x = 32 c + 16

// 0 no enemy, else an EnemyKind.
extern const std::int32_t SpawnSchedule[kScheduleRows][kScheduleColumns];

// First step of the game update: a wave when the level timer reaches its slot.
void UpdateSpawnSchedule();
