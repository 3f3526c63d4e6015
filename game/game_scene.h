// The game scene's four routines, as the scene table holds them.
#pragma once

#include "shell/scene_manager.h"

extern const SceneRoutines game_scene;

void InitGame();
void UpdateGame();
void DrawGame();
void FinishGame();
