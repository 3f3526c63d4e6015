// Owns the watched run's snapshots and timeline: a fixed block of snapshots set up as the watch
// begins, filled as the run is watched or scanned ahead, and the seek that restores one and plays
// forward unseen.
#include "shell/watch_seek.h"

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/kit.h"
#include "shell/keyboard.h"
#include "shell/run_replay.h"
#include "shell/scene_manager.h"
#include "shell/sound.h"

namespace {

// What every snapshot of one run may take together; a longer run spaces them further apart.
constexpr std::size_t kSnapshotBudgetBytes = 64u << 20;
// How often the scan ahead looks at the clock, in frames.
constexpr std::uint32_t kScanClockEvery = 8;

// What the shell and the kit keep that changes play, beside the game's records.
struct ShellPlay {
    std::uint64_t random_state;
    std::int32_t current_scene;
    std::int32_t next_scene;
    bool init_pending;
    ScreenFade fade;
    MusicFade music;
    KeyboardState keyboard;
    WatchStatus status;
    std::uint32_t frame;
    std::size_t run_index;
    std::uint32_t run_frames_used;
};

struct Snapshots {
    const RunFacts* facts;
    std::size_t play_bytes;
    std::size_t slot_bytes;         // a ShellPlay and the play records
    std::uint32_t every;            // frames between snapshots: slot k holds frame k * every
    std::size_t slot_count;         // slot 0 holds frame 1, the run's first
    std::vector<unsigned char> bytes;  // slot_count slots, then the scratch and the frontier
    std::vector<std::uint32_t> slot_frame;  // 0: not taken yet
    std::uint32_t frontier_frame;   // the frontier slot holds this frame (0: none)
    std::int32_t frontier_level;    // at frame timeline.known
    bool frontier_boss;
    bool unseen;                    // frames are being played unseen: scene switches wait
    WatchTimeline timeline;
};

Snapshots snaps;
// Two seconds of play between snapshots: the longest a seek plays forward unseen.
std::uint32_t snapshot_every = kDefaultSnapshotEvery;

// A slot: the ShellPlay and the records of play, its size rounded up for the ShellPlay's
// alignment at the front of the next.
std::size_t SlotBytes(std::size_t play_bytes) { return (sizeof(ShellPlay) + play_bytes + 15) / 16 * 16; }

// The spacing for a run of `frames`: snapshot_every, or wider so its slots fit the budget
// beside the scratch and the frontier.
std::uint32_t Spacing(std::uint32_t frames, std::size_t slot_bytes, std::size_t& slot_count) {
    const std::size_t most_slots = kSnapshotBudgetBytes / slot_bytes - 2;
    std::uint32_t every = snapshot_every;
    if (frames / every + 1 > most_slots)
        every = static_cast<std::uint32_t>((frames + most_slots - 2) / (most_slots - 1));
    slot_count = frames / every + 1;
    return every;
}

unsigned char* Slot(std::size_t index) { return snaps.bytes.data() + index * snaps.slot_bytes; }
unsigned char* Scratch() { return Slot(snaps.slot_count); }
unsigned char* Frontier() { return Slot(snaps.slot_count + 1); }

void Save(unsigned char* to) {
    ShellPlay shell{};
    shell.random_state = GetRandomState();
    shell.current_scene = scene_manager.current_scene;
    shell.next_scene = scene_manager.next_scene;
    shell.init_pending = scene_manager.init_pending;
    shell.fade = screen_fade;
    shell.music = music_fade;
    shell.keyboard = keyboard_state;
    shell.status = watch.status;
    shell.frame = watch.frame;
    shell.run_index = watch.run_index;
    shell.run_frames_used = watch.run_frames_used;
    std::memcpy(to, &shell, sizeof shell);
    snaps.facts->save_play(to + sizeof shell);
}

void Restore(const unsigned char* from) {
    ShellPlay shell;
    std::memcpy(&shell, from, sizeof shell);
    SetRandomState(shell.random_state);
    scene_manager.current_scene = shell.current_scene;
    scene_manager.next_scene = shell.next_scene;
    scene_manager.init_pending = shell.init_pending;
    screen_fade = shell.fade;
    music_fade = shell.music;
    keyboard_state = shell.keyboard;
    watch.status = shell.status;
    watch.frame = shell.frame;
    watch.run_index = shell.run_index;
    watch.run_frames_used = shell.run_frames_used;
    if (watch.status != WatchStatus::Mismatch) watch.mismatch.clear();
    snaps.facts->load_play(from + sizeof shell);
}

bool Ready() { return snaps.timeline.seekable && watch.seekable; }

// The frame the watch is at and every frame up to it are the recorded run's.
bool OnRecordedRun() { return watch.in_run && (watch.status == WatchStatus::Playing || watch.status == WatchStatus::Ended); }

// Plays unseen until the watch reaches `target`; false when the run leaves its recording (or
// ends) on the way. The state is then where it stopped.
bool PlayUnseenTo(std::uint32_t target, std::chrono::steady_clock::time_point deadline, bool timed) {
    snaps.unseen = true;
    SetUnseenFrames(1);
    bool on_run = true;
    std::uint32_t played = 0;
    while (watch.frame < target) {
        RunSceneFrame();
        // The only switch a recorded run asks for comes with its last frame.
        if (!OnRecordedRun() || (scene_manager.next_scene != scene_manager.current_scene &&
                                 watch.status != WatchStatus::Ended)) {
            on_run = false;
            break;
        }
        if (timed && ++played % kScanClockEvery == 0 && std::chrono::steady_clock::now() >= deadline) break;
    }
    SetUnseenFrames(0);
    snaps.unseen = false;
    return on_run;
}

// The slot holding the latest snapshot at or before `frame`, or -1.
long NearestSlot(std::uint32_t frame) {
    if (frame < kFirstSeekFrame) return -1;
    std::size_t slot = frame / snaps.every;
    if (slot >= snaps.slot_count) slot = snaps.slot_count - 1;
    for (long s = static_cast<long>(slot); s >= 0; --s)
        if (snaps.slot_frame[static_cast<std::size_t>(s)] != 0) return s;
    return -1;
}

void MarkFault() {
    snaps.timeline.faulted = true;
}

}  // namespace

void SetWatchSnapshotEvery(std::uint32_t frames) { snapshot_every = frames > 0 ? frames : kDefaultSnapshotEvery; }

std::size_t WatchSnapshotBytes(std::uint32_t frames) {
    const RunFacts* facts = CurrentRunFacts();
    if (facts == nullptr || facts->play_bytes == nullptr) return 0;
    const std::size_t slot_bytes = SlotBytes(facts->play_bytes());
    std::size_t slot_count = 0;
    Spacing(frames, slot_bytes, slot_count);
    return (slot_count + 2) * slot_bytes;
}

std::uint32_t WatchSnapshotSpacing(std::uint32_t frames) {
    const RunFacts* facts = CurrentRunFacts();
    if (facts == nullptr || facts->play_bytes == nullptr) return 0;
    std::size_t slot_count = 0;
    return Spacing(frames, SlotBytes(facts->play_bytes()), slot_count);
}

const WatchTimeline& CurrentWatchTimeline() {
    if (snaps.timeline.seekable) snaps.timeline.frame = watch.frame;
    return snaps.timeline;
}

void BeginWatchSnapshots() {
    EndWatchSnapshots();
    const RunFacts* facts = CurrentRunFacts();
    if (!watch.seekable || facts == nullptr || facts->play_bytes == nullptr) return;
    const std::uint32_t length = watch.replay.header.frames;
    snaps.facts = facts;
    snaps.play_bytes = facts->play_bytes();
    snaps.slot_bytes = SlotBytes(snaps.play_bytes);
    snaps.every = Spacing(length, snaps.slot_bytes, snaps.slot_count);
    snaps.bytes.assign((snaps.slot_count + 2) * snaps.slot_bytes, 0);
    snaps.slot_frame.assign(snaps.slot_count, 0);
    snaps.frontier_frame = 0;
    snaps.frontier_level = 0;
    snaps.frontier_boss = false;
    snaps.timeline = WatchTimeline{};
    snaps.timeline.seekable = true;
    snaps.timeline.length = length;
}

void EndWatchSnapshots() {
    std::vector<unsigned char>().swap(snaps.bytes);
    std::vector<std::uint32_t>().swap(snaps.slot_frame);
    snaps.timeline = WatchTimeline{};
    snaps.slot_count = 0;
    snaps.frontier_frame = 0;
    snaps.unseen = false;
}

void NoteWatchedFrame() {
    if (!Ready()) return;
    const std::uint32_t frame = watch.frame;
    WatchTimeline& t = snaps.timeline;
    if (frame == t.known + 1) {
        const std::int32_t level = snaps.facts->level();
        const bool boss = snaps.facts->boss_present();
        if (level != snaps.frontier_level && t.level_count < kMaxTimelineMarks) {
            t.level_starts[t.level_count] = frame;
            t.levels[t.level_count++] = level;
        }
        if (boss && !snaps.frontier_boss && t.boss_count < kMaxTimelineMarks) t.boss_starts[t.boss_count++] = frame;
        snaps.frontier_level = level;
        snaps.frontier_boss = boss;
        t.known = frame;
    }
    const bool due = frame == kFirstSeekFrame || frame % snaps.every == 0;
    const std::size_t slot = frame == kFirstSeekFrame ? 0 : frame / snaps.every;
    if (due && slot < snaps.slot_count && snaps.slot_frame[slot] == 0) {
        Save(Slot(slot));
        snaps.slot_frame[slot] = frame;
    }
}

bool WatchHoldsScene() {
    if (!watch.in_run || !watch.seekable) return false;
    return snaps.unseen || watch.status == WatchStatus::Ended;
}

bool SeekWatch(std::uint32_t frame) {
    if (!Ready() || !OnRecordedRun() || snaps.timeline.length == 0) return false;
    const WatchTimeline& t = snaps.timeline;
    std::uint32_t target = frame < kFirstSeekFrame ? kFirstSeekFrame : frame > t.length ? t.length : frame;
    // Past where the run was found to leave its recording nothing can be reached.
    if (t.faulted && target > t.known) target = t.known;
    if (target == watch.frame) return true;
    // Play starts from the latest of: a kept snapshot, the scan's frontier, where the watch is.
    enum class From { Nothing, Slot, Frontier, Here } from = From::Nothing;
    std::uint32_t start = 0;
    const long slot = NearestSlot(target);
    if (slot >= 0) {
        from = From::Slot;
        start = snaps.slot_frame[static_cast<std::size_t>(slot)];
    }
    if (snaps.frontier_frame != 0 && snaps.frontier_frame == t.known && snaps.frontier_frame <= target &&
        snaps.frontier_frame > start) {
        from = From::Frontier;
        start = snaps.frontier_frame;
    }
    if (watch.frame <= target && watch.frame >= start) from = From::Here;
    if (from == From::Nothing) return false;
    Save(Scratch());
    if (from == From::Slot) Restore(Slot(static_cast<std::size_t>(slot)));
    if (from == From::Frontier) Restore(Frontier());
    if (!PlayUnseenTo(target, {}, false)) {
        MarkFault();
        Restore(Scratch());
        return false;
    }
    // The music's volume as at the new moment; the track plays on.
    SetMusicVolume(static_cast<int>(music_fade.volume));
    return true;
}

void ScanWatchAhead(std::int32_t budget_us) {
    if (!Ready() || !OnRecordedRun() || budget_us <= 0) return;
    WatchTimeline& t = snaps.timeline;
    if (t.faulted || t.known >= t.length || t.known == 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(budget_us);
    Save(Scratch());
    if (snaps.frontier_frame == t.known) {
        Restore(Frontier());
    } else if (watch.frame != t.known) {
        const long slot = NearestSlot(t.known);
        if (slot < 0) return;
        Restore(Slot(static_cast<std::size_t>(slot)));
    }
    if (!PlayUnseenTo(t.length, deadline, true)) MarkFault();
    // Where the scan stopped is where the next one starts.
    if (watch.frame == t.known && OnRecordedRun()) {
        Save(Frontier());
        snaps.frontier_frame = t.known;
    }
    Restore(Scratch());
}
