// Test support: the fake kit, the shell records and every game record back to program start,
// and a working directory of its own for tests that touch files.
#pragma once

#include "game/boss/bomb.h"
#include "game/boss/boss.h"
#include "game/enemies/effect.h"
#include "game/enemies/enemy.h"
#include "game/enemies/item.h"
#include "game/game_images.h"
#include "game/game_progress.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "tests/shell/shell_records.h"
#include "tests/temp_working_directory.h"

inline void ResetGameRecords() {
    ResetShellRecords();
    game_progress = GameProgress{};
    game_images = GameImages{};
    player_state = PlayerState{};
    boss_state = BossState{};
    bomb_state = BombState{};
    for (Enemy& e : enemy_pool) e = Enemy{};
    for (Item& i : item_pool) i = Item{};
    for (Effect& e : effect_pool) e = Effect{};
    for (Projectile& p : player_shots) p = Projectile{};
    for (Projectile& p : enemy_shots) p = Projectile{};
}
