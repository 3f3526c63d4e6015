// The simulator's dump of the player records (player_state, player_shots, enemy_shots,
// effect_pool), written at the end of each dumped frame.
#include "game/enemies/effect.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "tools/sim/dump.h"

namespace {

// Writes the player's record and three pools, in a fixed order, to one JSON writer. The player is
// a single record, so its lambda takes no argument and reads the global itself; the pools' lambdas
// are given one element at a time. Both shot pools hold the same Projectile type and share this
// helper, so a field added here shows up in the dumps of both.
void ProjectileMembers(JsonWriter& json, const Projectile& s) {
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
}

}  // namespace

void DumpPlayerRecords(JsonWriter& json) {
    DumpRecord(json, "player_state", [&json] {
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
        // The two weapon arrays go through DumpIntArray, as IntMember takes one value.
        DumpIntArray(json, "weapon_level", p.weapon_level);
        DumpIntArray(json, "weapon_exp", p.weapon_exp);
        json.IntMember("invuln_frames", p.invuln_frames);
        json.BoolMember("dashing_x", p.dashing_x);
        json.BoolMember("dashing_y", p.dashing_y);
        json.IntMember("life", p.life);
        json.IntMember("energy", p.energy);
        json.IntMember("weapon", p.weapon);
        json.IntMember("fire_counter", p.fire_counter);
        json.IntMember("bombs", p.bombs);
        json.IntMember("death_frames", p.death_frames);
    });
    // Binds the writer to the helper, so that one callable with a single parameter serves both
    // shot pools.
    const auto projectile = [&json](const Projectile& s) { ProjectileMembers(json, s); };
    DumpActiveRecords(json, "player_shots", player_shots, projectile);
    DumpActiveRecords(json, "enemy_shots", enemy_shots, projectile);
    DumpActiveRecords(json, "effect_pool", effect_pool, [&json](const Effect& e) {
        // An effect's position is written as integers, unlike the float positions of the player
        // and the shots.
        json.IntMember("x", e.x);
        json.IntMember("y", e.y);
        json.IntMember("frame", e.frame);
        json.IntMember("tick", e.tick);
        json.IntMember("kind", e.kind);
        json.BoolMember("active", e.active);
    });
}
