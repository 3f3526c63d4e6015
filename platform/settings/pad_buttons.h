// The pad buttons the kit reads: their order in the pad map and in the simulator's pad input,
// and their names in the settings file and the simulator's pad files.
#pragma once

namespace sdl_kit {

// By position, as SDL names them: a is south (A, Cross), b east, x west, y north; the d-pad last.
enum PadButton { PadA, PadB, PadX, PadY, PadBack, PadStart, PadUp, PadDown, PadLeft, PadRight };
constexpr int kPadButtonCount = 10;
constexpr const char* kPadButtonNames[kPadButtonCount] = {"a",     "b",  "x",    "y",    "back",
                                                          "start", "up", "down", "left", "right"};

}  // namespace sdl_kit
