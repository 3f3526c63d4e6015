// The boss record, its arrival, frame, drawing and damage; cleared by InitGame every run.
#include "game/boss/boss.h"

BossState boss_state;

void StartBoss() {}  // not built yet
void UpdateBoss() {}  // not built yet
void DrawBoss() {}  // not built yet
void DamageBoss(std::int32_t /*amount*/) {}  // not built yet
