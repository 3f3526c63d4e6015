// A hit on an enemy, and its destruction when the hit points run out: bursts, experience,
// energy, score and the item it carries. No state of its own.
#include <algorithm>

#include "game/enemies/effect.h"
#include "game/enemies/enemy.h"
#include "game/enemies/item.h"
#include "game/game_progress.h"
#include "game/player/player.h"
#include "game/play_field.h"
#include "game/sound_slots.h"
#include "platform/kit.h"
#include "shell/sound.h"

namespace {

constexpr std::int32_t kPointsPerHit = 1;
constexpr float kPushBack = 1.0f;             // pixels up per hit
constexpr int kBursts = 5;
constexpr std::int32_t kBurstSpread = 16;     // pixels either way of the centre
constexpr std::int32_t kExpPerEnemy = 1;
constexpr std::int32_t kEnergyLevels = 2;     // level / 2 energy per enemy
constexpr std::int32_t kItemSize = 16;        // pixels

}  // namespace

void DamageEnemy(Enemy& enemy, std::int32_t amount) {
    enemy.hp -= amount;
    AddScore(kPointsPerHit);
    enemy.y -= kPushBack;
    enemy.hit_flash = true;
    if (enemy.hp > 0) return;

    PlaySlotAt(SlotEnemyDestroyed, FieldPan(enemy.x));
    const std::int32_t x = static_cast<std::int32_t>(enemy.x);
    const std::int32_t y = static_cast<std::int32_t>(enemy.y);
    for (int burst = 0; burst < kBursts; ++burst) {
        // No offsets are drawn for a burst that finds the effect pool full.
        if (FirstFreeEffect() == nullptr) continue;
        const std::int32_t dx = RandomUpTo(2 * kBurstSpread) - kBurstSpread;
        const std::int32_t dy = RandomUpTo(2 * kBurstSpread) - kBurstSpread;
        SpawnEffect(x + dx, y + dy, EffectBurst);
    }
    GainWeaponExp(kExpPerEnemy);
    player_state.energy =
        std::min(player_state.energy + game_progress.level / kEnergyLevels, kMaxEnergy);
    AddScore(enemy.score_value);
    enemy.active = false;

    if (enemy.drop <= 0) return;
    Item* const item = FirstFreeItem();
    if (item == nullptr) return;  // a full item pool loses the item
    item->x = enemy.x;
    item->y = enemy.y;
    item->kind = enemy.drop - 1;
    item->width = kItemSize;
    item->height = kItemSize;
    item->active = true;
}
