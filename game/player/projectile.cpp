// Owns player_shots and enemy_shots, everything that flies; InitGame empties both pools every
// run. Launch, flight, leaving the field and every hit a projectile takes part in.
#include "game/player/projectile.h"

#include <cmath>

#include "game/boss/boss.h"
#include "game/enemies/effect.h"
#include "game/enemies/enemy.h"
#include "game/game_images.h"
#include "game/game_progress.h"
#include "game/play_field.h"
#include "game/player/geometry.h"
#include "game/player/player.h"
#include "game/player/weapons.h"
#include "game/sound_slots.h"
#include "platform/kit.h"
#include "shell/sound.h"

Projectile player_shots[kPlayerShotCount];
Projectile enemy_shots[kEnemyShotCount];

namespace {

// What a launch gives each kind. Damage is the launcher's argument for the player's shots;
// hostile bullets take L x level_factor / level_divisor + level_base, L the current level.
struct ProjectileKindRow {
    std::int32_t width;
    std::int32_t height;
    float max_speed;  // pixels per frame
    std::int32_t image;
    bool damage_from_argument;
    std::int32_t level_factor;
    std::int32_t level_divisor;
    std::int32_t level_base;
    std::int32_t target;
};

constexpr std::int32_t kPlayerShotTarget = 1;

const ProjectileKindRow kProjectileKinds[] = {
    //  w   h  max    img  arg    fac div base  target
    {   5, 10, 20.0f, 0,   true,  0,  1,  0,   kPlayerShotTarget},  // ShotStraight
    {   8,  8, 15.0f, 1,   true,  0,  1,  0,   kPlayerShotTarget},  // ShotSpread
    {   8,  8, 20.0f, 1,   true,  0,  1,  0,   kPlayerShotTarget},  // ShotHoming
    {   5, 10, 10.0f, 3,   false, 1,  2,  1,   kHostileTarget},     // BulletAimed
    {   8,  8,  5.0f, 3,   false, 1,  1,  1,   kHostileTarget},     // BulletSlow
    {  16,  5, 20.0f, 4,   false, 2,  1,  0,   kHostileTarget},     // BulletBar
    {  16,  5, 25.0f, 5,   false, 2,  1,  0,   kHostileTarget},     // BulletFastBar
};
constexpr std::int32_t kProjectileKindCount =
    static_cast<std::int32_t>(sizeof kProjectileKinds / sizeof kProjectileKinds[0]);

constexpr float kHomingLaunchSpeed = -10.0f;  // pixels per frame: it backs away first
constexpr std::int32_t kFallbackAngle = 90;   // a homing shot with nothing to chase flies up
constexpr float kAcceleration = 1.0f;         // pixels per frame per frame
constexpr double kHomingBossFactor = 1.5;     // homing shots hit the boss harder
constexpr std::int32_t kTopHomingLevel = 6;   // the level at which a lost target is replaced

// A projectile is dropped once it is this far outside the play field (pixels).
constexpr float kTopMargin = 16.0f;
constexpr float kOtherMargin = 64.0f;

constexpr int kBossHitSoundChance = 3;  // the sound plays when RandomUpTo gives this
constexpr float kTargetRange = 1000.0f;  // pixels; an enemy at exactly this distance is out

constexpr std::int32_t kHalfShot = 8;  // pixels: the shot pictures are 16 x 16
constexpr int kTransparent = 1;

template <int kCount>
Projectile* FirstFree(Projectile (&pool)[kCount]) {
    for (Projectile& shot : pool) {
        if (!shot.active) return &shot;
    }
    return nullptr;
}

std::int32_t Trunc(float value) { return static_cast<std::int32_t>(value); }

bool Overlaps(const Projectile& shot, float x, float y, std::int32_t width, std::int32_t height) {
    return BoxesOverlap(Trunc(shot.x), Trunc(shot.y), shot.width, shot.height, Trunc(x), Trunc(y),
                        width, height);
}

// Turns a homing shot toward its target; the angle is taken before the target's `active`
// flag, so a shot whose target has just gone heads for where it was last.
void SteerHomingShot(Projectile& shot) {
    bool target_gone = false;
    if (shot.target == kTargetBoss) {
        shot.angle = AimAngle(shot.x, shot.y, boss_state.x, boss_state.y);
        target_gone = !boss_state.active;
    } else if (shot.target >= 0 && shot.target < kEnemyCount) {
        const Enemy& enemy = enemy_pool[shot.target];
        shot.angle = AimAngle(shot.x, shot.y, enemy.x, enemy.y);
        target_gone = !enemy.active;
    } else {
        target_gone = true;  // no record to follow: it can only fly straight on
    }
    if (!target_gone) return;
    if (player_state.weapon_level[WeaponHoming] == kTopHomingLevel) {
        shot.target = NearestTarget(shot.x, shot.y);  // -1 stays in `target`
        if (shot.target == kTargetNone) shot.kind = ShotSpread;
    } else {
        shot.kind = ShotSpread;
    }
}

void HitEnemiesAndBoss(Projectile& shot) {
    // The shot's own flag is not looked at again: one shot damages every enemy it overlaps.
    for (Enemy& enemy : enemy_pool) {
        if (!enemy.active) continue;
        if (!Overlaps(shot, enemy.x, enemy.y, enemy.width, enemy.height)) continue;
        shot.active = false;
        SpawnEffect(Trunc(shot.x), Trunc(shot.y), EffectBurst);
        PlaySlotAt(SlotHit, FieldPan(shot.x));
        DamageEnemy(enemy, shot.damage);
    }
    if (boss_state.active &&
        Overlaps(shot, boss_state.x, boss_state.y, boss_state.width, boss_state.height)) {
        shot.active = false;
        SpawnEffect(Trunc(shot.x), Trunc(shot.y), EffectBurst);
        // About one boss hit in four is heard.
        if (RandomUpTo(kBossHitSoundChance) == kBossHitSoundChance) PlaySlotAt(SlotHit, FieldPan(shot.x));
        std::int32_t amount = shot.damage;
        if (shot.kind == ShotHoming) {
            amount = static_cast<std::int32_t>(shot.damage * kHomingBossFactor);
        }
        DamageBoss(amount);
    }
}

void HitShip(Projectile& bullet) {
    // The ship's `alive` is not looked at: bullets keep striking where it was destroyed.
    if (!Overlaps(bullet, player_state.x, player_state.y, player_state.width,
                  player_state.height)) {
        return;
    }
    // Bars pass through and strike again in every frame of overlap.
    if (bullet.kind != BulletBar && bullet.kind != BulletFastBar) bullet.active = false;
    SpawnEffect(Trunc(bullet.x), Trunc(bullet.y), EffectBurst);
    PlaySlotAt(SlotShipHit, FieldPan(bullet.x));
    DamagePlayer(bullet.damage);
}

}  // namespace

Projectile* FirstFreePlayerShot() { return FirstFree(player_shots); }
Projectile* FirstFreeEnemyShot() { return FirstFree(enemy_shots); }

void ClearProjectile(Projectile& shot) {
    shot.x = 0.0f;
    shot.y = 0.0f;
    shot.width = 0;
    shot.height = 0;
    shot.image = 0;
    shot.speed = 0.0f;
    shot.max_speed = 0.0f;
    shot.active = false;
}

void LaunchProjectile(Projectile& shot, float x, float y, std::int32_t kind, std::int32_t damage,
                      std::int32_t angle) {
    if (kind < 0 || kind >= kProjectileKindCount) return;  // no such kind: nothing is launched
    const ProjectileKindRow& row = kProjectileKinds[kind];
    shot.kind = kind;
    shot.angle = angle;
    shot.x = x;
    shot.y = y;
    shot.speed = 0.0f;
    shot.width = row.width;
    shot.height = row.height;
    shot.max_speed = row.max_speed;
    shot.image = row.image;
    shot.damage = row.damage_from_argument
                      ? damage
                      : game_progress.level * row.level_factor / row.level_divisor + row.level_base;
    shot.target = row.target;
    if (kind == ShotHoming) {
        shot.target = NearestTarget(x, y);
        if (shot.target == kTargetNone) {
            // Nothing to chase: it flies up as a spread shot but keeps its homing shape.
            shot.angle = kFallbackAngle;
            shot.kind = ShotSpread;
            shot.target = kPlayerShotTarget;
        }
        shot.speed = kHomingLaunchSpeed;
    }
    if (kind == BulletAimed) {
        shot.angle = AimAngle(x, y, player_state.x, player_state.y);
    }
    shot.active = true;
}

void UpdateProjectile(Projectile& shot) {
    if (!shot.active) return;
    if (shot.kind == ShotHoming) SteerHomingShot(shot);

    shot.speed = shot.speed + kAcceleration;
    if (shot.speed > shot.max_speed) shot.speed = shot.max_speed;
    MoveAlongHeading(shot.x, shot.y, shot.angle, shot.speed);

    // A shot that leaves in this frame still hits what it overlaps in this frame.
    if (shot.y + kTopMargin < 0.0f || shot.y - kOtherMargin > kFieldHeight ||
        shot.x + kOtherMargin < 0.0f || shot.x - kOtherMargin > kFieldWidth) {
        shot.active = false;
    }

    if (shot.target < kHostileTarget) {
        HitEnemiesAndBoss(shot);
    } else {
        HitShip(shot);
    }
}

void DrawProjectiles() {
    // The player's shots first, under the hostile bullets.
    for (const Projectile& shot : player_shots) {
        if (!shot.active) continue;
        DrawImage(Trunc(shot.x) - kHalfShot, Trunc(shot.y) - kHalfShot,
                  game_images.shot_images[shot.image], kTransparent);
    }
    for (const Projectile& shot : enemy_shots) {
        if (!shot.active) continue;
        DrawImage(Trunc(shot.x) - kHalfShot, Trunc(shot.y) - kHalfShot,
                  game_images.shot_images[shot.image], kTransparent);
    }
}

// One of the shared geometry rules with the others in geometry.cpp, but the only one that reads
// the enemy and boss records: kept beside its one caller.
std::int32_t NearestTarget(float x, float y) {
    float best = kTargetRange;
    std::int32_t result = kTargetNone;
    for (std::int32_t i = 0; i < kEnemyCount; ++i) {
        const Enemy& enemy = enemy_pool[i];
        if (!enemy.active) continue;
        const float dx = x - static_cast<float>(static_cast<std::int32_t>(enemy.x));
        const float dy = y - static_cast<float>(static_cast<std::int32_t>(enemy.y));
        const float sum = dx * dx + dy * dy;  // single precision
        const float distance = static_cast<float>(std::sqrt(static_cast<double>(sum)));
        // Strictly closer: of two at the same distance the lower index stays.
        if (distance < best) {
            best = distance;
            result = i;
        }
    }
    // The boss is the fallback only, however close it is.
    if (result == kTargetNone && boss_state.active) result = kTargetBoss;
    return result;
}
