// The record dump: each record written as a member of a JSON object, for the simulator's
// per-frame dumps and the digests that replays are checked with.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dump/json_writer.h"

// Every record is a member named after its global, an object with one member per field under
// the field's own name. Pools list only their active records, as an array of such objects,
// each with an added "index" member first (its place in the pool). Floats go through
// json.Float, doubles through json.Double, so they read back exactly.

// The member `name`: an object holding what `fields()` writes.
template <typename Fields>
void DumpRecord(auto& json, const char* name, Fields fields) {
    json.Key(name);
    json.BeginObject();
    fields();
    json.EndObject();
}

// The member `name`: the pool's active records in pool order, each an object holding its
// "index" and then what `fields(record)` writes.
template <typename Record, std::size_t kCount, typename Fields>
void DumpActiveRecords(auto& json, const char* name, const Record (&pool)[kCount], Fields fields) {
    json.Key(name);
    json.BeginArray();
    for (std::size_t index = 0; index < kCount; ++index) {
        const Record& record = pool[index];
        if (!record.active) continue;
        json.BeginObject();
        json.IntMember("index", static_cast<std::int64_t>(index));
        fields(record);
        json.EndObject();
    }
    json.EndArray();
}

// The member `name`: an array of whole numbers.
void DumpIntArray(auto& json, const char* name, const auto& values) {
    json.Key(name);
    json.BeginArray();
    for (auto v : values) json.Int(v);
    json.EndArray();
}

// scene_manager, screen_fade, keyboard_state, sound_slots, music_fade, title_state,
// result_state. The 256-entry key arrays only when `with_keys` is set.
void DumpShellRecords(JsonWriter& json, bool with_keys);
// Every record of play (game/game_records.h), in that list's order.
void DumpGameRecords(JsonWriter& json);
// The state digest of a run: the 64-bit FNV-1a hash of the records of play as one JSON object,
// "{" + what DumpGameRecords writes + "}", taken without building the text.
std::uint64_t GameRecordsDigest();
