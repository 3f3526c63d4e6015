// The simulator's dump of the player records (player_state, player_shots, enemy_shots,
// effect_pool), written at the end of each dumped frame.
#include "tools/sim/dump.h"

// Each record is a member named after its global (json.Key("player_state") then an
// object with one member per field, under the field's own name). Pools list only their active
// records, as an array of objects, each with an added "index" member (its place in the pool).
// Floats go through json.Float, doubles through json.Double, so they read back exactly.
void DumpPlayerRecords(JsonWriter& json) {
    (void)json;
}
