// The simulator's dump of boss_state, bomb_state, written at the end of each dumped frame.
#include "game/boss/boss.h"
#include "game/player/bomb.h"
#include "tools/sim/dump.h"

// Copies two global records, the boss's and the bomb's, field by field into the JSON writer, each
// inside its own DumpRecord call. The member names are literals separate from the fields they
// read, so a field that is added or renamed has to be carried over here by hand. Both records are
// only read.
void DumpBossRecords(JsonWriter& json) {
    DumpRecord(json, "boss_state", [&json] {
        const BossState& b = boss_state;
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
    });
    DumpRecord(json, "bomb_state", [&json] {
        const BombState& m = bomb_state;
        json.IntMember("center_x", m.center_x);
        json.IntMember("center_y", m.center_y);
        json.IntMember("diameter", m.diameter);
        json.IntMember("growth", m.growth);
        // This flag goes out through IntMember, while the boss's flag of the same name goes
        // through BoolMember.
        json.IntMember("active", m.active);
    });
}
