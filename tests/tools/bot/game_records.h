// For the bot and soak tests: every game record the bot reads or the soak checks cleared,
// with the game scene current and set up and a live ship at the start of a run.
#pragma once

#include <cstring>

#include "game/boss/boss.h"
#include "game/enemies/effect.h"
#include "game/enemies/enemy.h"
#include "game/enemies/item.h"
#include "game/game_progress.h"
#include "game/player/bomb.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "shell/scene_manager.h"
#include "shell/sound.h"

inline void ResetGameRecords() {
    std::memset(&player_state, 0, sizeof player_state);
    std::memset(player_shots, 0, sizeof player_shots);
    std::memset(enemy_shots, 0, sizeof enemy_shots);
    std::memset(enemy_pool, 0, sizeof enemy_pool);
    std::memset(item_pool, 0, sizeof item_pool);
    std::memset(effect_pool, 0, sizeof effect_pool);
    std::memset(&boss_state, 0, sizeof boss_state);
    std::memset(&bomb_state, 0, sizeof bomb_state);
    std::memset(&game_progress, 0, sizeof game_progress);
    music_fade = MusicFade{};
    scene_manager.current_scene = SceneGame;
    scene_manager.init_pending = false;
    player_state.alive = true;
    player_state.x = 240.0f;
    player_state.life = 1000;
    player_state.energy = 1000;
    player_state.bombs = 1;
}
