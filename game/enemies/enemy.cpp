// The enemy pool, the per-kind table, the creation of an enemy and the drawing of the pool.
// InitGame clears the pool at the start of every run.
#include "game/enemies/enemy.h"

#include "game/game_images.h"
#include "game/player/geometry.h"
#include "platform/kit.h"

Enemy enemy_pool[kEnemyCount];

// clang-format off
const EnemyKindRow enemy_kinds[4] = {
    //  width height  speed: L/div + base   hp: L/div + base  contact: L/div + base  score  random
    //                                                         (double, truncated)    per L  angle
    {   0,    0,      1.0f,    0.0f,        1,    0,           1.0,   0.0,            0,     false},  // unused
    {  25,   25,     50.0f,    3.0f,        3,    1,           3.0,   1.0,            2,     false},  // EnemySpinner
    {  30,   10,     30.0f,    4.0f,        4,    3,           1.5,   5.0,            3,     false},  // EnemyDart
    {  20,   20,     40.0f,    2.0f,        2,    0,           3.0,   3.0,            4,     true },  // EnemyWeaver
};
// clang-format on

namespace {

constexpr std::int32_t kFireIntervalBase = 100;  // frames; shortened by level / 2
constexpr std::int32_t kFireTimerStartMax = 50;  // frames already counted at creation
constexpr std::int32_t kDropRollMax = 100;       // the drop roll is 1..100
constexpr std::int32_t kAngleMax = 360;          // degrees; a weaver's start may be 360 itself

// The drop roll r, 1..100, against the lowest r of each drop, highest first.
struct DropRow {
    std::int32_t lowest_roll;
    std::int32_t drop;  // item kind + 1
};
// clang-format off
constexpr DropRow kDrops[] = {
    {98, 1},  // ItemLife    3 %
    {93, 2},  // ItemEnergy  5 %
    {91, 3},  // ItemBomb    2 %
    {81, 4},  // ItemPower  10 %
    {66, 5},  // ItemCoin   15 %
};                // 1..65: nothing, 65 %
// clang-format on

std::int32_t DropForRoll(std::int32_t roll) {
    for (const DropRow& row : kDrops)
        if (roll >= row.lowest_roll) return row.drop;
    return 0;
}

bool IsEnemyKind(std::int32_t kind) { return kind >= EnemySpinner && kind <= EnemyWeaver; }

}  // namespace

Enemy* FirstFreeEnemy() {
    for (Enemy& enemy : enemy_pool)
        if (!enemy.active) return &enemy;
    return nullptr;
}

void SpawnEnemy(Enemy& enemy, float x, float y, std::int32_t level, std::int32_t kind) {
    // The table has rows for the three kinds only; any other kind creates nothing.
    if (!IsEnemyKind(kind)) return;
    const EnemyKindRow& row = enemy_kinds[kind];

    enemy.x = x;
    enemy.y = y;
    enemy.kind = kind;
    enemy.active = true;
    enemy.angle = 0;
    // The draws come in this order: pattern, timer, drop, and the weaver's angle last.
    enemy.fire_pattern = RandomUpTo(FireTwin);
    enemy.fire_interval = kFireIntervalBase - level / 2;
    enemy.fire_timer = RandomUpTo(kFireTimerStartMax);
    enemy.drop = DropForRoll(RandomUpTo(kDropRollMax - 1) + 1);

    enemy.width = row.width;
    enemy.height = row.height;
    enemy.speed = static_cast<float>(level) / row.speed_divisor + row.speed_base;
    enemy.hp = level / row.hp_divisor + row.hp_base;
    // Integer division and the truncated double agree for every level 1..99; only the dart's
    // divisor of 1.5 needs the double.
    enemy.contact_damage =
        static_cast<std::int32_t>(static_cast<double>(level) / row.contact_divisor + row.contact_base);
    enemy.score_value = row.score_per_level * level;
    if (row.random_angle) enemy.angle = RandomUpTo(kAngleMax);
}

void DrawEnemies() {
    for (Enemy& enemy : enemy_pool) {
        const bool cell_ok = enemy.kind >= 0 && enemy.kind < kUnitCells;
        const int x = static_cast<int>(enemy.x);
        const int y = static_cast<int>(enemy.y);
        const double turn = DegreesToRadians(enemy.angle);
        if (enemy.active && cell_ok)
            DrawImageRotated(x, y, 1.0, turn, game_images.unit_images[enemy.kind], 1, 0);
        // A record destroyed this frame is inactive yet still shows its flash once.
        if (enemy.hit_flash && cell_ok)
            DrawImageRotated(x, y, 1.0, turn, game_images.unit_vanish_images[enemy.kind], 1, 0);
        enemy.hit_flash = false;
    }
}
