// The enemy pool: creation, movement, body contact, volleys, damage and defeat.
// InitGame clears the pool at the start of every run.
#pragma once

#include <cstdint>

constexpr int kEnemyCount = 50;

enum EnemyKind : std::int32_t {
    EnemySpinner = 1,
    EnemyDart = 2,
    EnemyWeaver = 3,
};

enum FirePattern : std::int32_t {
    FireNone = 0,
    FireAimed = 1,
    FireRing = 2,
    FireTwin = 3,
};

struct Enemy {
    float x;  // centre, pixels
    float y;
    std::int32_t width;   // hit box
    std::int32_t height;
    std::int32_t kind;    // EnemyKind; also the cell of unit_images
    float speed;          // descends by its integer part, weaves by its full value
    bool active;
    bool hit_flash;       // set by DamageEnemy, shown and cleared by the draw
    std::int32_t hp;
    std::int32_t contact_damage;
    std::int32_t drop;    // 0 nothing, else item kind + 1
    std::int32_t score_value;
    std::int32_t angle;   // degrees 0..360: sprite turn and weave phase
    std::int32_t fire_pattern;   // FirePattern
    std::int32_t fire_interval;  // a volley when fire_timer exceeds it
    std::int32_t fire_timer;
};

// Per-kind values, L the level at creation:
// speed = L / speed_divisor + speed_base (float), hp = L / hp_divisor + hp_base,
// contact_damage = L / contact_divisor + contact_base (double, truncated),
// score_value = score_per_level x L; the weaver alone starts at a random angle.
struct EnemyKindRow {
    std::int32_t width;
    std::int32_t height;
    float speed_divisor;
    float speed_base;
    std::int32_t hp_divisor;
    std::int32_t hp_base;
    double contact_divisor;
    double contact_base;
    std::int32_t score_per_level;
    bool random_angle;
};

// Indexed by EnemyKind; row 0 is never used.
extern const EnemyKindRow enemy_kinds[4];

extern Enemy enemy_pool[kEnemyCount];

// The first inactive record, or nullptr when every record is in use.
Enemy* FirstFreeEnemy();

// Fills `enemy` as a new enemy of `kind` (1..3) at (x, y) for `level`.
void SpawnEnemy(Enemy& enemy, float x, float y, std::int32_t level, std::int32_t kind);
// Spin, weave, descend, leave, contact and fire of one enemy; nothing when inactive.
void UpdateEnemy(Enemy& enemy);
// The enemy's body against the ship: the contact sound and DamagePlayer on overlap.
void CheckEnemyContact(Enemy& enemy);
// A hit of `amount` (the caller plays the hit sound); destroys the enemy when hp runs out.
void DamageEnemy(Enemy& enemy, std::int32_t amount);
// Every active enemy turned by its angle, and the hit overlay of every flashing record,
// active or not; clears every `hit_flash`.
void DrawEnemies();
