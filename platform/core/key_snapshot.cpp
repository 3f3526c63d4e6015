// The key snapshot's rules, the same for every kit: the script asked once a frame, keys
// released by a pause, taps latched until the next snapshot.
#include "platform/core/kit_core.h"

namespace kit_core {

void AddScriptedKeys(const KeySource& source, int frame, int& kept_frame, std::uint8_t kept[kKeyCount],
                     std::uint8_t keys[kKeyCount]) {
    if (kept_frame != frame) {
        for (int i = 0; i < kKeyCount; ++i) kept[i] = 0;
        source(frame, kept);
        for (int i = 0; i < kKeyCount; ++i) kept[i] = kept[i] != 0 ? 1 : 0;
        kept_frame = frame;
    }
    for (int i = 0; i < kKeyCount; ++i) keys[i] |= kept[i];
}

void DropReleasedKeys(std::uint8_t keys[kKeyCount], std::uint8_t released[kKeyCount]) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (!released[i]) continue;
        if (keys[i]) keys[i] = 0;
        else released[i] = 0;
    }
}

void AddLatchedTaps(std::uint8_t keys[kKeyCount], const std::uint8_t latched[kKeyCount]) {
    for (int i = 0; i < kKeyCount; ++i) keys[i] |= latched[i];
}

void ForgetLatchedTaps(std::uint8_t latched[kKeyCount]) {
    for (int i = 0; i < kKeyCount; ++i) latched[i] = 0;
}

}  // namespace kit_core
