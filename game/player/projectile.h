// Everything that flies: the player's shots and the hostile bullets, in two fixed pools.
// InitGame empties both pools at the start of every run.
#pragma once

#include <cstdint>

constexpr int kPlayerShotCount = 100;
constexpr int kEnemyShotCount = 200;
constexpr std::int32_t kHostileTarget = 9999;  // a `target` at or above this is a hostile bullet

// Target codes of NearestTarget: 0..49 an enemy record, kTargetBoss the boss.
constexpr std::int32_t kTargetBoss = 51;
constexpr std::int32_t kTargetNone = -1;

enum ProjectileKind : std::int32_t {
    ShotStraight = 0,
    ShotSpread = 1,
    ShotHoming = 2,
    BulletAimed = 3,
    BulletSlow = 4,
    BulletBar = 5,
    BulletFastBar = 6,
};

struct Projectile {
    float x;  // centre, pixels
    float y;
    std::int32_t width;   // hit box
    std::int32_t height;
    std::int32_t image;   // cell of shot_images
    float speed;          // pixels per frame; negative moves backwards along `angle`
    float max_speed;
    bool active;
    std::int32_t kind;    // ProjectileKind
    std::int32_t damage;
    std::int32_t angle;   // whole degrees: 0 left, 90 up, 180 right, 270 down
    std::int32_t target;  // kHostileTarget for bullets; a target code for homing shots
};

extern Projectile player_shots[kPlayerShotCount];
extern Projectile enemy_shots[kEnemyShotCount];

// The first inactive record of the pool, or nullptr when every record is in use.
Projectile* FirstFreePlayerShot();
Projectile* FirstFreeEnemyShot();

// Frees `shot` with its place, shape, picture and speeds back to 0 (kind, damage, angle and
// target stay: a launch sets them all again).
void ClearProjectile(Projectile& shot);
// Gives `shot` the shape, speed, picture and damage of `kind` at (x, y) and makes it active.
void LaunchProjectile(Projectile& shot, float x, float y, std::int32_t kind,
                      std::int32_t damage, std::int32_t angle);
// Steers, accelerates and moves one projectile, drops it off the field and applies its hits.
void UpdateProjectile(Projectile& shot);
// Every active player shot, then every active hostile bullet, centred on its position.
void DrawProjectiles();
// A homing shot's target from (x, y): the nearest active enemy within 1000 pixels, else the
// boss if present, else kTargetNone.
std::int32_t NearestTarget(float x, float y);
