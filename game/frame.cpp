// The order of every game frame's update and drawing, and the scrolling background.
// No state of its own: the scroll lives in game_progress.
#include "game/frame.h"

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
#include "game/play_field.h"
#include "game/player/bomb.h"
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

namespace {

constexpr std::int32_t kPanelDimming = 128;  // alpha of the black over the panel

}  // namespace

void DrawBackground() {
    // The overshoot past 480 is dropped, not carried, so the picture jumps by that fraction.
    game_progress.scroll_y += game_progress.scroll_speed;
    if (game_progress.scroll_y >= kFieldHeight) game_progress.scroll_y = 0.0f;

    // Darker with every level: 253 at level 1, black at 99.
    const std::int32_t tint = 255 - game_progress.level * 255 / kTopLevel;
    SetDrawTint(tint, tint, tint);
    const int top = static_cast<int>(game_progress.scroll_y);
    DrawImage(0, top, game_images.background_image, 0);
    DrawImage(0, top - kFieldHeight, game_images.background_image, 0);
    SetDrawTint(255, 255, 255);

    SetBlendMode(BlendAlpha, kPanelDimming);
    DrawRectangle(kFieldWidth, 0, kScreenWidth, kScreenHeight, MakeColor(0, 0, 0), 1);
    SetBlendMode(BlendNone, 0);
}
