// The bomb: a growing disc that strikes enemies, the boss and hostile bullets for 36 frames.
// InitGame clears it; arming resets it.
#pragma once

#include <cstdint>

constexpr std::int32_t kBombEndDiameter = 1280;

struct BombState {
    std::int32_t center_x;  // fixed at arming
    std::int32_t center_y;
    std::int32_t diameter;  // hit radius = diameter / 2
    std::int32_t growth;    // added to diameter every frame
    std::int32_t active;    // 1 while under way
};

extern BombState bomb_state;

// The bomb key step of the ship: C just pressed, a bomb in stock and none under way sets one
// off at the ship's centre, with its sound, and restores 250 LP and EP.
void ArmBomb();
// Grows the disc and strikes everything of the enemy's whose centre lies inside it.
void UpdateBomb();
// The disc picture, fading as it grows; nothing while idle.
void DrawBomb();
