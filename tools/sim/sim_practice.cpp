// The simulator's practice modes: their options, the dump of the whole state of play at a
// frame, and the run that stops, seeks or takes over. Its records live for one simulation.
#include "tools/sim/sim_practice.h"

#include <cinttypes>
#include <cstdio>

#include "dump/dump.h"
#include "platform/kit.h"
#include "platform/sdl/sim_hooks.h"
#include "shell/run_replay.h"
#include "shell/scene_manager.h"
#include "shell/watch_seek.h"
#include "tools/sim/sim_options.h"

namespace {

using Mode = SimPractice::Mode;

// Ten digits at most keep v below 10^10, far inside 64 bits, so the loop needs no overflow test
// and the range is checked once at the end. `value` is written only on success.
bool FrameNumber(std::string_view text, std::uint32_t min, std::uint32_t& value) {
    if (text.empty() || text.size() > 10) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v < min || v > static_cast<std::uint64_t>(kMaxSimFrames)) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

// The progress of one practice run, shared by the functions below. StartPractice resets it, the
// after-frame functions advance it, and FinishPractice closes the dump and reports the error.
struct PracticeState {
    std::FILE* dump;
    std::string line;
    bool done;            // the mode's work is over: the program is asked to quit
    bool took_over;
    int script_last;      // the key script's last frame, counted from the take-over
    std::string error;
};

PracticeState practice_run;

// Keeps the first error, so a later one cannot hide the cause. It only marks the run as done and
// asks for the quit; the caller still has to return, and FinishPractice hands the message on.
void Fail(const std::string& error) {
    if (practice_run.error.empty()) practice_run.error = error;
    practice_run.done = true;
    sim_hooks::RequestQuit();
}

const char* StatusName(WatchStatus status) {
    switch (status) {
        case WatchStatus::Playing: return "playing";
        case WatchStatus::Ended: return "ended";
        case WatchStatus::Mismatch: return "mismatch";
        default: return "other";
    }
}

// One line: the watch's place in its run, the generator, the shell's records with every key,
// and every record of play. What a fresh play and a seek must agree on byte for byte.
void WriteDump(const SimConfig& config) {
    std::string& line = practice_run.line;
    line.clear();
    JsonWriter json(line);
    json.BeginObject();
    json.IntMember("frame", watch.frame);
    DumpRecord(json, "watch", [&json] {
        json.StringMember("status", StatusName(watch.status));
        json.IntMember("run_index", static_cast<std::int64_t>(watch.run_index));
        json.IntMember("run_frames_used", watch.run_frames_used);
    });
    // Sixteen hex digits and the terminator fit in the 24 characters. As a string the state keeps
    // all its 64 bits, where many JSON readers would round a number above 2^53.
    char random[24];
    std::snprintf(random, sizeof random, "%016" PRIx64, GetRandomState());
    json.StringMember("random_state", random);
    DumpShellRecords(json, true);
    DumpGameRecords(json);
    json.EndObject();
    line += '\n';
    // A short write sets `done` through Fail, which is how SeekAfterFrame notices it. Bytes still
    // buffered may fail later, and the fclose in FinishPractice catches that.
    if (std::fwrite(line.data(), 1, line.size(), practice_run.dump) != line.size())
        Fail("cannot write the dump file '" + config.practice.dump_path + "'");
}

std::string Mismatched() { return watch.mismatch.empty() ? "the run left its recording" : watch.mismatch; }

void StopAtAfterFrame(const SimConfig& config) {
    const std::uint32_t length = watch.replay.header.frames;
    // The smaller of the two: --stop-at 5000 on a run of 1200 frames stops at 1200, and the note
    // on stderr says so.
    const std::uint32_t target = config.practice.stop_at < length ? config.practice.stop_at : length;
    // Tested before the target, so a run that has left its recording ends in an error and not in a
    // dump.
    if (watch.status == WatchStatus::Mismatch) return Fail(config.replay_path + ": " + Mismatched());
    if (watch.frame < target) return;
    if (config.practice.stop_at > length)
        std::fprintf(stderr, "blazewick-sim: --stop-at %u is past the run's end: stopped at its last frame, %u\n",
                     config.practice.stop_at, length);
    WriteDump(config);
    practice_run.done = true;
    sim_hooks::RequestQuit();
}

void SeekAfterFrame(const SimConfig& config) {
    if (watch.status == WatchStatus::Mismatch) return Fail(config.replay_path + ": " + Mismatched());
    // Waits for the end of the replay, so all seeks start from a run that was played through.
    if (watch.status != WatchStatus::Ended) return;
    // All seeks and their dumps happen within this one call, in the order given, and the same
    // frame may be listed twice.
    for (std::uint32_t frame : config.practice.seeks) {
        if (!SeekWatch(frame))
            return Fail(config.replay_path + ": the seek to frame " + std::to_string(frame) + " was refused" +
                        (watch.mismatch.empty() ? std::string() : ": " + watch.mismatch));
        WriteDump(config);
        // Done can only mean here that WriteDump failed, as PracticeAfterFrame does not call in
        // once the run is done.
        if (practice_run.done) return;
    }
    practice_run.done = true;
    sim_hooks::RequestQuit();
}

void TakeOverAfterFrame(const SimConfig& config) {
    const std::uint32_t at = config.practice.take_over;
    // The first phase watches and waits for the frame; once the run is taken over, later calls
    // only look for the end.
    if (!practice_run.took_over) {
        if (watch.status == WatchStatus::Mismatch) return Fail(config.replay_path + ": " + Mismatched());
        // Comes before the wait below, so a frame at or past the end is refused and not waited
        // for. In a run of 1200 frames, 1199 can be taken over, but 1200 leaves nothing to play.
        if (watch.status == WatchStatus::Ended || watch.frame >= watch.replay.header.frames)
            return Fail(config.replay_path + ": the run ends at frame " +
                        std::to_string(watch.replay.header.frames) + ": --take-over " + std::to_string(at) +
                        " must come before its last frame");
        if (watch.frame < at) return;
        if (!TakeOverWatch()) return Fail(config.replay_path + ": the run could not be taken over at frame " +
                                          std::to_string(at));
        practice_run.took_over = true;
        return;
    }
    // Over at the run's end (the game has left its scene) or the script's.
    const int frame = sim_hooks::PresentedFrames();
    // The script counts from the take-over, so the presented frames are reduced by `at`: with
    // --take-over 300 and a script ending at frame 120, the run stops at presented frame 420.
    if (scene_manager.current_scene != SceneGame || frame - static_cast<int>(at) >= practice_run.script_last) {
        practice_run.done = true;
        sim_hooks::RequestQuit();
    }
}

}  // namespace

// Reads the value first and settles the mode last. Any name other than --stop-at and --take-over
// has its value read as a list of seeks, so callers must pass one of the three names.
bool ReadPracticeOption(std::string_view name, std::string_view value, SimPractice& practice, std::string& error) {
    const std::string option(name);
    if (name == "--stop-at" || name == "--take-over") {
        std::uint32_t frame = 0;
        if (!FrameNumber(value, 1, frame)) {
            error = option + " wants a frame 1.." + std::to_string(kMaxSimFrames) + ", not '" + std::string(value) + "'";
            return false;
        }
        if (name == "--stop-at") {
            practice.stop_at = frame;
        } else {
            practice.take_over = frame;
        }
    } else {
        // A second --seek replaces the first list and does not add to it.
        practice.seeks.clear();
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = value.find(',', start);
            const std::string_view item = value.substr(start, comma == std::string_view::npos ? value.npos : comma - start);
            std::uint32_t frame = 0;
            // An empty item fails in FrameNumber, so "10,,20" and "10," are both refused. The size
            // is tested before adding, which keeps the list at kMaxSimSeeks entries or fewer.
            if (!FrameNumber(item, 0, frame) || practice.seeks.size() == kMaxSimSeeks) {
                error = "--seek wants frames F1,F2,... (each 0.." + std::to_string(kMaxSimFrames) + ", at most " +
                        std::to_string(kMaxSimSeeks) + "), not '" + std::string(value) + "'";
                practice.seeks.clear();
                return false;
            }
            practice.seeks.push_back(frame);
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    }
    const Mode mode = name == "--stop-at" ? Mode::StopAt : name == "--seek" ? Mode::Seek : Mode::TakeOver;
    // Repeating the same option is allowed and its last value counts; two different ones are
    // refused.
    if (practice.mode != Mode::None && practice.mode != mode) {
        error = "--stop-at, --seek and --take-over cannot be used together";
        return false;
    }
    practice.mode = mode;
    return true;
}

// Needs the complete config, so it must run after the last option is read. Besides checking, it
// changes the config for --stop-at and --seek.
bool CheckPracticeOptions(SimConfig& config, std::string& error) {
    SimPractice& p = config.practice;
    if (p.mode == Mode::None) return true;
    const char* name = p.mode == Mode::StopAt ? "--stop-at" : p.mode == Mode::Seek ? "--seek" : "--take-over";
    if (config.replay_path.empty()) {
        error = std::string(name) + " works on a kept run: it needs --replay FILE";
        return false;
    }
    if (config.bot || !config.pad_path.empty()) {
        error = std::string(name) + " plays the replay's own keys: it takes no --bot or --pad";
        return false;
    }
    if (p.mode == Mode::TakeOver) {
        if (config.keys_path.empty() || config.record_path.empty() || !config.dump_path.empty()) {
            error = "--take-over F needs --keys SCRIPT (the player's keys from frame F) and --record OUT, and takes no --dump";
            return false;
        }
        return true;
    }
    if (config.dump_path.empty() || !config.keys_path.empty() || !config.record_path.empty()) {
        error = std::string(name) + " needs --dump OUT and takes no --keys or --record";
        return false;
    }
    // The path moves to the practice record, and the emptied field switches the ordinary dump off.
    // The file then belongs to this mode alone, opened by StartPractice and written by WriteDump.
    p.dump_path = config.dump_path;
    config.dump_path.clear();
    return true;
}

// Returns 0 to go on, or the exit code to end with: kExitBadUsage for a bad key script, 1 when the
// dump file cannot be created.
int StartPractice(const SimConfig& config, std::string& error) {
    practice_run = PracticeState{};
    const SimPractice& p = config.practice;
    // Set either way on each start, and switched off again by FinishPractice.
    SeekWhenChecking(p.mode == Mode::StopAt || p.mode == Mode::Seek);
    if (p.mode == Mode::TakeOver) {
        // Loaded here only to find its last frame. A script without spans leaves script_last at 0,
        // so the run ends at the first check after the take-over.
        KeyScript script;
        if (!LoadKeyScript(config.keys_path, script, error)) return kExitBadUsage;
        for (const KeySpan& span : script.spans)
            if (span.last > practice_run.script_last) practice_run.script_last = span.last;
    }
    if (p.mode == Mode::StopAt || p.mode == Mode::Seek) {
        practice_run.dump = std::fopen(p.dump_path.c_str(), "wb");
        if (!practice_run.dump) {
            error = "cannot create the dump file '" + p.dump_path + "'";
            return 1;
        }
    }
    return 0;
}

int PracticeKeysFrom(const SimConfig& config) {
    // 0 means there is no take-over, as a real one is at least 1. The cast cannot overflow, since
    // the option is limited to kMaxSimFrames.
    return config.practice.mode == Mode::TakeOver ? static_cast<int>(config.practice.take_over) : 0;
}

void PracticeAfterFrame(const SimConfig& config) {
    // A quit is only requested, so more frames may still come; without this test the mode would do
    // its work again.
    if (practice_run.done) return;
    switch (config.practice.mode) {
        case Mode::StopAt: return StopAtAfterFrame(config);
        case Mode::Seek: return SeekAfterFrame(config);
        case Mode::TakeOver: return TakeOverAfterFrame(config);
        case Mode::None: return;
    }
}

int FinishPractice(const SimConfig& config, std::string& error) {
    SeekWhenChecking(false);
    const SimPractice& p = config.practice;
    // fclose stands before the test of the error, so the file is closed even after an earlier
    // failure, and that first message is kept.
    if (practice_run.dump && std::fclose(practice_run.dump) != 0 && practice_run.error.empty())
        practice_run.error = "cannot write the dump file '" + p.dump_path + "'";
    practice_run.dump = nullptr;
    // The watch's values are copied out before it is reset, because the message below still needs
    // them.
    const WatchStatus status = watch.status;
    const std::string mismatch = watch.mismatch;
    const std::uint32_t frame = watch.frame, frames = watch.replay.header.frames;
    watch = Watch{};
    if (!practice_run.error.empty()) {
        error = practice_run.error;
        return 1;
    }
    if (!practice_run.done) {
        // The program ended before the mode's moment came.
        error = config.replay_path + ": " +
                (status == WatchStatus::Mismatch ? mismatch
                                                 : "stopped at frame " + std::to_string(frame) + " of " +
                                                       std::to_string(frames));
        return 1;
    }
    if (p.mode == Mode::TakeOver) {
        // The run counts as a success only if its recording was kept, so the summary is printed
        // after this check.
        if (!RecordedRunKept()) {
            error = "no practice run was kept in '" + config.record_path + "'";
            return 1;
        }
        const ReplayHeader& h = LastRecordedRun();
        std::printf("recorded: score %d, level %d, frames %u, practice from frame %u\n", h.score, h.level, h.frames,
                    h.take_over_frame);
    }
    return 0;
}
