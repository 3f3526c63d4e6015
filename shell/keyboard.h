// The keyboard snapshot taken once per frame; never cleared after program start.
#pragma once

#include <cstdint>

#include "platform/kit.h"  // KeyCode: the codes the snapshot is indexed by

constexpr std::int32_t kMaxFramesSinceDown = 10000;

struct KeyboardState {
    std::uint8_t current[256];
    std::uint8_t previous[256];
    // Reads in a row, before this frame's, at which the key was up; 0 when held at the last one.
    std::int32_t frames_since_down[256];
};

extern KeyboardState keyboard_state;

void UpdateKeyboard();

inline bool KeyHeld(int key) { return keyboard_state.current[key] == 1; }
inline bool KeyJustPressed(int key) {
    return keyboard_state.current[key] == 1 && keyboard_state.previous[key] != 1;
}
