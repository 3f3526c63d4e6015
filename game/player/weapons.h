// The three weapons: the fire step while Z is held and the switch on X. The tables are const;
// the weapon state itself lives in player_state.
#pragma once

#include <cstdint>

enum WeaponId : std::int32_t {
    WeaponStraight = 0,
    WeaponSpread = 1,
    WeaponHoming = 2,
};

constexpr std::int32_t kTopWeaponLevel = 6;

// x offsets from the ship's centre of the straight gun's shots; row = level, entries 0..level.
extern const std::int32_t StraightOffsets[kTopWeaponLevel + 1][kTopWeaponLevel + 1];
// Degrees of the spread gun's shots; row = level, entries 0..2 x level + 2.
extern const std::int32_t SpreadAngles[kTopWeaponLevel + 1][2 * kTopWeaponLevel + 3];

// One frame of Z held: counts toward the next volley and fires it.
void FireWeapon();
// Runs every frame; when X has just been pressed, the next weapon, wrapping after the homing
// launcher.
void SwitchWeapon();
