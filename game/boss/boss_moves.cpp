// The boss move table and the movement routines; no state beyond boss_state.
#include "game/boss/boss_moves.h"

const std::int32_t BossMoveTable[kBossKinds][kBossMoveEntries] = {};  // not built yet

void StepBossMovement(std::int32_t /*player_x*/) {}  // not built yet
void AccelerateBoss() {}  // not built yet
void MoveBoss() {}  // not built yet
