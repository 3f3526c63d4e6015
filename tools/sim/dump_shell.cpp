// The simulator's dump of the shell and front-end records, written at the end of each dumped frame.
#include "scenes/result.h"
#include "scenes/title.h"
#include "shell/keyboard.h"
#include "shell/scene_manager.h"
#include "shell/sound.h"
#include "dump/dump.h"

// Writes the shell's global records one after another: scene, fade, keyboard, sound, music, title
// and result. Each DumpRecord call gets a lambda that reads its global directly, and nothing is
// changed. The caller's with_keys affects the keyboard record alone.
void DumpShellRecords(JsonWriter& json, bool with_keys) {
    DumpRecord(json, "scene_manager", [&json] {
        json.IntMember("current_scene", scene_manager.current_scene);
        json.IntMember("next_scene", scene_manager.next_scene);
        json.BoolMember("init_pending", scene_manager.init_pending);
    });
    DumpRecord(json, "screen_fade", [&json] {
        json.IntMember("color", screen_fade.color);
        json.IntMember("state", screen_fade.state);
        json.IntMember("counter", screen_fade.counter);
        json.IntMember("duration", screen_fade.duration);
    });
    // Without the full arrays, the keys held in this frame's snapshot stand in for them.
    DumpRecord(json, "keyboard_state", [&json, with_keys] {
        // The list is written in both cases, and with_keys adds the three full arrays after it. It
        // holds the indices of the non-zero entries in rising order: with only entries 28 and 44
        // set it reads 28, 44, and with no key down it is an empty array.
        json.Key("held");
        json.BeginArray();
        for (int k = 0; k < 256; ++k)
            if (keyboard_state.current[k] != 0) json.Int(k);
        // The array has to be closed before the next named member is written into the record.
        json.EndArray();
        if (with_keys) {
            DumpIntArray(json, "current", keyboard_state.current);
            DumpIntArray(json, "previous", keyboard_state.previous);
            DumpIntArray(json, "frames_since_down", keyboard_state.frames_since_down);
        }
    });
    DumpRecord(json, "sound_slots", [&json] { DumpIntArray(json, "slots", sound_slots.slots); });
    DumpRecord(json, "music_fade", [&json] {
        json.FloatMember("volume", music_fade.volume);
        json.IntMember("mode", music_fade.mode);
    });
    DumpRecord(json, "title_state", [&json] {
        json.IntMember("scroll", title_state.scroll);
        json.IntMember("prompt_image", title_state.prompt_image);
        json.IntMember("leaving", title_state.leaving);
        json.IntMember("prompt_alpha", title_state.prompt_alpha);
        json.IntMember("background_image", title_state.background_image);
        json.IntMember("logo_image", title_state.logo_image);
    });
    DumpRecord(json, "result_state", [&json] {
        json.IntMember("scroll", result_state.scroll);
        json.IntMember("sheet_image", result_state.sheet_image);
        json.IntMember("slide", result_state.slide);
        json.BoolMember("leaving", result_state.leaving);
        json.IntMember("background_image", result_state.background_image);
        json.IntMember("final_score", result_state.final_score);
    });
}
