// One headless run of the program under the simulator: keys from a script, no waiting,
// a fixed seed, dumps and captured frames at the end of the chosen passes.
#pragma once

#include <string>

#include "tools/sim/sim_options.h"

// The exit code: 0 after a run, 1 when a dump or picture could not be written or the kit
// could not start, 2 when the key script or working directory is bad. `error` says why.
int RunSimulation(const SimConfig& config, std::string& error);
