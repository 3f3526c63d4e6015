// The play field's scrolling background; UpdateGame and DrawGame (game_scene.h) hold the
// order of every frame. No state of its own: the scroll lives in game_progress.
#pragma once

// Advances the scroll and paints the background darkened by the level, then dims the panel.
void DrawBackground();
