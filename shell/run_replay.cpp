// Owns watch and the run recorder: a run recorded into fixed pools (nothing allocated while it
// plays) and kept at its end, and a kept run played back with its keys in the player's place.
#include "shell/run_replay.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>

#include "platform/keys/game_keys.h"
#include "platform/kit.h"
#include "platform/replay/replay_folder.h"
#include "platform/save_file.h"
#include "shell/keyboard.h"
#include "shell/scene_manager.h"
#include "shell/watch_keys.h"
#include "shell/watch_seek.h"

// The one watch there is. Its status goes from None to Asked, then Playing, then Ended, Mismatch
// or Stopped. `in_run` is kept apart from it, since the watched scene still has to be finished
// after the status has left Playing.
Watch watch;

namespace {

using keys::kGameKeys;
static_assert(std::size(kGameKeys) == kReplayKeyBits, "one bit of a snapshot for each key the game reads");

// About 36 minutes of keys changing every frame; far more for real play.
constexpr std::size_t kMaxRecordedKeyRuns = 1u << 17;
// Nine hours of digests, one every kReplayDigestEvery frames.
constexpr std::size_t kMaxRecordedDigests = 1u << 15;
constexpr std::size_t kMaxPathBytes = 4096;

enum class RecordTarget { Off, Folder, NextRunToPath };

// Static because the pools are far too big for a stack; zeroed at program start, so `target`
// begins as Off and `has_facts` as false.
struct RunRecorder {
    RunFacts facts;
    bool has_facts;
    RecordTarget target;
    char where[kMaxPathBytes];  // the folder or the file
    bool recording;             // a run is under way and being recorded
    bool overflowed;            // the run outgrew the pools: it is not kept
    // Whether the last run recorded was written out; false from BeginRun until EndRun has written
    // it.
    bool kept;
    // Filled in as the run goes: the start in BeginRun, the best score in AfterRunSetUp, the frame
    // count in EndRunFrame, score and level in EndRun.
    ReplayHeader header;
    KeyRun runs[kMaxRecordedKeyRuns];
    std::size_t run_count;
    std::uint64_t digests[kMaxRecordedDigests];
    std::size_t digest_count;
};

RunRecorder recorder;
void (*run_kept_hook)(const std::string& path) = nullptr;

// A run taken over from a watched one, from the take-over until the next run begins.
struct PracticeRun {
    bool last_run;                // the run under way, or the last one, is a practice run
    bool under_way;
    std::uint32_t from_frame;
    std::int32_t from_level;
    std::int32_t own_best_score;  // the player's best, put back before the run's finish
};

PracticeRun practice;
bool seek_when_checking = false;

void SetPath(const char* path) { std::snprintf(recorder.where, sizeof recorder.where, "%s", path); }

std::uint16_t SnapshotBits(const std::uint8_t keys[256]) {
    std::uint16_t bits = 0;
    for (int i = 0; i < kReplayKeyBits; ++i)
        if (keys[kGameKeys[i].code] != 0) bits = static_cast<std::uint16_t>(bits | 1u << i);
    return bits;
}

// Only the game's keys, from the bits: every other key stays up.
void PutSnapshot(std::uint16_t bits, std::uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    for (int i = 0; i < kReplayKeyBits; ++i) keys[kGameKeys[i].code] = (bits >> i & 1u) != 0 ? 1 : 0;
}

// Adds one frame to the pool as run lengths: Right (bit 8) held for three frames and then nothing
// for two gives {256, 3} and {0, 2}.
void RecordKeys(std::uint16_t bits) {
    if (recorder.run_count > 0) {
        KeyRun& last = recorder.runs[recorder.run_count - 1];
        // A hold longer than kMaxKeyRunFrames goes on in a new run with the same keys, which plays
        // back no differently.
        if (last.keys == bits && last.frames < kMaxKeyRunFrames) {
            ++last.frames;
            return;
        }
    }
    // A full pool still lets its last run grow; only a frame that needs a new run overflows, and
    // EndRun then drops the whole recording.
    if (recorder.run_count == kMaxRecordedKeyRuns) {
        recorder.overflowed = true;
        return;
    }
    recorder.runs[recorder.run_count++] = KeyRun{bits, 1};
}

// Leaving Playing ends the comparing, so the first difference is the one reported.
void Mismatch(const char* what) {
    watch.status = WatchStatus::Mismatch;
    char line[160];
    std::snprintf(line, sizeof line, "frame %u: %s", watch.frame, what);
    watch.mismatch = line;
}

// The watched run has played its last frame: it must end as it was recorded.
void CheckRunEnd() {
    const ReplayHeader& h = watch.replay.header;
    const std::int32_t score = recorder.facts.score(), level = recorder.facts.level();
    if (score == h.score && level == h.level) {
        watch.status = WatchStatus::Ended;
        return;
    }
    char what[120];
    std::snprintf(what, sizeof what, "the run ends with score %d, level %d; the replay says score %d, level %d",
                  score, level, h.score, h.level);
    Mismatch(what);
}

}  // namespace

void SetRunFacts(const RunFacts& facts) {
    recorder.facts = facts;
    recorder.has_facts = true;
}

const RunFacts* CurrentRunFacts() { return recorder.has_facts ? &recorder.facts : nullptr; }

void SeekWhenChecking(bool seek) { seek_when_checking = seek; }

void RecordRunsInFolder(const char* folder) {
    recorder.target = RecordTarget::Folder;
    SetPath(folder);
}

void SetRunKeptHook(void (*kept)(const std::string& path)) { run_kept_hook = kept; }

void RecordNextRunTo(const char* path) {
    recorder.target = RecordTarget::NextRunToPath;
    SetPath(path);
}

void StopRecordingRuns() {
    recorder.target = RecordTarget::Off;
    recorder.recording = false;
}

bool RecordedRunKept() { return recorder.kept; }
const ReplayHeader& LastRecordedRun() { return recorder.header; }

namespace {

bool ReadToWatch(const char* path, Replay& replay) {
    std::string error;
    if (ReadReplay(path, replay, error)) return true;
    std::fprintf(stderr, "blazewick: %s\n", error.c_str());
    return false;
}

void AskToWatch(Replay replay, WatchMode mode, WatchFrom from) {
    EndWatchSnapshots();
    watch = Watch{};
    watch.replay = std::move(replay);
    watch.status = WatchStatus::Asked;
    watch.mode = mode;
    watch.from = from;
    watch.seekable = mode == WatchMode::Show || seek_when_checking;
    // Keys already held when watching starts are not presses.
    ResetWatchKeys(mode == WatchMode::Show);
}

}  // namespace

bool StartWatching(const char* path, WatchMode mode) {
    Replay replay;
    if (!ReadToWatch(path, replay)) return false;
    AskToWatch(std::move(replay), mode, WatchFrom::CommandLine);
    return true;
}

void StartWatching(Replay replay, WatchMode mode) { AskToWatch(std::move(replay), mode, WatchFrom::CommandLine); }

void WatchChosenRun() {
    char path[kMaxPathBytes];
    const int chosen = TakeChosenReplay(path, sizeof path);
    if (chosen != 1 && chosen != 2) return;
    Replay replay;
    // The list checked the file, but it may have changed since.
    if (!ReadToWatch(path, replay)) {
        ReturnToReplayList();
        return;
    }
    AskToWatch(std::move(replay), WatchMode::Show, WatchFrom::List);
    // Practice: opened paused at the run's last level's start, to take over from there.
    watch_keys.open_at_last_level = chosen == 2;
}

bool Watching() { return watch.status == WatchStatus::Asked || watch.status == WatchStatus::Playing; }

bool WatchGoesOn() { return watch.status == WatchStatus::None || Watching(); }

void BeginAskedWatch() {
    if (watch.status != WatchStatus::Asked || !recorder.has_facts) return;
    SwitchScene(SceneGame);
}

bool LeaveWatch() {
    if (watch.status == WatchStatus::None) return true;
    if (watch.from == WatchFrom::CommandLine) return false;
    SwitchScene(SceneTitle);
    EndWatchSnapshots();
    watch = Watch{};
    SetWatching(0);
    SetWatchOverlay(nullptr, nullptr);
    SetWatchTimeline(nullptr);
    ReturnToReplayList();
    return true;
}

void BeginRun() {
    if (!recorder.has_facts) return;
    const RunFacts& facts = recorder.facts;
    practice = PracticeRun{};
    if (watch.status == WatchStatus::Asked) {
        // The run starts as it did: the records as at program start but for what a run carries
        // over (the scroll), the generator, and the keys of the frame before.
        const ReplayHeader& h = watch.replay.header;
        watch.status = WatchStatus::Playing;
        watch.in_run = true;
        facts.clear_records();
        facts.set_scroll_bits(h.scroll_bits);
        SetRandomState(h.random_state);
        PutSnapshot(h.keys_before, keyboard_state.current);
        std::memset(keyboard_state.previous, 0, sizeof keyboard_state.previous);
        for (std::int32_t& count : keyboard_state.frames_since_down) count = kMaxFramesSinceDown;
        for (int i = 0; i < kReplayKeyBits; ++i)
            keyboard_state.frames_since_down[kGameKeys[i].code] = h.frames_since_down[i];
        // Set up with the run's pictures and sounds, at its first frame: none while it plays.
        BeginWatchSnapshots();
        return;
    }
    // Every run starts from the records of program start but for the scroll, as a watched run
    // does: what an earlier run of the session left in them (a boss's hit points) would be in
    // this run's digests and not in its replay, which would then never check.
    const std::uint32_t scroll = facts.scroll_bits();
    facts.clear_records();
    facts.set_scroll_bits(scroll);
    if (recorder.target == RecordTarget::Off) return;
    recorder.recording = true;
    recorder.overflowed = false;
    recorder.kept = false;
    recorder.run_count = 0;
    recorder.digest_count = 0;
    ReplayHeader& h = recorder.header;
    h = ReplayHeader{};
    h.game_version = facts.game_version;
    h.date = static_cast<std::int64_t>(std::time(nullptr));
    h.random_state = GetRandomState();
    h.scroll_bits = facts.scroll_bits();
    h.keys_before = SnapshotBits(keyboard_state.current);
    for (int i = 0; i < kReplayKeyBits; ++i)
        h.frames_since_down[i] = static_cast<std::uint16_t>(keyboard_state.frames_since_down[kGameKeys[i].code]);
}

// Works on `current`, which UpdateKeyboard refills from the real keyboard, so it has to come after
// that and before the game looks at the keys.
void TakeRunKeys() {
    if (watch.in_run) {
        // Stays 0, no keys held, once the runs are used up or the watch is no longer playing.
        std::uint16_t bits = 0;
        const std::vector<KeyRun>& runs = watch.replay.runs;
        if (watch.status == WatchStatus::Playing && watch.run_index < runs.size()) {
            bits = runs[watch.run_index].keys;
            // A run {256, 3} answers three calls; the third moves on to the next run.
            if (++watch.run_frames_used >= runs[watch.run_index].frames) {
                ++watch.run_index;
                watch.run_frames_used = 0;
            }
        }
        PutSnapshot(bits, keyboard_state.current);
        return;
    }
    if (recorder.recording) RecordKeys(SnapshotBits(keyboard_state.current));
}

// The recorded best score stands in during a watched run, so that the game sees the value it had
// then; the player's own is put by for BeforeRunFinish.
void AfterRunSetUp() {
    if (watch.in_run) {
        watch.own_best_score = recorder.facts.best_score();
        recorder.facts.set_best_score(watch.replay.header.best_score);
    } else if (recorder.recording) {
        recorder.header.best_score = recorder.facts.best_score();
    }
}

void EndRunFrame() {
    if (watch.in_run) {
        if (watch.status != WatchStatus::Playing) return;
        ++watch.frame;
        // Only a replay made in memory can say fewer frames than its run plays (a file of no
        // frames is refused): no digest is read past what it holds.
        if (watch.frame > watch.replay.header.frames) {
            Mismatch("the run goes on past the replay's last frame");
            return;
        }
        if (watch.frame % kReplayDigestEvery == 0 &&
            watch.replay.digests[watch.frame / kReplayDigestEvery - 1] != recorder.facts.digest()) {
            Mismatch("the state differs from the recorded run's");
            return;
        }
        if (watch.frame == watch.replay.header.frames) CheckRunEnd();
        if (watch.status != WatchStatus::Mismatch) NoteWatchedFrame();
        return;
    }
    if (!recorder.recording) return;
    ++recorder.header.frames;
    if (recorder.header.frames % kReplayDigestEvery != 0) return;
    if (recorder.digest_count == kMaxRecordedDigests) {
        recorder.overflowed = true;
        return;
    }
    recorder.digests[recorder.digest_count++] = recorder.facts.digest();
}

void BeforeRunFinish() {
    // Watching never changes the player's best score: the set-up's reading goes back before
    // the finish saves it.
    if (watch.in_run) recorder.facts.set_best_score(watch.own_best_score);
    // Nor does a practice run: the best score is kept for full runs.
    if (practice.under_way) recorder.facts.set_best_score(practice.own_best_score);
}

void EndRun() {
    if (watch.in_run) {
        watch.in_run = false;
        EndWatchSnapshots();
        if (watch.status == WatchStatus::Playing) Mismatch("the run ended before the replay's last frame");
        return;
    }
    practice.under_way = false;
    if (!recorder.recording) return;
    recorder.recording = false;
    ReplayHeader& h = recorder.header;
    h.score = recorder.facts.score();
    h.level = recorder.facts.level();
    const bool one_run = recorder.target == RecordTarget::NextRunToPath;
    if (one_run) recorder.target = RecordTarget::Off;
    if (recorder.overflowed) {
        std::fprintf(stderr, "blazewick: the run of %u frames is too long to keep as a replay\n", h.frames);
        return;
    }
    const std::string bytes = EncodeReplay(h, std::span(recorder.runs, recorder.run_count),
                                           std::span(recorder.digests, recorder.digest_count));
    std::string kept_name;
    recorder.kept = one_run ? WriteSavedFile(recorder.where, bytes, "the run's replay")
                            : KeepReplay(recorder.where, h.date, h.score, bytes, IsPracticeRun(h), &kept_name);
    if (recorder.kept && !one_run && !IsPracticeRun(h) && run_kept_hook != nullptr)
        run_kept_hook(std::string(recorder.where) + "/" + kept_name);
}

bool TakeOverWatch() {
    const ReplayHeader& origin = watch.replay.header;
    if (!recorder.has_facts || !watch.in_run || watch.status != WatchStatus::Playing || watch.frame == 0 ||
        watch.frame >= origin.frames)
        return false;
    const std::uint32_t from = watch.frame;
    practice = PracticeRun{true, true, from, recorder.facts.level(), watch.own_best_score};
    if (recorder.target == RecordTarget::Off) {
        std::fprintf(stderr, "blazewick: the practice run from frame %u is not kept: no runs are being recorded\n", from);
    } else {
        // The origin's keys and digests up to here, as recorded and as checked on the way.
        recorder.recording = true;
        recorder.overflowed = false;
        recorder.kept = false;
        ReplayHeader& h = recorder.header;
        h = origin;
        h.game_version = recorder.facts.game_version;
        h.date = static_cast<std::int64_t>(std::time(nullptr));
        h.score = 0;
        h.level = 0;
        h.frames = from;
        h.take_over_frame = from;
        h.take_over_level = practice.from_level;
        h.origin_date = origin.date;
        h.origin_score = origin.score;
        recorder.run_count = 0;
        for (std::size_t i = 0; i <= watch.run_index && i < watch.replay.runs.size(); ++i) {
            KeyRun run = watch.replay.runs[i];
            if (i == watch.run_index) run.frames = watch.run_frames_used;
            if (run.frames == 0) continue;
            if (recorder.run_count == kMaxRecordedKeyRuns) {
                recorder.overflowed = true;
                break;
            }
            recorder.runs[recorder.run_count++] = run;
        }
        recorder.digest_count = from / kReplayDigestEvery;
        if (recorder.digest_count > kMaxRecordedDigests) {
            recorder.digest_count = 0;
            recorder.overflowed = true;
        }
        std::memcpy(recorder.digests, watch.replay.digests.data(), recorder.digest_count * sizeof recorder.digests[0]);
    }
    // The run goes on as the player's: no longer watched, held or checked against the file.
    EndWatchSnapshots();
    const bool shown = watch.mode == WatchMode::Show;
    watch = Watch{};
    if (shown) {
        SetWatching(0);
        SetWatchOverlay(nullptr, nullptr);
    }
    return true;
}

bool InPracticeRun() { return practice.last_run; }
std::uint32_t PracticeFromFrame() { return practice.from_frame; }
std::int32_t PracticeFromLevel() { return practice.from_level; }
