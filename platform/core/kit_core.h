// What every kit shares of what the rules read: the seeded generator behind RandomUpTo, and the
// key snapshot's rules (the script asked once a frame, keys released by a pause read as up, taps
// latched until the next snapshot). The SDL kit and the headless kit both link it, so a run
// plays the same on either. No SDL here.
#pragma once

#include <cstdint>
#include <functional>

namespace kit_core {

constexpr int kKeyCount = 256;  // DirectInput scan codes

// --- the generator (PCG32), whose state RandomUpTo, GetRandomState and SetRandomState use ---
void SeedRandom(std::uint64_t seed);
// A seed from the clocks, for a kit that was given none.
std::uint64_t ClockSeed();

// --- the key snapshot ---
// Fills keys[0..255] for the given frame (1 for the first): a kit's key source.
using KeySource = std::function<void(int frame, std::uint8_t keys[kKeyCount])>;

// The script's keys, asked of `source` once per frame: `kept` holds the answer for
// `kept_frame`, asked again only for a new frame; 0 or 1 each. Added into keys[].
void AddScriptedKeys(const KeySource& source, int frame, int& kept_frame, std::uint8_t kept[kKeyCount],
                     std::uint8_t keys[kKeyCount]);
// A key held when focus went stays up until it is let go: `released` marks those, and a mark
// goes once its key is seen up.
void DropReleasedKeys(std::uint8_t keys[kKeyCount], std::uint8_t released[kKeyCount]);
// The snapshot: the held keys with the taps latched since the last one added.
void AddLatchedTaps(std::uint8_t keys[kKeyCount], const std::uint8_t latched[kKeyCount]);
// Each tap is seen by one snapshot: ReadKeyboard forgets them once read.
void ForgetLatchedTaps(std::uint8_t latched[kKeyCount]);

}  // namespace kit_core
