// Each enemy's frame: spin, weave, descend, leave the field, touch the ship and fire.
// No state of its own: it moves the records of enemy_pool.
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_fire.h"
#include "game/game_math.h"
#include "game/game_progress.h"
#include "game/play_field.h"
#include "game/player/geometry.h"
#include "game/player/player.h"
#include "game/sound_slots.h"
#include "platform/kit.h"
#include "shell/sound.h"

namespace {

constexpr std::int32_t kSpinStep = 2;        // degrees per frame
constexpr std::int32_t kFullTurn = 360;      // degrees; the angle restarts at 0, not at angle - 360
constexpr float kHalfSprite = 16.0f;         // half of the 32-pixel sprite
constexpr float kSprite = 32.0f;
constexpr std::int32_t kRingAngleMax = 90;   // degrees; drawn for every volley, used by the ring

}  // namespace

void UpdateEnemy(Enemy& enemy) {
    if (!enemy.active) return;

    if (enemy.kind == EnemySpinner || enemy.kind == EnemyWeaver) {
        enemy.angle += kSpinStep;
        if (enemy.angle >= kFullTurn) enemy.angle = 0;
    }

    if (enemy.kind == EnemyWeaver) {
        // Double sine of the whole-degree angle times the float speed, rounded to float once.
        const double sway = Sine(DegreesToRadians(enemy.angle)) * static_cast<double>(enemy.speed);
        enemy.x += static_cast<float>(sway);
        if (enemy.x + kHalfSprite > kFieldWidth) enemy.x = kFieldWidth - kHalfSprite;
        if (enemy.x - kHalfSprite < 0.0f) enemy.x = kHalfSprite;
    }

    // Only the whole pixels of the speed carry the enemy down; the fraction only widens the weave.
    enemy.y += static_cast<float>(static_cast<std::int32_t>(enemy.speed));

    // Gone once fully below the field, yet this frame it still touches and may fire.
    if (enemy.y - kSprite >= kFieldHeight) enemy.active = false;

    CheckEnemyContact(enemy);

    enemy.fire_timer += 1;
    if (enemy.fire_timer <= enemy.fire_interval) return;
    enemy.fire_timer = 0;
    // The ring's turn is drawn for every volley, whatever the pattern, to keep the draws in step.
    const std::int32_t first_angle = RandomUpTo(kRingAngleMax);
    // The level of the moment, not the one the enemy was made at.
    const std::int32_t level = game_progress.level;
    switch (enemy.fire_pattern) {
        case FireAimed: FireAimedVolley(enemy); break;
        case FireRing: FireRingVolley(enemy, first_angle, level); break;
        case FireTwin: FireTwinVolley(enemy); break;
        default: break;  // FireNone: silent
    }
}

void CheckEnemyContact(Enemy& enemy) {
    // Neither the ship's alive flag nor its protection is looked at here: the sound plays on
    // every frame of overlap and DamagePlayer decides whether the hit counts.
    if (!BoxesOverlap(static_cast<std::int32_t>(enemy.x), static_cast<std::int32_t>(enemy.y),
                      enemy.width, enemy.height, static_cast<std::int32_t>(player_state.x),
                      static_cast<std::int32_t>(player_state.y), player_state.width,
                      player_state.height))
        return;
    PlaySlotAt(SlotShipHit, FieldPan(player_state.x));
    DamagePlayer(enemy.contact_damage);
}
