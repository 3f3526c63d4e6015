// The player's ship record and its routines; reset by InitPlayer at the start of every run.
#include "game/player/player.h"

PlayerState player_state;

void InitPlayer() {}  // not built yet
void UpdatePlayer() {}  // not built yet
void DrawPlayer() {}  // not built yet
void DamagePlayer(std::int32_t /*amount*/) {}  // not built yet
void GainWeaponExp(std::int32_t /*amount*/) {}  // not built yet
void LoseWeaponExp(std::int32_t /*amount*/) {}  // not built yet
