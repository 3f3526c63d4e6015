// The dump of every record of play, from the game's one list of its records and their fields:
// the simulator's frame lines and the state digest of a recorded run.
#include <cstdint>
#include <type_traits>

#include "dump/dump.h"
#include "platform/fnv1a.h"
#include "game/game_records.h"

namespace {

// Writes one field as a member under its own name, by its type.
template <typename Writer>
struct FieldWriter {
    Writer& json;

    void operator()(const char* name, std::int32_t value) const { json.IntMember(name, value); }
    void operator()(const char* name, float value) const { json.FloatMember(name, value); }
    void operator()(const char* name, bool value) const { json.BoolMember(name, value); }
    template <std::size_t kCount>
    void operator()(const char* name, const std::int32_t (&values)[kCount]) const {
        DumpIntArray(json, name, values);
    }
};

template <typename Writer>
void WriteGameRecords(Writer& json) {
    ForEachPlayRecord([&json](const char* name, const auto& records, const auto& fields) {
        const auto members = [&json, &fields](const auto& record) {
            ForEachField(record, fields, FieldWriter<Writer>{json});
        };
        if constexpr (std::is_array_v<std::remove_cvref_t<decltype(records)>>) {
            DumpActiveRecords(json, name, records, members);
        } else {
            DumpRecord(json, name, [&] { members(records); });
        }
    });
}

}  // namespace

void DumpGameRecords(JsonWriter& json) { WriteGameRecords(json); }

std::uint64_t GameRecordsDigest() {
    Fnv1aSink sink;
    BasicJsonWriter<Fnv1aSink> json(sink);
    json.BeginObject();
    WriteGameRecords(json);
    json.EndObject();
    return sink.hash;
}
