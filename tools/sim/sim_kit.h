// Which kit a run of the simulator plays on. A run that draws nothing (--no-render, --replay)
// and needs nothing of a window plays on the headless kit, in blazewick-sim-headless, which
// links no SDL: blazewick-sim hands such a run over to it. Pictures, a sized window, pads,
// focus losses, the menus' pages, a settings file and real-time pacing stay on the SDL kit.
#pragma once

#include <string>

#include "tools/sim/sim_options.h"

// The first option of the run that needs the SDL kit, as the command line spells it, or ""
// when the headless kit can play it. Reads the key script to look for the menus' pages; a
// script that cannot be read is left for the run to report.
std::string SdlOnlyOption(const SimConfig& config);
// Whether blazewick-sim gives the run to the headless simulator: it draws nothing and needs
// nothing of SDL, and BLAZEWICK_SIM_KIT is not "sdl".
bool PlaysHeadless(const SimConfig& config);
// Replaces this process with blazewick-sim-headless from this program's folder, given the same
// arguments. Returns only when that cannot be: quietly when there is no such program (the run
// then plays on the SDL kit), with one line on standard error when it is there and cannot start.
void HandOverToHeadless(char** argv);

extern const char* const kSimKitUsage;
