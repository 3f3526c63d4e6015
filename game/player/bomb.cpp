// The bomb record and its routines; cleared by InitGame every run, reset at each arming.
#include "game/player/bomb.h"

#include <algorithm>
#include <cmath>

#include "game/boss/boss.h"
#include "game/enemies/enemy.h"
#include "game/game_images.h"
#include "game/player/geometry.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "game/play_field.h"
#include "game/sound_slots.h"
#include "platform/kit.h"
#include "shell/keyboard.h"
#include "shell/picture_files.h"
#include "shell/sound.h"

BombState bomb_state;

namespace {

constexpr std::int32_t kBombRestore = 250;  // LP and EP given back by setting one off
constexpr std::int32_t kGrowthStep = 2;      // pixels per frame, per frame
constexpr std::int32_t kGrowthCap = 250;     // never reached within one bomb
constexpr std::int32_t kEnemyStrike = 2;
constexpr std::int32_t kBossStrike = 15;
// The disc's picture is as many pixels across at scale 1.
constexpr float kPixelsPerScale = static_cast<float>(PictureFileOf(PictureBombEffect).width);

// Whether the centre (cx, cy), truncated, lies within `radius` of the bomb centre.
// Squares and sum in float, the root in double rounded back to float.
bool InsideDisc(float cx, float cy, float radius) {
    const float dx = static_cast<float>(static_cast<std::int32_t>(cx) - bomb_state.center_x);
    const float dy = static_cast<float>(static_cast<std::int32_t>(cy) - bomb_state.center_y);
    const float d = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    return radius >= d;
}

}  // namespace

void ArmBomb() {
    BombState& bomb = bomb_state;
    PlayerState& p = player_state;
    // One bomb at a time: while one is under way the key does nothing and costs nothing.
    if (!KeyJustPressed(KeyBomb) || p.bombs < 1 || bomb.active != 0) return;
    PlaySlotAt(SlotBombLaunch, FieldPan(p.x));
    p.bombs -= 1;
    p.life = std::min(p.life + kBombRestore, kMaxLife);
    p.energy = std::min(p.energy + kBombRestore, kMaxEnergy);
    bomb.center_x = static_cast<std::int32_t>(p.x);
    bomb.center_y = static_cast<std::int32_t>(p.y);
    bomb.diameter = 0;
    bomb.growth = 0;
    bomb.active = 1;
}

void UpdateBomb() {
    BombState& bomb = bomb_state;
    if (bomb.active == 0) return;
    // In its k-th frame the disc is k(k + 1) across: radius 1, 3, 6, 10, ... 666 in the 36th.
    bomb.growth = std::min(bomb.growth + kGrowthStep, kGrowthCap);
    bomb.diameter += bomb.growth;
    // The last frame still strikes.
    if (bomb.diameter > kBombEndDiameter) bomb.active = 0;
    const float radius = static_cast<float>(bomb.diameter / 2);

    for (Enemy& enemy : enemy_pool) {
        if (!enemy.active || !InsideDisc(enemy.x, enemy.y, radius)) continue;
        PlaySlotAt(SlotHit, FieldPan(enemy.x));
        DamageEnemy(enemy, kEnemyStrike);
    }
    if (boss_state.active && InsideDisc(boss_state.x, boss_state.y, radius)) {
        PlaySlotAt(SlotHit, FieldPan(boss_state.x));
        DamageBoss(kBossStrike);
    }
    for (Projectile& shot : enemy_shots) {
        if (!shot.active || !InsideDisc(shot.x, shot.y, radius)) continue;
        PlaySlotAt(SlotHit, FieldPan(shot.x));
        ClearProjectile(shot);  // erased, not merely stopped: the record is free again
    }
}

void DrawBomb() {
    const BombState& bomb = bomb_state;
    if (bomb.active == 0) return;
    // Fades out as it grows: 255 at nothing, 128 at 640 across.
    SetBlendMode(BlendAlpha, 255 - bomb.diameter * 255 / kBombEndDiameter);
    const float scale = static_cast<float>(bomb.diameter) / kPixelsPerScale;  // single precision
    DrawImageRotated(bomb.center_x, bomb.center_y, scale, DegreesToRadians(bomb.diameter),
                     game_images.bomb_effect_image, 1, 0);
    SetBlendMode(BlendNone, 0);
}
