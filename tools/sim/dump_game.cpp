// The simulator's dump of every record of play, written at the end of each dumped frame from
// the game's one list of its records and their fields.
#include <cstdint>
#include <type_traits>

#include "game/game_records.h"
#include "tools/sim/dump.h"

namespace {

// Writes one field as a member under its own name, by its type.
struct FieldWriter {
    JsonWriter& json;

    void operator()(const char* name, std::int32_t value) const { json.IntMember(name, value); }
    void operator()(const char* name, float value) const { json.FloatMember(name, value); }
    void operator()(const char* name, bool value) const { json.BoolMember(name, value); }
    template <std::size_t kCount>
    void operator()(const char* name, const std::int32_t (&values)[kCount]) const {
        DumpIntArray(json, name, values);
    }
};

}  // namespace

void DumpGameRecords(JsonWriter& json) {
    ForEachPlayRecord([&json](const char* name, const auto& records, const auto& fields) {
        const auto members = [&json, &fields](const auto& record) {
            ForEachField(record, fields, FieldWriter{json});
        };
        if constexpr (std::is_array_v<std::remove_cvref_t<decltype(records)>>) {
            DumpActiveRecords(json, name, records, members);
        } else {
            DumpRecord(json, name, [&] { members(records); });
        }
    });
}
