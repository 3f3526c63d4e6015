// The game scene's set-up and tear-down of a run; UpdateGame and DrawGame are in frame.cpp.
#include "game/game_scene.h"

void InitGame() {}  // not built yet
void FinishGame() {}  // not built yet

const SceneRoutines game_scene = {InitGame, UpdateGame, DrawGame, FinishGame};
