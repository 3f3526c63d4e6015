// The player's ship: movement, dash, protection, damage, destruction and weapon experience.
// Reset by InitPlayer at the start of every run (a few fields live on, see InitPlayer).
#pragma once

#include <cstdint>

constexpr std::int32_t kWeaponCount = 3;
constexpr std::int32_t kMaxLife = 1000;
constexpr std::int32_t kMaxEnergy = 1000;
constexpr std::int32_t kMaxBombs = 5;

struct PlayerState {
    float x;              // centre, pixels
    float y;
    std::int32_t width;   // hit box
    std::int32_t height;  // shots start height / 3 above the centre
    float vx;             // pixels per frame
    float vy;
    float speed;          // cruising is capped at speed x 0.5, a dash starts at speed x 1.5
    bool alive;
    bool flash;           // protected and showing the hit overlay this frame; cleared by the draw
    std::int32_t weapon_level[kWeaponCount];  // 0 .. 6: straight, spread, homing
    std::int32_t weapon_exp[kWeaponCount];    // normally 0 .. 99
    std::int32_t invuln_frames;
    bool dashing_x;       // a horizontal dash is gliding: Left and Right are ignored
    bool dashing_y;
    std::int32_t life;    // LP, 0 .. 1000
    std::int32_t energy;  // EP, 0 .. 1000 at the end of every ship step
    std::int32_t weapon;  // selected weapon, 0 .. 2
    std::int32_t fire_counter;  // frames Z has been held since the last volley
    std::int32_t bombs;   // 0 .. kMaxBombs
    std::int32_t death_frames;  // frames of held white cover after the ship's destruction
};

extern PlayerState player_state;

// Start-of-run values; invuln_frames, fire_counter and flash keep what the last run left.
void InitPlayer();
// One ship step: steering, dash, limits, fire, weapon switch, bomb, protection, energy.
void UpdatePlayer();
// Draws the ship at its centre and its hit overlay while `flash` is set, then clears `flash`.
void DrawPlayer();
// A hit of `amount`; ignored while the ship is protected; destroys the ship below 0 LP.
void DamagePlayer(std::int32_t amount);
// Experience for the selected weapon; 100 or more raises its level by one.
void GainWeaponExp(std::int32_t amount);
// Experience taken from the selected weapon; below 0 lowers its level by one.
void LoseWeaponExp(std::int32_t amount);
