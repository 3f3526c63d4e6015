// The enemies' volleys: where, of which kind and in which direction their shots start.
// No state: the shots live in enemy_shots, reset by InitGame.
#include "game/enemies/enemy_fire.h"

#include "game/enemies/enemy.h"
#include "game/player/projectile.h"
#include "game/play_field.h"
#include "game/sound_slots.h"
#include "shell/sound.h"

namespace {

constexpr std::int32_t kUnusedDamage = 0;      // hostile kinds take their damage from the level
constexpr std::int32_t kAimedByLaunch = 0;     // LaunchProjectile turns an aimed bullet itself
constexpr std::int32_t kRingShotsBase = 3;
constexpr std::int32_t kRingShotsLevels = 5;   // one more shot every 5 levels
constexpr std::int32_t kRingStepsBase = 3;
constexpr std::int32_t kRingStepsLevels = 10;  // one more direction every 10 levels
constexpr std::int32_t kFullTurn = 360;        // degrees
constexpr float kTwinOffset = 8.0f;            // pixels left and right of the centre
constexpr std::int32_t kStraightDown = 270;    // degrees

}  // namespace

void FireAimedVolley(const Enemy& enemy) {
    PlaySlotAt(SlotHostileFire, FieldPan(enemy.x));
    Projectile* const shot = FirstFreeEnemyShot();
    if (shot == nullptr) return;
    LaunchProjectile(*shot, enemy.x, enemy.y, BulletAimed, kUnusedDamage, kAimedByLaunch);
}

void FireRingVolley(const Enemy& enemy, std::int32_t first_angle, std::int32_t level) {
    PlaySlotAt(SlotHostileFire, FieldPan(enemy.x));
    // The count grows every 5 levels but the directions only every 10, so from level 5 on
    // the later shots lie on top of the first ones.
    const std::int32_t shots = level / kRingShotsLevels + kRingShotsBase;
    const std::int32_t step = kFullTurn / (level / kRingStepsLevels + kRingStepsBase);
    for (std::int32_t b = 0; b < shots; ++b) {
        Projectile* const shot = FirstFreeEnemyShot();
        if (shot == nullptr) continue;
        LaunchProjectile(*shot, enemy.x, enemy.y, BulletSlow, kUnusedDamage, step * b + first_angle);
    }
}

void FireTwinVolley(const Enemy& enemy) {
    PlaySlotAt(SlotHostileFire, FieldPan(enemy.x));
    for (std::int32_t i = 0; i < 2; ++i) {
        Projectile* const shot = FirstFreeEnemyShot();
        if (shot == nullptr) continue;
        // The left shot is a bar, the right one a fast bar.
        LaunchProjectile(*shot, enemy.x - kTwinOffset + 2.0f * kTwinOffset * static_cast<float>(i),
                         enemy.y, BulletBar + i, kUnusedDamage, kStraightDown);
    }
}
