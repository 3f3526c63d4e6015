// blazewick-sim: the game run headless from a key script, for tests and replays; built twice,
// on the SDL kit (blazewick-sim) and on the headless kit (blazewick-sim-headless, with
// BLAZEWICK_HEADLESS_SIM defined), which the first hands its runs without pictures to.
#include <cstdio>
#include <string>

#include "tools/sim/sim_kit.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_run.h"

int main(int argc, char** argv) {
#ifdef BLAZEWICK_HEADLESS_SIM
    // A run handed over by blazewick-sim (which passes its own name on) speaks as it.
    std::string started_as = argc > 0 && argv[0] ? argv[0] : "";
    started_as = started_as.substr(started_as.rfind('/') + 1);
    const char* kProgram = started_as == "blazewick-sim" ? "blazewick-sim" : "blazewick-sim-headless";
#else
    const char* kProgram = "blazewick-sim";
#endif
    SimConfig config;
    std::string error;
    switch (ParseSimArgs(argc, argv, config, error)) {
        case ParseOutcome::Help:
            std::fputs(kSimUsage, stdout);
            std::fputs(kSimKitUsage, stdout);
            return 0;
        case ParseOutcome::Bad:
            std::fprintf(stderr, "%s: %s\n%s", kProgram, error.c_str(), kSimUsage);
            return kExitBadUsage;
        case ParseOutcome::Run:
            break;
    }
#ifdef BLAZEWICK_HEADLESS_SIM
    const std::string sdl_only = SdlOnlyOption(config);
    if (!sdl_only.empty()) {
        std::fprintf(stderr, "%s: %s needs the SDL kit: run it with blazewick-sim\n", kProgram, sdl_only.c_str());
        return kExitBadUsage;
    }
#elif !defined(__EMSCRIPTEN__)
    if (PlaysHeadless(config)) HandOverToHeadless(argv);
#endif
    const int code = RunSimulation(config, error);
    if (code != 0) std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return code;
}
