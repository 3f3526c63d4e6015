// The boss of every level ending in 9: arrival, the frame of its update, drawing, damage.
// InitGame clears its position, size, speeds and `active`; StartBoss sets the rest.
#pragma once

#include <cstdint>

constexpr int kBossKinds = 10;

struct BossState {
    float x;  // centre, pixels
    float y;
    std::int32_t width;   // hit box, 156
    std::int32_t height;  // 50
    float speed;          // pixels per frame
    float max_speed;      // normal cap
    bool active;
    std::int32_t hp;
    std::int32_t max_hp;
    std::int32_t kind;            // 0..9, the arrival level / 10
    std::int32_t fire_interval;   // volley threshold of fire_timer
    std::int32_t fire_timer;
    std::int32_t step;            // entry of the kind's row of BossMoveTable
    std::int32_t heading;         // whole degrees: 0 left, 90 up, 180 right, 270 down
    std::int32_t contact_damage;
    std::int32_t step_timer;      // frames left in a timed step
    std::int32_t step_duration;   // loaded into step_timer whenever a step ends
    bool hit_flash;               // hit since last drawn
};

extern BossState boss_state;

// Brings the boss of the current level's kind in above the top edge.
void StartBoss();
// Movement step, row end, body contact, attack counter; nothing while inactive.
void UpdateBoss();
// The boss picture (or its hit picture) and its hit-point bar; nothing while inactive.
void DrawBoss();
// The one way the boss loses hit points; destroys it below 0. Callers test `active` first.
void DamageBoss(std::int32_t amount);
