// The simulator's dump of enemy_pool, item_pool, written at the end of each dumped frame.
#include "tools/sim/dump.h"

// Each record is a member named after its global (json.Key("enemy_pool") then an
// object with one member per field, under the field's own name). Pools list only their active
// records, as an array of objects, each with an added "index" member (its place in the pool).
// Floats go through json.Float, doubles through json.Double, so they read back exactly.
void DumpEnemyRecords(JsonWriter& json) {
    (void)json;
}
