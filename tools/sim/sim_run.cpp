// The simulator's run: sets the kit's hooks, runs the program, and writes what each chosen
// frame left behind. The same on either kit (the SDL kit or the headless one). Its records live for one call of RunSimulation.
#include "tools/sim/sim_run.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/app.h"
#include "platform/board/board_link.h"
#include "platform/kit.h"
#include "platform/replay/replay_file.h"
#include "platform/sdl/sim_hooks.h"
#include "shell/run_replay.h"
#include "shell/scene_manager.h"
#include "shell/sound.h"
#include "tools/sim/bot.h"
#include "tools/sim/digest_check.h"
#include "tools/sim/sim_picture.h"
#include "dump/dump.h"
#include "tools/sim/sim_practice.h"
#include "tools/sim/sim_timing.h"
#include "tools/sim/soak.h"

namespace {

// How long --board waits for the board's verifier to play the run.
constexpr double kBoardVerdictSeconds = 120;

// One record per call of RunSimulation, shared with the kit by reference through the hooks set
// there. It has no destructor, so whoever leaves after the dump file is opened must close `dump`
// by hand; it is null when no dump was asked for.
struct SimRun {
    const SimConfig* config;
    KeyScript keys;
    PadScript pad;
    std::FILE* dump;
    std::string line;          // the frame being dumped
    std::string pending_last;  // the latest frame's line when it was not written
    std::vector<std::string> shot_paths;  // absolute, in the order of config->shots
    // Runs parallel to shot_paths and config->shots: index i means the same shot in all three.
    std::vector<bool> shot_taken;
    std::string settings_path;  // absolute
    // The first failure of the run. Later ones are dropped, so the message names the one that came
    // first.
    std::string error;
    DigestCheck digests;
    SimTiming timing;
};

// Ends the run early by asking the program to quit instead of leaving at once, so the dump is
// still closed and the bot and soak figures still print. A failed write only sets the error and
// lets the run go on.
void Mismatch(SimRun& run, const std::string& text) {
    if (run.error.empty()) run.error = text;
    sim_hooks::RequestQuit();
}

// Builds the frame's JSON in run.line, newline included. The digest check and the dump file both
// take this one string, so they see the same bytes.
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
        // The `slot < 0` test ends the search at the first match: a handle found in slots 2 and 5
        // is dumped as 2.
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

// Needs an open run.dump. The write is buffered, so a full disk may show only when the file is
// closed, which RunSimulation checks as well.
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
    if (!SavePicture(pixels, sim_hooks::CapturedWidth(), sim_hooks::CapturedHeight(), path) && run.error.empty())
        run.error = "cannot write the picture '" + path + "'";
}

// The shots of a frame (tick 0) or of a tick of the pause or overlay before it.
void TakeShots(SimRun& run, int frame, int tick) {
    const SimConfig& config = *run.config;
    // Several shots may name the same frame and tick; each gets its own file. Once taken, a shot
    // is not written again if the same pair comes round.
    for (std::size_t i = 0; i < config.shots.size(); ++i)
        if (config.shots[i].frame == frame && config.shots[i].tick == tick && !run.shot_taken[i]) {
            SaveShot(run, run.shot_paths[i]);
            run.shot_taken[i] = true;
        }
}

// A run begins at the next pass when this one switched to the game scene: nothing draws from
// the generator or moves the background before its first frame, which records both in its
// replay's header.
void SetRunStart(const SimConfig& config) {
    // The scene test alone would hold for the whole run; init_pending narrows it to the pass
    // before the scene's first frame. Nothing here remembers an earlier run, so every run begun in
    // the same program gets the same seed.
    if (!config.has_run_seed || scene_manager.current_scene != SceneGame || !scene_manager.init_pending) return;
    const RunFacts* facts = CurrentRunFacts();
    if (facts == nullptr) return;
    SetRandomState(config.run_seed);
    facts->set_scroll_bits(0);
}

void EndOfFrame(SimRun& run, int frame) {
    const SimConfig& config = *run.config;
    const bool last = frame >= config.frames;
    // The clock is read before the work below, so the time spent on a frame's pictures, dumps and
    // checks falls into the next frame's interval.
    if (config.timing) TimeFrame(run.timing, frame);
    TakeShots(run, frame, 0);
    // The last frame is checked whatever its number: with digest_every 60 and 150 frames, that is
    // 60, 120 and 150.
    const bool digest_frame = WantsDigests(config) && (last || frame % config.digest_every == 0);
    // With a dump file the line is built on every frame, even one that will not be written,
    // because the program may quit here and this would then be its last frame.
    if (run.dump || digest_frame) DumpFrame(run, frame);
    if (digest_frame) {
        const std::string mismatch = CheckFrameDigests(run.digests, run.line, frame, run.error);
        if (!mismatch.empty()) Mismatch(run, mismatch);
    }
    if (run.dump) {
        if (last || frame % config.dump_every == 0) {
            WriteLine(run, run.line);
            run.pending_last.clear();
        } else {
            // Swapping avoids a copy and reuses both buffers. It leaves an old line in run.line,
            // so nothing further down may read it; DumpFrame clears it next time.
            run.pending_last.swap(run.line);
        }
    }
    if (config.bot) ObserveBotFrame();
    if (config.soak && run.error.empty()) {
        std::string message;
        if (!CheckSoakFrame(frame, message)) Mismatch(run, message);
    }
    PracticeAfterFrame(config);
    // Comes after the dump, digests and soak check, so those see the frame as the program left it,
    // before the seed and scroll are set for the next one.
    SetRunStart(config);
    if (last) sim_hooks::RequestQuit();
    if (config.observer) config.observer(frame);
}


// Falls back to the path as given when the system cannot resolve it, without throwing.
std::string Absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

// What playing a replay to its end, or to where it left the recorded run, says.
int ReplayOutcome(const SimConfig& config, std::string& error) {
    // Copies are taken first because `watch` is shared state and is reset below, whatever the
    // outcome.
    const ReplayHeader h = watch.replay.header;
    const WatchStatus status = watch.status;
    const std::string mismatch = watch.mismatch;
    const std::uint32_t frame = watch.frame;
    watch = Watch{};
    if (status == WatchStatus::Ended) {
        std::printf("ok: score %d, level %d, frames %u", h.score, h.level, h.frames);
        if (IsPracticeRun(h)) std::printf(", practice from frame %u", h.take_over_frame);
        std::printf("\n");
        return 0;
    }
    error = config.replay_path + ": " +
            (status == WatchStatus::Mismatch ? mismatch
                                             : "stopped at frame " + std::to_string(frame) + " of " +
                                                   std::to_string(h.frames));
    return 1;
}

}  // namespace

// Works in a fixed order: read the inputs, resolve paths, open the dump, enter the workdir, set
// the hooks, run, then undo all that and report. A program that could not start outranks any error
// kept during the run, and that outranks the practice, replay or recording result.
int RunSimulation(const SimConfig& config, std::string& error) {
    SimRun run{};
    run.config = &config;
    if (const int failed = StartPractice(config, error)) return failed;
    if (!config.replay_path.empty()) {
        Replay replay;
        if (!ReadReplay(config.replay_path.c_str(), replay, error)) return kExitBadUsage;
        StartWatching(std::move(replay), WatchMode::Check);
    }
    // Resolved before the workdir is entered, so it still means the place the user typed it from.
    // With no record path the value is not used.
    const std::string record_path = Absolute(config.record_path);
    // The player's key for --board is the working folder's, as the game keeps its own.
    const std::string key_path = Absolute((config.workdir.empty() ? std::string(".") : config.workdir) + "/board.key");
    if (!config.record_path.empty()) RecordNextRunTo(record_path.c_str());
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
    if (!config.settings_path.empty()) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(config.settings_path, ec);
        run.settings_path = ec ? config.settings_path : absolute.string();
    }
    if (const int failed = StartDigestCheck(config, run.digests, error)) return failed;
    if (!config.dump_path.empty()) {
        // Opened before the change of directory, so the path can be used as typed. Binary mode
        // keeps the newlines the same on every platform.
        run.dump = std::fopen(config.dump_path.c_str(), "wb");
        if (!run.dump) {
            // From here until the normal end, every early return has to drop the digest check that
            // was started above.
            DropDigestCheck(run.digests);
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
            DropDigestCheck(run.digests);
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
        // When play is taken over at frame 300, frame 301 reads frame 1 of the script.
        run.keys.KeysFor(frame - PracticeKeysFrom(*run.config), keys);
        if (!run.config->bot) return;
        std::uint8_t chosen[256];
        BotKeysFor(frame, chosen);
        // The bot's keys are added to the script's: either can press a key, neither can release
        // one the other holds.
        for (int k = 0; k < 256; ++k) keys[k] = static_cast<std::uint8_t>(keys[k] | chosen[k]);
    };
    // The script is the only pad: a pad plugged into the machine never steers a run.
    options.pad_source = [&run](int frame, sim_hooks::PadInput& pad) { run.pad.PadFor(frame, pad); };
    options.focus = [&config](int frame) {
        for (const SimFocusLoss& loss : config.focus_losses)
            if (loss.first == frame) return loss.last - loss.first + 1;
        return 0;
    };
    options.overlay_source = [&run](int frame, int tick, std::uint8_t keys[256], sim_hooks::PadInput& pad) {
        // Both scripts are asked before the results are joined. With `more_keys` first in the
        // `||`, the pad would not be read while keys remain.
        const bool more_keys = run.keys.KeysForTick(frame, tick, keys);
        return run.pad.PadForTick(frame, tick, pad) || more_keys;
    };
    // Ticks are counted before the frame that waits for them, which is one past the last shown.
    options.pause_hook = [&run](int tick) {
        // With 41 frames presented, the ticks belong to frame 42, so a shot of frame 42, tick 3 is
        // taken at the third tick.
        const int frame = sim_hooks::PresentedFrames() + 1;
        TakeShots(run, frame, tick);
        if (run.config->tick_observer) run.config->tick_observer(frame, tick);
    };
    options.settings_path = run.settings_path;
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
    if (config.timing) StartTiming(run.timing, config.frames);
    sim_hooks::SetSimOptions(options);
    const int program_exit = RunProgram();
    // The hooks hold references to `run` and `config`, so they are removed before either can go
    // away.
    sim_hooks::ClearSimOptions();
    StopRecordingRuns();

    // Goes back only if the starting directory could be read; otherwise started_in is empty.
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
    FinishDigestCheck(run.digests, run.error);
    if (config.timing) PrintTiming(run.timing);
    if (config.bot) {
        const BotStats& b = bot_state.stats;
        // Adds the level of a run still being played to the sum. With level_sum 10, an open run at
        // level 2 and 3 runs, the mean printed is 4.0; with no runs it is 0.0.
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
    // Only the first missing picture is reported. A pause tick is shown after a dot, as in "frame
    // 42.3".
    for (std::size_t i = 0; i < config.shots.size(); ++i)
        if (!run.shot_taken[i] && run.error.empty())
            run.error = "frame " + std::to_string(config.shots[i].frame) +
                        (config.shots[i].tick ? "." + std::to_string(config.shots[i].tick) : std::string()) +
                        " was never presented; no picture for '" + config.shots[i].path + "'";
    if (!run.error.empty()) {
        error = run.error;
        return 1;
    }
    // Tested before the replay, because a practice mode also has a replay path and would otherwise
    // be reported as a plain replay.
    if (config.practice.mode != SimPractice::Mode::None) return FinishPractice(config, error);
    if (!config.replay_path.empty()) return ReplayOutcome(config, error);
    if (!config.record_path.empty()) {
        if (!RecordedRunKept()) {
            error = "no run of the game was kept in '" + config.record_path + "'";
            return 1;
        }
        const ReplayHeader& h = LastRecordedRun();
        std::printf("recorded: score %d, level %d, frames %u\n", h.score, h.level, h.frames);
        if (!config.board_url.empty()) {
            BoardLinkConfig board;
            board.address = config.board_url;
            board.name = config.board_name;
            board.key_file = key_path;
            // Pushes out the line above before a wait that can last up to two minutes.
            std::fflush(stdout);
            if (!SendRunNow(board, record_path, stdout, kBoardVerdictSeconds)) return 1;
        }
    }
    return 0;
}
