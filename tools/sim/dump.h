// The simulator's per-frame dump: one routine per area writes its global records as members
// of the frame's JSON object, in this order: shell, game, player, enemies, boss.
#pragma once

#include "tools/sim/json_writer.h"

// scene_manager, screen_fade, keyboard_state, sound_slots, music_fade, title_state,
// result_state. The 256-entry key arrays only when `with_keys` is set.
void DumpShellRecords(JsonWriter& json, bool with_keys);
// game_progress
void DumpGameRecords(JsonWriter& json);
// player_state, player_shots, enemy_shots, effect_pool
void DumpPlayerRecords(JsonWriter& json);
// enemy_pool, item_pool
void DumpEnemyRecords(JsonWriter& json);
// boss_state, bomb_state
void DumpBossRecords(JsonWriter& json);
