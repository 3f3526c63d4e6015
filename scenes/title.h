// The title scene: scrolling background, logo, blinking prompt; Space leaves for the game.
#pragma once

#include <cstdint>

#include "shell/scene_manager.h"

struct TitleState {
    std::int32_t scroll;  // downward offset of the background, 0..480
    std::int32_t prompt_image;
    std::int32_t leaving;
    std::int32_t prompt_alpha;  // 0..255
    std::int32_t background_image;
    std::int32_t logo_image;
};

extern TitleState title_state;
extern const SceneRoutines title_scene;

void InitTitle();
void UpdateTitle();
void DrawTitle();
void FinishTitle();
