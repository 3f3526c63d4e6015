// Test support: puts every shell and front-end record and the fake kit back to program start,
// and small helpers for reading the fake's log.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/fake/fake_kit.h"
#include "scenes/result.h"
#include "scenes/title.h"
#include "shell/keyboard.h"
#include "shell/scene_manager.h"
#include "shell/sound.h"

inline void ResetShellRecords() {
    fake_kit::Reset();
    std::memset(&keyboard_state, 0, sizeof keyboard_state);
    scene_manager = SceneManager{};
    screen_fade = ScreenFade{};
    sound_slots = SoundSlots{};
    music_fade = MusicFade{};
    title_state = TitleState{};
    result_state = ResultState{};
}

// The names of the logged calls, in order.
inline std::vector<std::string> CallNames() {
    std::vector<std::string> names;
    for (const fake_kit::Call& c : fake_kit::Calls()) names.push_back(c.op);
    return names;
}

// The opacity of the fade overlay drawn since the log was last cleared, or -1 when none was:
// the overlay is the full-window filled rectangle, preceded by its SetBlendMode(BlendAlpha, opacity).
inline int OverlayOpacity() {
    const auto& calls = fake_kit::Calls();
    for (size_t i = 0; i < calls.size(); ++i) {
        const fake_kit::Call& c = calls[i];
        if (c.op == "DrawRectangle" && c.args == std::vector<double>{0, 0, 640, 480, c.args[4], 1}) {
            if (i == 0 || calls[i - 1].op != "SetBlendMode" || calls[i - 1].args[0] != double{BlendAlpha}) return -2;
            return static_cast<int>(calls[i - 1].args[1]);
        }
    }
    return -1;
}
