// The enemy pool and the enemies' routines; cleared by InitGame every run.
#include "game/enemies/enemy.h"

Enemy enemy_pool[kEnemyCount];
const EnemyKindRow enemy_kinds[4] = {};  // not built yet

Enemy* FirstFreeEnemy() { return nullptr; }  // not built yet
void SpawnEnemy(Enemy& /*enemy*/, float /*x*/, float /*y*/, std::int32_t /*level*/,
                std::int32_t /*kind*/) {}  // not built yet
void UpdateEnemy(Enemy& /*enemy*/) {}  // not built yet
void CheckEnemyContact(Enemy& /*enemy*/) {}  // not built yet
void DamageEnemy(Enemy& /*enemy*/, std::int32_t /*amount*/) {}  // not built yet
void DrawEnemies() {}  // not built yet
