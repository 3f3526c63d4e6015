// The bomb record and its routines; cleared by InitGame every run.
#include "game/boss/bomb.h"

BombState bomb_state;

void ArmBomb() {}  // not built yet
void UpdateBomb() {}  // not built yet
void DrawBomb() {}  // not built yet
