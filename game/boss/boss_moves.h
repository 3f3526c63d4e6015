// Each boss kind's fixed sequence of movement steps and the routines that perform them.
// The table is const; the step state lives in boss_state.
#pragma once

#include <cstdint>

#include "game/boss/boss.h"

constexpr int kBossMoveEntries = 10;

enum BossStep : std::int32_t {
    RowEnd = -1,
    Enter = 0,
    ToLeft = 1,
    ToRight = 2,
    Dive = 3,
    Rise = 4,
    AvoidPlayer = 5,
    ChasePlayer = 6,
};

// One row per boss kind; entry 0 is the entry descent, RowEnd closes the row.
extern const std::int32_t BossMoveTable[kBossKinds][kBossMoveEntries];

// One frame of the current step against the ship's truncated x; ends the step when done.
void StepBossMovement(std::int32_t player_x);
// speed + 0.3 within the cap (1.5 x max_speed below a quarter of the hit points).
void AccelerateBoss();
// One frame along `heading` at `speed`, the centre kept within x 80..400.
void MoveBoss();
