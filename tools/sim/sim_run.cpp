// The simulator's run: sets the kit's hooks, runs the program, and writes what each chosen
// frame left behind. Its records live for one call of RunSimulation.
#include "tools/sim/sim_run.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/sdl/sim_hooks.h"
#include "shell/app.h"
#include "shell/sound.h"
#include "tools/sim/dump.h"

namespace {

struct SimRun {
    const SimConfig* config;
    KeyScript keys;
    std::FILE* dump;
    std::string line;          // the frame being dumped
    std::string pending_last;  // the latest frame's line when it was not written
    std::vector<std::string> shot_paths;  // absolute, in the order of config->shots
    std::vector<bool> shot_taken;
    std::string error;
};

void DumpFrame(SimRun& run, int frame) {
    run.line.clear();
    JsonWriter json(run.line);
    json.BeginObject();
    json.IntMember("frame", frame);
    DumpShellRecords(json, run.config->dump_keys);
    DumpGameRecords(json);
    DumpPlayerRecords(json);
    DumpEnemyRecords(json);
    DumpBossRecords(json);
    // Each played handle as its slot in sound_slots; -1 for a handle that is in no slot.
    json.Key("sounds");
    json.BeginArray();
    for (int handle : sim_hooks::SoundsPlayedThisFrame()) {
        int slot = -1;
        for (int i = 0; i < kSoundSlotCount && slot < 0; ++i)
            if (sound_slots.slots[i] == handle) slot = i;
        json.Int(slot);
    }
    json.EndArray();
    json.Key("music");
    if (const char* music = sim_hooks::MusicPlaying())
        json.String(music);
    else
        json.Null();
    json.EndObject();
    run.line += '\n';
}

void WriteLine(SimRun& run, const std::string& line) {
    if (std::fwrite(line.data(), 1, line.size(), run.dump) != line.size() && run.error.empty())
        run.error = "cannot write the dump file '" + run.config->dump_path + "'";
}

void SaveShot(SimRun& run, const std::string& path) {
    const std::uint8_t* pixels = sim_hooks::CapturedFrame();
    if (!pixels) {
        if (run.error.empty()) run.error = "no picture was captured for '" + path + "'";
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(pixels), sim_hooks::kFrameWidth, sim_hooks::kFrameHeight, 32,
        sim_hooks::kFrameWidth * 4, SDL_PIXELFORMAT_RGBA32);
    const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (surface) SDL_FreeSurface(surface);
    if (!saved && run.error.empty()) run.error = "cannot write the picture '" + path + "'";
}

void EndOfFrame(SimRun& run, int frame) {
    const SimConfig& config = *run.config;
    const bool last = frame >= config.frames;
    for (std::size_t i = 0; i < config.shots.size(); ++i)
        if (config.shots[i].frame == frame) {
            SaveShot(run, run.shot_paths[i]);
            run.shot_taken[i] = true;
        }
    if (run.dump) {
        DumpFrame(run, frame);
        if (last || frame % config.dump_every == 0) {
            WriteLine(run, run.line);
            run.pending_last.clear();
        } else {
            run.pending_last.swap(run.line);
        }
    }
    if (last) sim_hooks::RequestQuit();
}

}  // namespace

int RunSimulation(const SimConfig& config, std::string& error) {
    SimRun run{};
    run.config = &config;
    if (!config.keys_path.empty() && !LoadKeyScript(config.keys_path, run.keys, error))
        return kExitBadUsage;
    // Every path the user gave is taken from where the simulator started, not the workdir.
    for (const SimShot& shot : config.shots) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(shot.path, ec);
        run.shot_paths.push_back(ec ? shot.path : absolute.string());
        run.shot_taken.push_back(false);
    }
    if (!config.dump_path.empty()) {
        run.dump = std::fopen(config.dump_path.c_str(), "wb");
        if (!run.dump) {
            error = "cannot create the dump file '" + config.dump_path + "'";
            return 1;
        }
    }
    std::error_code cwd_error;
    const std::filesystem::path started_in = std::filesystem::current_path(cwd_error);
    if (!config.workdir.empty()) {
        std::error_code ec;
        std::filesystem::current_path(config.workdir, ec);
        if (ec) {
            if (run.dump) std::fclose(run.dump);
            error = "cannot enter the working directory '" + config.workdir + "'";
            return kExitBadUsage;
        }
    }

    sim_hooks::SimOptions options;
    options.headless = true;
    options.no_wait = true;
    options.fixed_seed = true;
    options.seed = config.seed;
    options.key_source = [&run](int frame, std::uint8_t keys[256]) { run.keys.KeysFor(frame, keys); };
    options.frame_hook = [&run](int frame) { EndOfFrame(run, frame); };
    options.capture = [&config](int frame) {
        for (const SimShot& shot : config.shots)
            if (shot.frame == frame) return true;
        return false;
    };
    sim_hooks::SetSimOptions(options);
    const int program_exit = RunProgram();
    sim_hooks::ClearSimOptions();

    if (!config.workdir.empty() && !cwd_error) {
        std::error_code ec;
        std::filesystem::current_path(started_in, ec);
    }
    // The program quit by itself before the last frame: its latest frame is still dumped.
    if (run.dump) {
        if (!run.pending_last.empty()) WriteLine(run, run.pending_last);
        if (std::fclose(run.dump) != 0 && run.error.empty())
            run.error = "cannot write the dump file '" + config.dump_path + "'";
    }
    if (program_exit != 0) {
        error = "the program could not start (exit code " + std::to_string(program_exit) + ")";
        return 1;
    }
    for (std::size_t i = 0; i < config.shots.size(); ++i)
        if (!run.shot_taken[i] && run.error.empty())
            run.error = "frame " + std::to_string(config.shots[i].frame) +
                        " was never presented; no picture for '" + config.shots[i].path + "'";
    if (!run.error.empty()) {
        error = run.error;
        return 1;
    }
    return 0;
}
