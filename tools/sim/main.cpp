// blazewick-sim: the game run headless from a key script, for tests and replays.
#include <cstdio>
#include <string>

#include "tools/sim/sim_options.h"
#include "tools/sim/sim_run.h"

// Maps the parser's three outcomes to exit codes: help prints the usage to stdout and returns 0, a
// bad command line prints to stderr and returns 2, and a run returns RunSimulation's own code,
// with the error text when that is not 0.
int main(int argc, char** argv) {
    SimConfig config;
    std::string error;
    switch (ParseSimArgs(argc, argv, config, error)) {
        case ParseOutcome::Help:
            std::fputs(kSimUsage, stdout);
            return 0;
        case ParseOutcome::Bad:
            std::fprintf(stderr, "blazewick-sim: %s\n%s", error.c_str(), kSimUsage);
            return kExitBadUsage;
        case ParseOutcome::Run:
            break;
    }
    const int code = RunSimulation(config, error);
    if (code != 0) std::fprintf(stderr, "blazewick-sim: %s\n", error.c_str());
    return code;
}
