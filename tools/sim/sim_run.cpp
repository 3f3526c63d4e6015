// The simulator's run: sets the kit's hooks, runs the program, and writes what each chosen
// frame left behind. Its records live for one call of RunSimulation.
#include "tools/sim/sim_run.h"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/sdl/sim_hooks.h"
#include "shell/app.h"
#include "shell/scene_manager.h"
#include "shell/sound.h"
#include "tools/sim/bot.h"
#include "tools/sim/digest.h"
#include "tools/sim/dump.h"
#include "tools/sim/soak.h"

namespace {

using Clock = std::chrono::steady_clock;
// Set while the program's static records are initialised, before main: "process start" for
// the start-up figure (the dynamic loader's work before it is not counted).
const Clock::time_point process_loaded = Clock::now();

constexpr std::size_t kMaxTimedFrames = 1000000;  // intervals kept for the percentiles
constexpr int kMemoryEveryFrames = 60;             // memory is sampled once a second of play
// The game scene's frames after its first, drawn as that one is (under the fade-in): what its
// one-time work is measured against.
constexpr std::size_t kGameNextFrames = 30;

struct SimTiming {
    Clock::time_point last;
    double startup_ms;             // process start to the end of the first PresentFrame
    double game_first_frame_ms;    // the frame that ran the game scene's init
    bool game_entered;
    std::vector<double> game_next_ms;  // the kGameNextFrames after it
    std::int32_t scene_before;
    std::vector<double> intervals_ms;  // frame to frame, from the second frame on; the first
                                       // kMaxTimedFrames only, for the percentiles
    long long intervals;               // every interval, for the frame count and the rate
    double intervals_total_ms;
    double max_ms;
    double heap_peak_mb;  // malloc's bytes in use: ours and the libraries' we call
    double anon_peak_mb;  // anonymous memory: the heap, thread stacks and the drivers' own
};

struct SimRun {
    const SimConfig* config;
    KeyScript keys;
    PadScript pad;
    std::FILE* dump;
    std::string line;          // the frame being dumped
    std::string pending_last;  // the latest frame's line when it was not written
    std::vector<std::string> shot_paths;  // absolute, in the order of config->shots
    std::vector<bool> shot_taken;
    std::string error;
    std::FILE* digests;                     // --digests
    std::vector<RecordDigest> expected;     // --expect-digests, in file order
    std::size_t expected_next;              // first expected digest not yet met
    std::vector<RecordDigest> frame_digests;
    SimTiming timing;
};

bool WantsDigests(const SimConfig& config) {
    return !config.digests_path.empty() || !config.expect_path.empty();
}

void Mismatch(SimRun& run, const std::string& text) {
    if (run.error.empty()) run.error = text;
    sim_hooks::RequestQuit();
}

// Writes and compares the digests of the frame whose line was just built.
void DigestFrame(SimRun& run, int frame) {
    run.frame_digests.clear();
    DigestFrameLine(run.line, frame, run.frame_digests);
    for (const RecordDigest& d : run.frame_digests) {
        if (run.digests) {
            const std::string text = FormatDigest(d) + "\n";
            if (std::fwrite(text.data(), 1, text.size(), run.digests) != text.size() &&
                run.error.empty())
                run.error = "cannot write the digest file '" + run.config->digests_path + "'";
        }
    }
    if (run.config->expect_path.empty() || !run.error.empty()) return;
    // The expected list is in frame order; every one of its records for this frame must match.
    std::size_t i = run.expected_next;
    if (i < run.expected.size() && run.expected[i].frame < frame) {
        Mismatch(run, "frame " + std::to_string(run.expected[i].frame) + ": record " +
                          run.expected[i].record + " was expected but no digest was taken there");
        return;
    }
    std::size_t end = i;
    while (end < run.expected.size() && run.expected[end].frame == frame) ++end;
    if (end == i) {
        Mismatch(run, "frame " + std::to_string(frame) + ": digests taken but none expected");
        return;
    }
    for (const RecordDigest& d : run.frame_digests) {
        const RecordDigest* want = nullptr;
        for (std::size_t k = i; k < end; ++k)
            if (run.expected[k].record == d.record) want = &run.expected[k];
        if (!want) {
            Mismatch(run, "frame " + std::to_string(frame) + ": record " + d.record +
                              " has no expected digest");
            return;
        }
        if (want->digest != d.digest) {
            Mismatch(run, "frame " + std::to_string(frame) + ": record " + d.record +
                              " differs (expected " + FormatDigest(*want).substr(
                                  FormatDigest(*want).rfind(' ') + 1) +
                              ", got " + FormatDigest(d).substr(FormatDigest(d).rfind(' ') + 1) + ")");
            return;
        }
    }
    for (std::size_t k = i; k < end; ++k) {
        bool found = false;
        for (const RecordDigest& d : run.frame_digests) found = found || d.record == run.expected[k].record;
        if (!found) {
            Mismatch(run, "frame " + std::to_string(frame) + ": record " + run.expected[k].record +
                              " is expected but was not dumped");
            return;
        }
    }
    run.expected_next = end;
}

// The process's anonymous memory in megabytes, without its mapped files (the libraries).
double AnonymousMegabytes() {
    std::FILE* f = std::fopen("/proc/self/smaps_rollup", "r");
    if (!f) return 0.0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "Anonymous: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return static_cast<double>(kb) / 1024.0;
}

void SampleMemory(SimTiming& t) {
    const struct mallinfo2 m = mallinfo2();
    t.heap_peak_mb = std::max(t.heap_peak_mb, static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0));
    t.anon_peak_mb = std::max(t.anon_peak_mb, AnonymousMegabytes());
}

void TimeFrame(SimRun& run, int frame) {
    SimTiming& t = run.timing;
    const Clock::time_point now = Clock::now();
    if (frame % kMemoryEveryFrames == 1) SampleMemory(t);
    const double ms = std::chrono::duration<double, std::milli>(now - t.last).count();
    if (frame == 1) {
        t.startup_ms = std::chrono::duration<double, std::milli>(now - process_loaded).count();
    } else {
        if (t.intervals_ms.size() < kMaxTimedFrames) t.intervals_ms.push_back(ms);
        ++t.intervals;
        t.intervals_total_ms += ms;
        if (ms > t.max_ms) t.max_ms = ms;
    }
    // The switch happens at the very end of a frame, so the game's init runs in the next one.
    if (t.scene_before == SceneGame && !t.game_entered && frame > 1) {
        t.game_entered = true;
        t.game_first_frame_ms = ms;
    } else if (t.game_entered && t.game_next_ms.size() < kGameNextFrames) {
        t.game_next_ms.push_back(ms);
    }
    if (!t.game_entered) t.scene_before = scene_manager.current_scene;
    t.last = now;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

void PrintTiming(const SimRun& run) {
    const SimTiming& t = run.timing;
    const double fps =
        t.intervals_total_ms > 0.0 ? 1000.0 * static_cast<double>(t.intervals) / t.intervals_total_ms : 0.0;
    std::printf("startup_ms %.2f\n", t.startup_ms);
    if (t.game_entered)
        std::printf("game_first_frame_ms %.2f\n", t.game_first_frame_ms);
    if (!t.game_next_ms.empty())
        std::printf("game_next_frames %zu p50_ms %.3f\n", t.game_next_ms.size(), Percentile(t.game_next_ms, 0.50));
    // The rate and the worst interval cover every frame; the percentiles the first million.
    std::printf("frames %lld fps %.2f p50_ms %.3f p99_ms %.3f max_ms %.3f\n", t.intervals + 1, fps,
                Percentile(t.intervals_ms, 0.50), Percentile(t.intervals_ms, 0.99), t.max_ms);
    std::printf("heap_peak_mb %.1f anon_peak_mb %.1f\n", t.heap_peak_mb, t.anon_peak_mb);
}

void DumpFrame(SimRun& run, int frame) {
    run.line.clear();
    JsonWriter json(run.line);
    json.BeginObject();
    json.IntMember("frame", frame);
    DumpShellRecords(json, run.config->dump_keys);
    DumpGameRecords(json);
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
        const_cast<std::uint8_t*>(pixels), sim_hooks::CapturedWidth(), sim_hooks::CapturedHeight(), 32,
        sim_hooks::CapturedWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (surface) SDL_FreeSurface(surface);
    if (!saved && run.error.empty()) run.error = "cannot write the picture '" + path + "'";
}

void EndOfFrame(SimRun& run, int frame) {
    const SimConfig& config = *run.config;
    const bool last = frame >= config.frames;
    if (config.timing) TimeFrame(run, frame);
    for (std::size_t i = 0; i < config.shots.size(); ++i)
        if (config.shots[i].frame == frame) {
            SaveShot(run, run.shot_paths[i]);
            run.shot_taken[i] = true;
        }
    const bool digest_frame = WantsDigests(config) && (last || frame % config.digest_every == 0);
    if (run.dump || digest_frame) DumpFrame(run, frame);
    if (digest_frame) DigestFrame(run, frame);
    if (run.dump) {
        if (last || frame % config.dump_every == 0) {
            WriteLine(run, run.line);
            run.pending_last.clear();
        } else {
            run.pending_last.swap(run.line);
        }
    }
    if (config.bot) ObserveBotFrame();
    if (config.soak && run.error.empty()) {
        std::string message;
        if (!CheckSoakFrame(frame, message)) Mismatch(run, message);
    }
    if (last) sim_hooks::RequestQuit();
    if (config.observer) config.observer(frame);
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

int RunSimulation(const SimConfig& config, std::string& error) {
    SimRun run{};
    run.config = &config;
    if (!config.keys_path.empty() && !LoadKeyScript(config.keys_path, run.keys, error))
        return kExitBadUsage;
    if (!config.pad_path.empty() && !LoadPadScript(config.pad_path, run.pad, error)) return kExitBadUsage;
    // Every path the user gave is taken from where the simulator started, not the workdir.
    for (const SimShot& shot : config.shots) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(shot.path, ec);
        run.shot_paths.push_back(ec ? shot.path : absolute.string());
        run.shot_taken.push_back(false);
    }
    if (!config.expect_path.empty()) {
        std::string text;
        if (!ReadWholeFile(config.expect_path, text)) {
            error = "cannot read the digest file '" + config.expect_path + "'";
            return kExitBadUsage;
        }
        if (!ParseDigests(text, run.expected, error)) {
            error = config.expect_path + ": " + error;
            return kExitBadUsage;
        }
    }
    if (!config.digests_path.empty()) {
        run.digests = std::fopen(config.digests_path.c_str(), "wb");
        if (!run.digests) {
            error = "cannot create the digest file '" + config.digests_path + "'";
            return 1;
        }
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
            if (run.digests) std::fclose(run.digests);
            error = "cannot enter the working directory '" + config.workdir + "'";
            return kExitBadUsage;
        }
    }

    sim_hooks::SimOptions options;
    options.headless = true;
    options.no_wait = !config.realtime;
    options.no_render = config.no_render;
    options.fixed_seed = true;
    options.seed = config.seed;
    options.key_source = [&run](int frame, std::uint8_t keys[256]) {
        run.keys.KeysFor(frame, keys);
        if (!run.config->bot) return;
        std::uint8_t chosen[256];
        BotKeysFor(frame, chosen);
        for (int k = 0; k < 256; ++k) keys[k] = static_cast<std::uint8_t>(keys[k] | chosen[k]);
    };
    // The script is the only pad: a pad plugged into the machine never steers a run.
    options.pad_source = [&run](int frame, sim_hooks::PadInput& pad) { run.pad.PadFor(frame, pad); };
    options.focus = [&config](int frame) {
        for (const SimFocusLoss& loss : config.focus_losses)
            if (loss.first == frame) return loss.last - loss.first + 1;
        return 0;
    };
    options.window_width = config.window_width;
    options.window_height = config.window_height;
    options.frame_hook = [&run](int frame) { EndOfFrame(run, frame); };
    options.capture = [&config](int frame) {
        for (const SimShot& shot : config.shots)
            if (shot.frame == frame) return true;
        return false;
    };
    if (config.bot) {
        StartBot(config.bot_seed, config.soak);
        KeepBotWeapon(config.bot_weapon);
        FeedBotWeapon(config.bot_feed);
    }
    if (config.soak) StartSoak();
    if (config.timing) {
        run.timing.scene_before = -1;
        run.timing.intervals_ms.reserve(std::min<std::size_t>(kMaxTimedFrames,
                                                              static_cast<std::size_t>(config.frames)));
        run.timing.last = Clock::now();
    }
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
    if (run.digests && std::fclose(run.digests) != 0 && run.error.empty())
        run.error = "cannot write the digest file '" + config.digests_path + "'";
    if (run.error.empty() && run.expected_next < run.expected.size())
        run.error = "frame " + std::to_string(run.expected[run.expected_next].frame) + ": record " +
                    run.expected[run.expected_next].record +
                    " was expected but the run ended before that frame";
    if (config.timing) PrintTiming(run);
    if (config.bot) {
        const BotStats& b = bot_state.stats;
        const int finished_levels = b.level_sum + (bot_state.in_game ? bot_state.run_level : 0);
        std::printf("bot: runs %d, best level %d, bosses beaten %d, mean level %.1f, game frames %lld\n",
                    b.runs, b.best_level, b.bosses_beaten,
                    b.runs > 0 ? static_cast<double>(finished_levels) / b.runs : 0.0, b.game_frames);
        std::printf("bot: top weapon levels: straight %d, spread %d, homing %d\n",
                    b.top_weapon_level[0], b.top_weapon_level[1], b.top_weapon_level[2]);
    }
    if (config.soak)
        std::printf("soak: %lld frames checked, %d result screens, best score on disk %d\n",
                    soak_state.checked_frames, soak_state.results_seen, soak_state.best_on_disk);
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
