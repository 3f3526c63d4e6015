// The level progression; its state is in game_progress.
#include "game/level.h"

void UpdateLevel() {}  // not built yet
