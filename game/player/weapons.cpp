// The weapons' tables, the fire step and the weapon switch; no state of their own.
#include "game/player/weapons.h"

const std::int32_t StraightOffsets[kTopWeaponLevel + 1][kTopWeaponLevel + 1] = {};  // not built yet
const std::int32_t SpreadAngles[kTopWeaponLevel + 1][2 * kTopWeaponLevel + 3] = {};  // not built yet

void FireWeapon() {}  // not built yet
void SwitchWeapon() {}  // not built yet
