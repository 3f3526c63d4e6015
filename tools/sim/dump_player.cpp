// The simulator's dump of the player records (player_state, player_shots, enemy_shots,
// effect_pool), written at the end of each dumped frame.
#include "game/enemies/effect.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "tools/sim/dump.h"

// Each record is a member named after its global, an object with one member per field under
// the field's own name. Pools list only their active records, each with an added "index".
namespace {

void IntArray(JsonWriter& json, const char* name, const std::int32_t (&values)[kWeaponCount]) {
    json.Key(name);
    json.BeginArray();
    for (std::int32_t v : values) json.Int(v);
    json.EndArray();
}

void PlayerStateMembers(JsonWriter& json) {
    const PlayerState& p = player_state;
    json.FloatMember("x", p.x);
    json.FloatMember("y", p.y);
    json.IntMember("width", p.width);
    json.IntMember("height", p.height);
    json.FloatMember("vx", p.vx);
    json.FloatMember("vy", p.vy);
    json.FloatMember("speed", p.speed);
    json.BoolMember("alive", p.alive);
    json.BoolMember("flash", p.flash);
    IntArray(json, "weapon_level", p.weapon_level);
    IntArray(json, "weapon_exp", p.weapon_exp);
    json.IntMember("invuln_frames", p.invuln_frames);
    json.BoolMember("dashing_x", p.dashing_x);
    json.BoolMember("dashing_y", p.dashing_y);
    json.IntMember("life", p.life);
    json.IntMember("energy", p.energy);
    json.IntMember("weapon", p.weapon);
    json.IntMember("fire_counter", p.fire_counter);
    json.IntMember("bombs", p.bombs);
    json.IntMember("death_frames", p.death_frames);
}

template <int kCount>
void ProjectilePool(JsonWriter& json, const char* name, const Projectile (&pool)[kCount]) {
    json.Key(name);
    json.BeginArray();
    for (int i = 0; i < kCount; ++i) {
        const Projectile& s = pool[i];
        if (!s.active) continue;
        json.BeginObject();
        json.IntMember("index", i);
        json.FloatMember("x", s.x);
        json.FloatMember("y", s.y);
        json.IntMember("width", s.width);
        json.IntMember("height", s.height);
        json.IntMember("image", s.image);
        json.FloatMember("speed", s.speed);
        json.FloatMember("max_speed", s.max_speed);
        json.BoolMember("active", s.active);
        json.IntMember("kind", s.kind);
        json.IntMember("damage", s.damage);
        json.IntMember("angle", s.angle);
        json.IntMember("target", s.target);
        json.EndObject();
    }
    json.EndArray();
}

void EffectPool(JsonWriter& json) {
    json.Key("effect_pool");
    json.BeginArray();
    for (int i = 0; i < kEffectCount; ++i) {
        const Effect& e = effect_pool[i];
        if (!e.active) continue;
        json.BeginObject();
        json.IntMember("index", i);
        json.IntMember("x", e.x);
        json.IntMember("y", e.y);
        json.IntMember("frame", e.frame);
        json.IntMember("tick", e.tick);
        json.IntMember("kind", e.kind);
        json.BoolMember("active", e.active);
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace

void DumpPlayerRecords(JsonWriter& json) {
    json.Key("player_state");
    json.BeginObject();
    PlayerStateMembers(json);
    json.EndObject();
    ProjectilePool(json, "player_shots", player_shots);
    ProjectilePool(json, "enemy_shots", enemy_shots);
    EffectPool(json);
}
