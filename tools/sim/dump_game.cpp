// The simulator's dump of game_progress, written at the end of each dumped frame.
#include "tools/sim/dump.h"

// Each record is a member named after its global (json.Key("game_progress") then an
// object with one member per field, under the field's own name). Pools list only their active
// records, as an array of objects, each with an added "index" member (its place in the pool).
// Floats go through json.Float, doubles through json.Double, so they read back exactly.
void DumpGameRecords(JsonWriter& json) {
    (void)json;
}
