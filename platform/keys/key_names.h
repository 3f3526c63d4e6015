// Our own name for every scancode a key event can carry, so that any key can be bound, written
// in the settings file, read back and shown on the pages. No SDL in it.
#pragma once

#include <string_view>

#include "platform/keys/scancodes.h"

namespace keys {

// The longest name, with its terminating NUL.
constexpr int kMaxKeyNameBytes = 24;

// The name of scancode `code`: the name SDL gives it where SDL has one of its own ("Z",
// "Space", "Left Shift", "Keypad Enter"), "Semicolon" for ';' (which a settings line would
// take for a comment), our own for the keys SDL leaves unnamed ("<>", "Ro", "Hangul", "Return
// 2"), and "Scancode N" for a code no keyboard assigns. No two codes share a name, in any case.
// nullptr for ScanUnknown and codes outside 0..kScancodeCount-1.
const char* ScancodeName(int code);

// The scancode whose name is `name`, in any case, or that SDL's name ";" stands for; ScanUnknown
// when no key is named so.
int ScancodeFromName(std::string_view name);

}  // namespace keys
