// The pad buttons the kit reads: their order in the pad map and in the simulator's pad input,
// and their names in the settings file and the simulator's pad files.
#pragma once

namespace sdl_kit {

// By position, as SDL names them: a is south (A, Cross), b east, x west, y north; then the d-pad,
// and the shoulder buttons last, since they came later (a pad file's older lines keep their
// order).
enum PadButton { PadA, PadB, PadX, PadY, PadBack, PadStart, PadUp, PadDown, PadLeft, PadRight, PadLb, PadRb };
constexpr int kPadButtonCount = 12;
constexpr const char* kPadButtonNames[kPadButtonCount] = {"a",    "b",    "x",     "y",  "back", "start",
                                                          "up",   "down", "left", "right", "lb", "rb"};

}  // namespace sdl_kit
