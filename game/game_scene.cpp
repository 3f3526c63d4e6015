// The game scene: empty until the game lands.
#include "game/game_scene.h"

void InitGame() {}
void UpdateGame() {}
void DrawGame() {}
void FinishGame() {}

const SceneRoutines game_scene = {InitGame, UpdateGame, DrawGame, FinishGame};
