// The simulator's dump of boss_state, bomb_state, written at the end of each dumped frame.
#include "game/boss/bomb.h"
#include "game/boss/boss.h"
#include "tools/sim/dump.h"

// Each record is a member named after its global (json.Key("boss_state") then an
// object with one member per field, under the field's own name). Pools list only their active
// records, as an array of objects, each with an added "index" member (its place in the pool).
// Floats go through json.Float, doubles through json.Double, so they read back exactly.
void DumpBossRecords(JsonWriter& json) {
    const BossState& b = boss_state;
    json.Key("boss_state");
    json.BeginObject();
    json.FloatMember("x", b.x);
    json.FloatMember("y", b.y);
    json.IntMember("width", b.width);
    json.IntMember("height", b.height);
    json.FloatMember("speed", b.speed);
    json.FloatMember("max_speed", b.max_speed);
    json.BoolMember("active", b.active);
    json.IntMember("hp", b.hp);
    json.IntMember("max_hp", b.max_hp);
    json.IntMember("kind", b.kind);
    json.IntMember("fire_interval", b.fire_interval);
    json.IntMember("fire_timer", b.fire_timer);
    json.IntMember("step", b.step);
    json.IntMember("heading", b.heading);
    json.IntMember("contact_damage", b.contact_damage);
    json.IntMember("step_timer", b.step_timer);
    json.IntMember("step_duration", b.step_duration);
    json.BoolMember("hit_flash", b.hit_flash);
    json.EndObject();

    const BombState& m = bomb_state;
    json.Key("bomb_state");
    json.BeginObject();
    json.IntMember("center_x", m.center_x);
    json.IntMember("center_y", m.center_y);
    json.IntMember("diameter", m.diameter);
    json.IntMember("growth", m.growth);
    json.IntMember("active", m.active);
    json.EndObject();
}
