// The choice between the simulator's two kits, and the handing over of a run from the SDL
// simulator to the headless one.
#include "tools/sim/sim_kit.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/keys/directinput.h"

const char* const kSimKitUsage =
    "A run that draws nothing (--no-render, or --replay) plays on the headless kit, which links\n"
    "no SDL: blazewick-sim hands it to blazewick-sim-headless in its own folder, which takes the\n"
    "same options. --shot, --window, --pad, --focus, --settings, --realtime, --sound and a key script\n"
    "that opens the menus' pages (FRAME.TICK spans; F1, P, Pause, R or Return held) need the SDL\n"
    "kit, and stay with blazewick-sim; BLAZEWICK_SIM_KIT=sdl keeps every run there.\n";

namespace {

constexpr const char* kHeadlessProgram = "blazewick-sim-headless";

// The script's keys that open the menus' pages in the SDL kit (its overlay_input.cpp), by the
// snapshot's codes: such a run plays there, frozen while the pages are open.
constexpr int kPageOpeners[] = {keys::DikF1, keys::DikP, keys::DikPause, keys::DikR, keys::DikReturn};

// Whether the key script opens the menus' pages: a FRAME.TICK span, or a key that opens one. A
// script that cannot be read is left for the run to report.
bool ScriptOpensPages(const std::string& path) {
    KeyScript script;
    std::string ignored;
    if (!LoadKeyScript(path, script, ignored)) return false;
    for (const KeySpan& span : script.spans) {
        if (span.tick_first > 0) return true;
        for (int opener : kPageOpeners)
            if (span.code == opener) return true;
    }
    return false;
}

}  // namespace

std::string SdlOnlyOption(const SimConfig& config) {
    if (!config.shots.empty()) return "--shot";
    if (config.window_width > 0 || config.window_height > 0) return "--window";
    if (!config.pad_path.empty()) return "--pad";
    if (!config.focus_losses.empty()) return "--focus";
    if (!config.settings_path.empty()) return "--settings";
    if (config.realtime) return "--realtime";
    if (!config.sound_path.empty()) return "--sound";
    if (!config.keys_path.empty() && ScriptOpensPages(config.keys_path)) return "--keys (the menus' pages)";
    return "";
}

bool PlaysHeadless(const SimConfig& config) {
    const char* kit = std::getenv("BLAZEWICK_SIM_KIT");
    if (kit && std::strcmp(kit, "sdl") == 0) return false;
    return (config.no_render || !config.replay_path.empty()) && SdlOnlyOption(config).empty();
}

void HandOverToHeadless(char** argv) {
#ifdef _WIN32
    // Windows has no exec: a new process would leave its caller at once. The SDL kit plays the
    // run to the same end (the replays' both-kits checks).
    (void)argv;
    return;
#else
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    const std::filesystem::path headless = self.parent_path() / kHeadlessProgram;
    if (!std::filesystem::exists(headless, ec)) return;
    execv(headless.c_str(), argv);
    std::fprintf(stderr, "blazewick-sim: cannot start %s (%s); playing on the SDL kit\n", headless.c_str(),
                 std::strerror(errno));
#endif
}
