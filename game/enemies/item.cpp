// The item pool: falling, the ship's magnet, collection and drawing of the items.
// InitGame clears the pool at the start of every run.
#include "game/enemies/item.h"

#include <algorithm>
#include <cmath>

#include "game/game_images.h"
#include "game/game_math.h"
#include "game/game_progress.h"
#include "game/play_field.h"
#include "game/player/geometry.h"
#include "game/player/player.h"
#include "game/sound_slots.h"
#include "platform/kit.h"
#include "shell/sound.h"

Item item_pool[kItemCount];

namespace {

constexpr float kFallSpeed = 5.0f;        // pixels per frame
constexpr std::int32_t kFallAngle = 270;  // degrees: straight down
constexpr float kMagnetRange = 100.0f;    // pixels from the ship's truncated centre, inclusive
constexpr float kMagnetSpeed = 10.0f;     // pixels per frame on each axis
constexpr int kItemHalf = 8;              // half of the 16-pixel picture

constexpr std::int32_t kLifeGain = 250;
constexpr std::int32_t kEnergyGain = 250;
constexpr std::int32_t kPowerExp = 15;
constexpr std::int32_t kCoinPerLevel = 100;  // points

}  // namespace

Item* FirstFreeItem() {
    for (Item& item : item_pool)
        if (!item.active) return &item;
    return nullptr;
}

void UpdateItem(Item& item) {
    if (!item.active) return;

    item.speed_y = kFallSpeed;
    item.speed_x = 0.0f;
    item.angle = kFallAngle;

    // The magnet is tested afresh every frame and ignores whether the ship is still alive.
    const float px = static_cast<float>(static_cast<std::int32_t>(player_state.x));
    const float py = static_cast<float>(static_cast<std::int32_t>(player_state.y));
    const float dx = item.x - px;
    const float dy = item.y - py;
    const float sum = dx * dx + dy * dy;  // in float, before the double root
    const float distance = static_cast<float>(std::sqrt(static_cast<double>(sum)));
    if (distance <= kMagnetRange) {
        const double degrees = ArcTangent2(static_cast<double>(dy), static_cast<double>(dx)) / kPi * 180.0;
        item.angle = static_cast<std::int32_t>(degrees);
        item.speed_x = kMagnetSpeed;
        item.speed_y = kMagnetSpeed;
    }

    const double heading = DegreesToRadians(item.angle);
    item.y -= static_cast<float>(Sine(heading) * static_cast<double>(item.speed_y));
    item.x -= static_cast<float>(Cosine(heading) * static_cast<double>(item.speed_x));

    if (BoxesOverlap(static_cast<std::int32_t>(item.x), static_cast<std::int32_t>(item.y), item.width,
                     item.height, static_cast<std::int32_t>(player_state.x),
                     static_cast<std::int32_t>(player_state.y), player_state.width,
                     player_state.height))
        CollectItem(item);

    if (item.y - static_cast<float>(item.height) > kFieldHeight) item.active = false;
}

void CollectItem(Item& item) {
    // A collection at a cap still uses the item up.
    switch (item.kind) {
        case ItemLife:
            PlaySlotAt(SlotSupply, FieldPan(item.x));
            player_state.life = std::min(player_state.life + kLifeGain, kMaxLife);
            break;
        case ItemEnergy:
            PlaySlotAt(SlotSupply, FieldPan(item.x));
            player_state.energy = std::min(player_state.energy + kEnergyGain, kMaxEnergy);
            break;
        case ItemBomb:
            PlaySlotAt(SlotSupply, FieldPan(item.x));
            player_state.bombs = std::min(player_state.bombs + 1, kMaxBombs);
            break;
        case ItemPower:
            PlaySlotAt(SlotPowerUp, FieldPan(item.x));
            GainWeaponExp(kPowerExp);
            break;
        case ItemCoin:
            PlaySlotAt(SlotCoin, FieldPan(item.x));
            AddScore(kCoinPerLevel * game_progress.level);
            break;
        default:
            break;  // an unknown kind vanishes without sound or effect
    }
    item.active = false;
}

void DrawItems() {
    for (const Item& item : item_pool) {
        if (!item.active || item.kind < 0 || item.kind >= kItemCells) continue;
        DrawImage(static_cast<int>(item.x) - kItemHalf, static_cast<int>(item.y) - kItemHalf,
                  game_images.item_images[item.kind], 1);
    }
}
