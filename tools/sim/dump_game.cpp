// The simulator's dump of game_progress, written at the end of each dumped frame.
#include "game/game_progress.h"
#include "tools/sim/dump.h"

void DumpGameRecords(JsonWriter& json) {
    DumpRecord(json, "game_progress", [&json] {
        const GameProgress& p = game_progress;
        json.IntMember("score", p.score);
        json.IntMember("high_score", p.high_score);
        json.IntMember("level", p.level);
        json.IntMember("banner_x", p.banner_x);
        json.IntMember("banner_speed", p.banner_speed);
        json.IntMember("banner_hold", p.banner_hold);
        json.IntMember("banner_alpha", p.banner_alpha);
        json.IntMember("banner_state", p.banner_state);
        json.IntMember("banner_kind", p.banner_kind);
        json.FloatMember("level_timer", p.level_timer);
        json.FloatMember("scroll_speed", p.scroll_speed);
        json.FloatMember("scroll_y", p.scroll_y);
    });
}
