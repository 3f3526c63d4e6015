// For the bot and soak tests: every game record cleared, with the game scene current and set
// up and a live ship at the start of a run.
#pragma once

#include "game/game_records.h"
#include "shell/scene_manager.h"
#include "shell/sound.h"

inline void ResetToLiveRun() {
    ClearGameRecords();
    music_fade = MusicFade{};
    scene_manager.current_scene = SceneGame;
    scene_manager.init_pending = false;
    player_state.alive = true;
    player_state.x = 240.0f;
    player_state.life = 1000;
    player_state.energy = 1000;
    player_state.bombs = 1;
}
