// The weapons' tables, the fire step and the weapon switch; their state lives in player_state.
#include "game/player/weapons.h"

#include "game/player/player.h"
#include "game/player/projectile.h"
#include "game/play_field.h"
#include "game/sound_slots.h"
#include "platform/kit.h"
#include "shell/keyboard.h"
#include "shell/sound.h"

// x offsets in pixels from the ship's centre; the right-hand shot of levels 1 to 3 sits one
// pixel further out than the left-hand one.
const std::int32_t StraightOffsets[kTopWeaponLevel + 1][kTopWeaponLevel + 1] = {
    {0},
    {-10, 11},
    {-10, 0, 11},
    {-10, -5, 5, 11},
    {-13, -8, 0, 8, 13},
    {-13, -8, -4, 4, 8, 13},
    {-15, -10, -5, 0, 5, 10, 15},
};

// Degrees, 90 straight up; a row holds 2 x level + 3 angles and is read by that count.
const std::int32_t SpreadAngles[kTopWeaponLevel + 1][2 * kTopWeaponLevel + 3] = {
    {60, 90, 120},
    {60, 75, 90, 105, 120},
    {60, 70, 80, 90, 100, 110, 120},
    {50, 60, 70, 80, 90, 100, 110, 120, 130},
    {40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140},
    {40, 50, 58, 66, 74, 82, 90, 98, 106, 114, 122, 130, 140},
    {40, 47, 55, 62, 69, 76, 83, 90, 97, 104, 111, 118, 125, 132, 140},
};

namespace {

constexpr std::int32_t kShotAngleUp = 90;  // degrees

constexpr std::int32_t kStraightInterval = 5;   // frames of Z held per volley
constexpr std::int32_t kSpreadInterval = 20;    // minus the level
constexpr std::int32_t kHomingInterval = 15;    // minus twice the level
constexpr std::int32_t kStraightEnergy = 1;     // per shot
constexpr std::int32_t kSpreadEnergy = 2;
constexpr std::int32_t kHomingEnergy = 5;
constexpr int kHomingJitter = 20;               // RandomUpTo range; minus 10 gives -10..10
constexpr std::int32_t kHomingJitterCentre = 10;

std::int32_t WeaponLevel(std::int32_t weapon) {
    std::int32_t level = player_state.weapon_level[weapon];
    // The tables have rows 0..6 only.
    if (level < 0) level = 0;
    if (level > kTopWeaponLevel) level = kTopWeaponLevel;
    return level;
}

// Shots start from the ship's centre raised by a third of its height (an integer third).
float ShotStartY() {
    return player_state.y - static_cast<float>(player_state.height / 3);
}

// Each shot of a volley sees the energy the earlier ones left; a skipped shot costs nothing.
Projectile* PayForShot(std::int32_t cost) {
    if (player_state.energy <= 0) return nullptr;
    Projectile* shot = FirstFreePlayerShot();
    if (shot == nullptr) return nullptr;
    player_state.energy -= cost;
    return shot;
}

void FireStraight() {
    const std::int32_t level = WeaponLevel(WeaponStraight);
    if (player_state.fire_counter < kStraightInterval) return;
    player_state.fire_counter = 0;
    if (player_state.energy <= 0) return;
    PlaySlotAt(SlotVolley, FieldPan(player_state.x));
    const float start_y = ShotStartY();
    for (std::int32_t i = 0; i <= level; ++i) {
        Projectile* shot = PayForShot(kStraightEnergy);
        if (shot == nullptr) continue;
        LaunchProjectile(*shot, player_state.x + static_cast<float>(StraightOffsets[level][i]),
                         start_y, ShotStraight, level / 2 + 1, kShotAngleUp);
    }
}

void FireSpread() {
    const std::int32_t level = WeaponLevel(WeaponSpread);
    if (player_state.fire_counter < kSpreadInterval - level) return;
    player_state.fire_counter = 0;
    if (player_state.energy <= 0) return;
    PlaySlotAt(SlotVolley, FieldPan(player_state.x));
    const float start_y = ShotStartY();
    for (std::int32_t i = 0; i < 2 * level + 3; ++i) {
        Projectile* shot = PayForShot(kSpreadEnergy);
        if (shot == nullptr) continue;
        LaunchProjectile(*shot, player_state.x, start_y, ShotSpread, level + 1,
                         SpreadAngles[level][i]);
    }
}

void FireHoming() {
    const std::int32_t level = WeaponLevel(WeaponHoming);
    if (player_state.fire_counter < kHomingInterval - 2 * level) return;
    // The count is kept while energy is out, so the launcher fires as soon as it returns.
    if (player_state.energy <= 0) return;
    PlaySlotAt(SlotVolley, FieldPan(player_state.x));
    player_state.fire_counter = 0;
    Projectile* shot = FirstFreePlayerShot();
    if (shot == nullptr) return;
    player_state.energy -= kHomingEnergy;
    // x first, then y: the order of the draws is part of the behaviour.
    const std::int32_t jitter_x = RandomUpTo(kHomingJitter) - kHomingJitterCentre;
    const std::int32_t jitter_y = RandomUpTo(kHomingJitter) - kHomingJitterCentre;
    const std::int32_t damage = static_cast<std::int32_t>(level * 1.5);  // double, truncated
    LaunchProjectile(*shot, player_state.x - static_cast<float>(jitter_x),
                     ShotStartY() + static_cast<float>(jitter_y), ShotHoming, damage, 0);
}

}  // namespace

void FireWeapon() {
    player_state.fire_counter += 1;
    switch (player_state.weapon) {
        case WeaponStraight: FireStraight(); break;
        case WeaponSpread: FireSpread(); break;
        case WeaponHoming: FireHoming(); break;
        default: break;
    }
}

void SwitchWeapon() {
    if (!KeyJustPressed(KeyWeapon)) return;
    PlaySlotAt(SlotWeaponSwitch, FieldPan(player_state.x));
    // The counter, levels and experience stay as they are.
    player_state.weapon = (player_state.weapon + 1) % kWeaponCount;
}
