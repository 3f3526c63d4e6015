// The keys the game reads, one row each: what the settings file and the pages call the action,
// the snapshot entry it fills, and whether its own key gives it whatever is bound. The rows'
// order is the order of a replay's key bits and of the player's bindings.
#pragma once

#include "platform/kit.h"

namespace keys {

// A row of kGameKeys; indexes Settings::keys, and is what a pad button stands for.
enum GameKey : int {
    GameKeyQuit, GameKeyFire, GameKeyWeapon, GameKeyBomb, GameKeyStart,
    GameKeyUp,   GameKeyDown, GameKeyLeft,   GameKeyRight,
};
constexpr int kGameKeyCount = 9;

struct GameKeyRow {
    const char* name;  // the action, in the settings file and on the pages: "fire"
    KeyCode code;      // the snapshot entry it fills
    // The key the code is numbered after gives it always, as the title promises (Space starts,
    // Escape quits); the key the player binds is one more. Other actions have the bound key only.
    bool own_key_always;
};

constexpr GameKeyRow kGameKeys[kGameKeyCount] = {
    {"quit", KeyEscape, true},    {"fire", KeyFire, false},  {"weapon", KeyWeapon, false},
    {"bomb", KeyBomb, false},     {"start", KeySpace, true}, {"up", KeyUp, false},
    {"down", KeyDown, false},     {"left", KeyLeft, false},  {"right", KeyRight, false},
};

// The row whose action fills snapshot entry `code`, or -1.
constexpr int GameKeyOfCode(int code) {
    for (int key = 0; key < kGameKeyCount; ++key)
        if (kGameKeys[key].code == code) return key;
    return -1;
}

}  // namespace keys
