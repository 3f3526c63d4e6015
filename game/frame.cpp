// The order of every game frame's update and drawing, and the scrolling background.
// No state of its own: the scroll lives in game_progress.
#include "game/frame.h"

#include "game/boss/bomb.h"
#include "game/boss/boss.h"
#include "game/enemies/effect.h"
#include "game/enemies/enemy.h"
#include "game/enemies/item.h"
#include "game/enemies/spawn_schedule.h"
#include "game/game_images.h"
#include "game/game_progress.h"
#include "game/game_scene.h"
#include "game/hud.h"
#include "game/level.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "platform/kit.h"

void UpdateGame() {
    // Later steps see what earlier ones did in the same frame.
    UpdateSpawnSchedule();
    UpdatePlayer();
    for (Enemy& enemy : enemy_pool) UpdateEnemy(enemy);
    for (Projectile& shot : player_shots) UpdateProjectile(shot);
    for (Projectile& shot : enemy_shots) UpdateProjectile(shot);
    for (Item& item : item_pool) UpdateItem(item);
    UpdateEffects();
    UpdateBomb();
    UpdateBoss();
    UpdateLevel();
}

void DrawGame() {
    // Back to front.
    DrawBackground();
    DrawEnemies();
    DrawProjectiles();
    DrawItems();
    DrawPlayer();
    DrawBoss();
    DrawBomb();
    DrawEffects();
    DrawPlayerPanel();
    DrawScorePanel();
}

void DrawBackground() {}  // not built yet
