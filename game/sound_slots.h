// The game scene's sound effects: the slot each one is loaded into and played from, and its file.
#pragma once

#include <iterator>

// The slot numbers are part of the game's rules: InitGame loads the files in this order, one
// to a slot, and every event plays its effect by number. A file that fails to load leaves its
// own slot silent and moves no other effect.
enum GameSlot : int {
    SlotSiren = 0,
    SlotWeaponSwitch = 1,
    SlotCoin = 2,
    SlotBombLaunch = 3,
    SlotHit = 4,
    SlotEnemyDestroyed = 5,
    SlotShipHit = 6,
    SlotVolley = 7,
    SlotPowerUp = 8,
    SlotSupply = 9,
    SlotDash = 10,
    SlotBossWounded = 11,
    SlotShipDestroyed = 12,
    SlotHostileFire = 13,
    SlotLevelUp = 14,
    SlotPowerDown = 15,
};

struct EffectFile {
    GameSlot slot;
    const char* path;
};

inline constexpr EffectFile kEffectFiles[] = {
    // slot                 file                          played when
    {SlotSiren,          "Sound/Siren1.mp3"},          // a boss level is reached
    {SlotWeaponSwitch,   "Sound/button02a.mp3"},       // the player switches weapon
    {SlotCoin,           "Sound/coin04.mp3"},          // a coin item is collected
    {SlotBombLaunch,     "Sound/launch01.mp3"},        // a bomb is set off
    {SlotHit,            "Sound/damage1.mp3"},         // a player's shot or the bomb hits
    {SlotEnemyDestroyed, "Sound/damage3.mp3"},         // an enemy is destroyed
    {SlotShipHit,        "Sound/damage6.mp3"},         // a hostile shot, an enemy or the boss hits the ship
    {SlotVolley,         "Sound/shoot01.mp3"},         // the player fires a volley
    {SlotPowerUp,        "Sound/powerup10.mp3"},       // a power item is collected; a weapon gains a level
    {SlotSupply,         "Sound/powerup04.mp3"},       // a life, energy or bomb item is collected
    {SlotDash,           "Sound/damage7.mp3"},         // the ship dashes
    {SlotBossWounded,    "Sound/explosion01.mp3"},     // the boss is hit below 100 hit points
    {SlotShipDestroyed,  "Sound/explosion02.mp3"},     // the ship is destroyed
    {SlotHostileFire,    "Sound/laser02.mp3"},         // an enemy or the boss fires
    {SlotLevelUp,        "Sound/Crrect_answer3.mp3"},  // the level rises
    {SlotPowerDown,      "Sound/powerdown03.mp3"},     // a weapon loses a level
};

static_assert(
    [] {
        for (int row = 0; row < static_cast<int>(std::size(kEffectFiles)); ++row)
            if (kEffectFiles[row].slot != row) return false;
        return true;
    }(),
    "kEffectFiles must list the slots 0, 1, 2, ... in order: row n is loaded into slot n");
