// Seeking in a watched run and taking it over: snapshots of the whole state of play kept while
// the run is watched, the run's timeline (its length, where the watch is, how far it is known,
// each level's and each boss's start), the seek that restores a snapshot and plays forward
// unseen and unheard, and the take-over that hands the ship to the player as a practice run.
#pragma once

#include <cstddef>
#include <cstdint>

// Frames are the run's own, as Watch::frame counts them: frame F is the state after the run's
// F-th frame. Frame 1, the run's first (its set-up), is the earliest a seek reaches.
constexpr std::uint32_t kFirstSeekFrame = 1;
constexpr int kMaxTimelineMarks = 128;  // level starts and boss starts each; later ones are not marked

struct WatchTimeline {
    bool seekable;             // a run is watched and its snapshots are kept: SeekWatch works
    std::uint32_t length;      // the run's frames, as its file says
    std::uint32_t frame;       // where the watch is: frames of the run played so far
    std::uint32_t known;       // frames played or scanned ahead: the marks are found up to here
    std::int32_t level_count;  // marks in level_starts
    std::uint32_t level_starts[kMaxTimelineMarks];  // the frame each level began at, in order
    std::int32_t levels[kMaxTimelineMarks];         // the level that began there
    std::int32_t boss_count;
    std::uint32_t boss_starts[kMaxTimelineMarks];   // the frame each boss appeared at, in order
    bool faulted;              // the scan ahead left the recorded run at frame `known`
};

// The timeline of the watched run; all zero while no run is watched.
const WatchTimeline& CurrentWatchTimeline();

// Moves the watch to `frame`, clamped to kFirstSeekFrame..length: the nearest snapshot at or
// before it is restored and the run played forward from there with nothing drawn or heard, so
// that every record of play, the generator, the scroll, the keyboard and the watch's place in
// its keys are byte for byte what watching from the start gives there. A place not yet watched
// is reached by playing on from the furthest snapshot. Music and effects carry on from the new
// moment. Between shown frames only (never inside a scene frame). False, with the watch left
// where it was, when no seekable run is being watched (none, not yet begun, no frames, over,
// taken over) or the run left its recording on the way there.
bool SeekWatch(std::uint32_t frame);

// Spends up to `budget_us` microseconds of this shown frame playing the run ahead of the watch
// unseen, keeping snapshots and marks; the watch's own state is put back exactly. Called once
// a shown frame while watching, so seeks ahead land on kept snapshots.
void ScanWatchAhead(std::int32_t budget_us);

// From the current frame the ship is the player's: the run goes on as a practice run, recorded
// like any other (the watched keys up to here, the player's from now on) and kept with the
// frame it was taken at and its origin's date and score. The best score is left as it was.
// False when the watch is not in the middle of its run (not begun, at or past its end, stopped
// on a mismatch).
bool TakeOverWatch();

// The run under way, or the last one played when none is, is a practice run taken over at
// PracticeFromFrame() (at level PracticeFromLevel()); cleared as the next run begins.
bool InPracticeRun();
std::uint32_t PracticeFromFrame();
std::int32_t PracticeFromLevel();

// --- the snapshots' spacing and cost, for the benchmark and tests ---
constexpr std::uint32_t kDefaultSnapshotEvery = 120;
// Frames between snapshots for watches begun from now on (kDefaultSnapshotEvery unless set).
void SetWatchSnapshotEvery(std::uint32_t frames);
// The bytes the snapshots of a run of `frames` frames take, and the frames between them.
std::size_t WatchSnapshotBytes(std::uint32_t frames);
std::uint32_t WatchSnapshotSpacing(std::uint32_t frames);

// --- fed by the watch (shell/run_replay.cpp) ---
// The watch begins (snapshots set up, allocated here, once) and ends (released).
void BeginWatchSnapshots();
void EndWatchSnapshots();
// After each watched frame's end: a snapshot when one is due, and the marks.
void NoteWatchedFrame();
// True while the frame's scene switch must wait: the watched run is held at its last frame so
// it can be seeked back from, and nothing simulated unseen ever leaves the run.
bool WatchHoldsScene();
