// Owns keyboard_state, the per-frame snapshot of all 256 keys: zero at program start, never cleared.
#include "shell/keyboard.h"

#include <cstring>

#include "platform/kit.h"

KeyboardState keyboard_state;

void UpdateKeyboard() {
    std::memcpy(keyboard_state.previous, keyboard_state.current, sizeof keyboard_state.current);
    // The counters look at the previous read: `current` is refreshed only after them, so a key
    // pressed now reports the length of the gap that just ended.
    for (int k = 0; k < 256; ++k) {
        if (keyboard_state.current[k] == 1) {
            keyboard_state.frames_since_down[k] = 0;
        } else if (++keyboard_state.frames_since_down[k] > kMaxFramesSinceDown) {
            keyboard_state.frames_since_down[k] = kMaxFramesSinceDown;
        }
    }
    ReadKeyboard(keyboard_state.current);
}
