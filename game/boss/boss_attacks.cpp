// The boss's contact and volleys; no state beyond boss_state.
#include "game/boss/boss_attacks.h"

void CheckBossContact() {}  // not built yet
void UpdateBossAttack() {}  // not built yet
void FireBossVolley() {}  // not built yet
