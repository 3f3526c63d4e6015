// The two projectile pools and the launch, flight and hits; emptied by InitGame every run.
#include "game/player/projectile.h"

Projectile player_shots[kPlayerShotCount];
Projectile enemy_shots[kEnemyShotCount];

Projectile* FirstFreePlayerShot() { return nullptr; }  // not built yet
Projectile* FirstFreeEnemyShot() { return nullptr; }  // not built yet
void LaunchProjectile(Projectile& /*shot*/, float /*x*/, float /*y*/, std::int32_t /*kind*/,
                      std::int32_t /*damage*/, std::int32_t /*angle*/) {}  // not built yet
void UpdateProjectile(Projectile& /*shot*/) {}  // not built yet
void DrawProjectiles() {}  // not built yet
