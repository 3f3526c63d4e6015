// The simulator's dump of enemy_pool and item_pool, written at the end of each dumped frame.
#include "game/enemies/enemy.h"
#include "game/enemies/item.h"
#include "tools/sim/dump.h"

// Hands two pools to DumpActiveRecords, each with a lambda that writes the members of the one
// record it is given. The lambdas hold no position or count, so which records appear is settled
// outside them. Names and fields are paired by hand, and a new field needs its own line here.
void DumpEnemyRecords(JsonWriter& json) {
    DumpActiveRecords(json, "enemy_pool", enemy_pool, [&json](const Enemy& e) {
        json.FloatMember("x", e.x);
        json.FloatMember("y", e.y);
        json.IntMember("width", e.width);
        json.IntMember("height", e.height);
        json.IntMember("kind", e.kind);
        json.FloatMember("speed", e.speed);
        json.BoolMember("active", e.active);
        json.BoolMember("hit_flash", e.hit_flash);
        json.IntMember("hp", e.hp);
        json.IntMember("contact_damage", e.contact_damage);
        json.IntMember("drop", e.drop);
        json.IntMember("score_value", e.score_value);
        json.IntMember("angle", e.angle);
        json.IntMember("fire_pattern", e.fire_pattern);
        json.IntMember("fire_interval", e.fire_interval);
        json.IntMember("fire_timer", e.fire_timer);
    });
    // An item carries its motion as two speed components beside the angle, where an enemy has a
    // single speed.
    DumpActiveRecords(json, "item_pool", item_pool, [&json](const Item& i) {
        json.FloatMember("x", i.x);
        json.FloatMember("y", i.y);
        json.FloatMember("speed_x", i.speed_x);
        json.FloatMember("speed_y", i.speed_y);
        json.IntMember("kind", i.kind);
        json.IntMember("angle", i.angle);
        json.IntMember("width", i.width);
        json.IntMember("height", i.height);
        json.BoolMember("active", i.active);
    });
}
