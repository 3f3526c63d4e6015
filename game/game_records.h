// Every global record a run plays on, with the table of each one's fields: the one list that
// the tests' reset, the benchmark's save and restore, the simulator's dump (and with it the
// replay digests) and the soak's checks all walk, so a record or field added here reaches
// every one of them. The pictures' handles (game_images) are loaded by InitGame and only read
// after, so they are no part of play; ClearGameRecords clears them too.
#pragma once

#include <cstring>
#include <tuple>
#include <type_traits>

#include "game/boss/boss.h"
#include "game/enemies/effect.h"
#include "game/enemies/enemy.h"
#include "game/enemies/item.h"
#include "game/game_images.h"
#include "game/game_progress.h"
#include "game/player/bomb.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "game/record_fields.h"

// Each table names the fields in the record's own order: the order the dump writes them in.

inline constexpr std::tuple kGameProgressFields{
    Field{"score", &GameProgress::score},
    Field{"high_score", &GameProgress::high_score},
    Field{"level", &GameProgress::level},
    Field{"banner_x", &GameProgress::banner_x},
    Field{"banner_speed", &GameProgress::banner_speed},
    Field{"banner_hold", &GameProgress::banner_hold},
    Field{"banner_alpha", &GameProgress::banner_alpha},
    Field{"banner_state", &GameProgress::banner_state},
    Field{"banner_kind", &GameProgress::banner_kind},
    Field{"level_timer", &GameProgress::level_timer},
    Field{"scroll_speed", &GameProgress::scroll_speed},
    Field{"scroll_y", &GameProgress::scroll_y},
};
static_assert(ListsEveryField(kGameProgressFields), "a field of GameProgress is missing here");

inline constexpr std::tuple kPlayerStateFields{
    Field{"x", &PlayerState::x},
    Field{"y", &PlayerState::y},
    Field{"width", &PlayerState::width},
    Field{"height", &PlayerState::height},
    Field{"vx", &PlayerState::vx},
    Field{"vy", &PlayerState::vy},
    Field{"speed", &PlayerState::speed},
    Field{"alive", &PlayerState::alive},
    Field{"flash", &PlayerState::flash},
    Field{"weapon_level", &PlayerState::weapon_level},
    Field{"weapon_exp", &PlayerState::weapon_exp},
    Field{"invuln_frames", &PlayerState::invuln_frames},
    Field{"dashing_x", &PlayerState::dashing_x},
    Field{"dashing_y", &PlayerState::dashing_y},
    Field{"life", &PlayerState::life},
    Field{"energy", &PlayerState::energy},
    Field{"weapon", &PlayerState::weapon},
    Field{"fire_counter", &PlayerState::fire_counter},
    Field{"bombs", &PlayerState::bombs},
    Field{"death_frames", &PlayerState::death_frames},
};
static_assert(ListsEveryField(kPlayerStateFields), "a field of PlayerState is missing here");

inline constexpr std::tuple kProjectileFields{
    Field{"x", &Projectile::x},
    Field{"y", &Projectile::y},
    Field{"width", &Projectile::width},
    Field{"height", &Projectile::height},
    Field{"image", &Projectile::image},
    Field{"speed", &Projectile::speed},
    Field{"max_speed", &Projectile::max_speed},
    Field{"active", &Projectile::active},
    Field{"kind", &Projectile::kind},
    Field{"damage", &Projectile::damage},
    Field{"angle", &Projectile::angle},
    Field{"target", &Projectile::target},
};
static_assert(ListsEveryField(kProjectileFields), "a field of Projectile is missing here");

inline constexpr std::tuple kEffectFields{
    Field{"x", &Effect::x},
    Field{"y", &Effect::y},
    Field{"frame", &Effect::frame},
    Field{"tick", &Effect::tick},
    Field{"kind", &Effect::kind},
    Field{"active", &Effect::active},
};
static_assert(ListsEveryField(kEffectFields), "a field of Effect is missing here");

inline constexpr std::tuple kEnemyFields{
    Field{"x", &Enemy::x},
    Field{"y", &Enemy::y},
    Field{"width", &Enemy::width},
    Field{"height", &Enemy::height},
    Field{"kind", &Enemy::kind},
    Field{"speed", &Enemy::speed},
    Field{"active", &Enemy::active},
    Field{"hit_flash", &Enemy::hit_flash},
    Field{"hp", &Enemy::hp},
    Field{"contact_damage", &Enemy::contact_damage},
    Field{"drop", &Enemy::drop},
    Field{"score_value", &Enemy::score_value},
    Field{"angle", &Enemy::angle},
    Field{"fire_pattern", &Enemy::fire_pattern},
    Field{"fire_interval", &Enemy::fire_interval},
    Field{"fire_timer", &Enemy::fire_timer},
};
static_assert(ListsEveryField(kEnemyFields), "a field of Enemy is missing here");

inline constexpr std::tuple kItemFields{
    Field{"x", &Item::x},
    Field{"y", &Item::y},
    Field{"speed_x", &Item::speed_x},
    Field{"speed_y", &Item::speed_y},
    Field{"kind", &Item::kind},
    Field{"angle", &Item::angle},
    Field{"width", &Item::width},
    Field{"height", &Item::height},
    Field{"active", &Item::active},
};
static_assert(ListsEveryField(kItemFields), "a field of Item is missing here");

inline constexpr std::tuple kBossStateFields{
    Field{"x", &BossState::x},
    Field{"y", &BossState::y},
    Field{"width", &BossState::width},
    Field{"height", &BossState::height},
    Field{"speed", &BossState::speed},
    Field{"max_speed", &BossState::max_speed},
    Field{"active", &BossState::active},
    Field{"hp", &BossState::hp},
    Field{"max_hp", &BossState::max_hp},
    Field{"kind", &BossState::kind},
    Field{"fire_interval", &BossState::fire_interval},
    Field{"fire_timer", &BossState::fire_timer},
    Field{"step", &BossState::step},
    Field{"heading", &BossState::heading},
    Field{"contact_damage", &BossState::contact_damage},
    Field{"step_timer", &BossState::step_timer},
    Field{"step_duration", &BossState::step_duration},
    Field{"hit_flash", &BossState::hit_flash},
};
static_assert(ListsEveryField(kBossStateFields), "a field of BossState is missing here");

inline constexpr std::tuple kBombStateFields{
    Field{"center_x", &BombState::center_x},
    Field{"center_y", &BombState::center_y},
    Field{"diameter", &BombState::diameter},
    Field{"growth", &BombState::growth},
    Field{"active", &BombState::active},
};
static_assert(ListsEveryField(kBombStateFields), "a field of BombState is missing here");

// Calls visit(name, records, fields) for every record of play, in the order the dump writes
// them: `records` is the global itself, a single record or a pool (an array), and `fields`
// the table of its record type.
template <typename Visit>
void ForEachPlayRecord(Visit&& visit) {
    visit("game_progress", game_progress, kGameProgressFields);
    visit("player_state", player_state, kPlayerStateFields);
    visit("player_shots", player_shots, kProjectileFields);
    visit("enemy_shots", enemy_shots, kProjectileFields);
    visit("effect_pool", effect_pool, kEffectFields);
    visit("enemy_pool", enemy_pool, kEnemyFields);
    visit("item_pool", item_pool, kItemFields);
    visit("boss_state", boss_state, kBossStateFields);
    visit("bomb_state", bomb_state, kBombStateFields);
}

// Calls visit(index, record) for each record of a pool, or visit(0, record) for a single one.
template <typename Records, typename Visit>
void ForEachIndexedRecord(Records& records, Visit&& visit) {
    if constexpr (std::is_array_v<Records>) {
        for (int i = 0; i < static_cast<int>(std::extent_v<Records>); ++i) visit(i, records[i]);
    } else {
        visit(0, records);
    }
}

// Every game record back to its program-start zero, the pictures' handles included: where
// tests and tools start from.
inline void ClearGameRecords() {
    ForEachPlayRecord([](const char*, auto& records, const auto&) { std::memset(&records, 0, sizeof records); });
    std::memset(&game_images, 0, sizeof game_images);
}
