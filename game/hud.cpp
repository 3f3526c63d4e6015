// The heads-up display and the banner; state only in game_progress's banner fields.
#include "game/hud.h"

void DrawPlayerPanel() {}  // not built yet
void DrawScorePanel() {}  // not built yet
void UpdateBanner() {}  // not built yet
std::int32_t MarkerOffset(float /*level_timer*/) { return 0; }  // not built yet
