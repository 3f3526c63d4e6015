// A run's replay: every run of the game scene recorded into a fixed pool and kept at its end,
// or a kept run played back in its place with its keys standing in for the player's. The scene
// manager feeds it at a run's edges and each of the run's frames; what it needs of the game
// (the state digest, score, level, best score) it asks through RunFacts, so the shell knows
// nothing of the game's records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/replay/replay_file.h"

struct RunFacts {
    std::uint64_t (*digest)();           // the state digest of the records of play
    std::int32_t (*score)();
    std::int32_t (*level)();
    std::int32_t (*best_score)();
    void (*set_best_score)(std::int32_t score);
    void (*clear_records)();             // every record of play back to zero, the best score kept
    std::uint32_t (*scroll_bits)();      // the background's scroll, which the set-up leaves as it is
    void (*set_scroll_bits)(std::uint32_t bits);
    std::uint32_t game_version;          // major << 16 | minor << 8 | patch
    // Every record of play as bytes, for a watched run's snapshots: play_bytes() of them.
    std::size_t (*play_bytes)();
    void (*save_play)(unsigned char* to);
    void (*load_play)(const unsigned char* from);
    bool (*boss_present)();              // a boss is in the field (the timeline's marks)
};

// The program hands these over before its first frame; without them runs are neither recorded
// nor watched.
void SetRunFacts(const RunFacts& facts);
// The facts handed over, or nullptr before.
const RunFacts* CurrentRunFacts();

// --- recording ---
// Every run from now on is kept in `folder` (the game's replays/, under the keep rule).
void RecordRunsInFolder(const char* folder);
// Called with the path of each full run kept in the folder (never a practice run, nor a run
// recorded to a path), once its file is in place: the game queues it for the board. nullptr:
// none.
void SetRunKeptHook(void (*kept)(const std::string& path));
// Only the next run, written to `path` (the simulator's --record).
void RecordNextRunTo(const char* path);
void StopRecordingRuns();
// Whether the last recorded run's file was written, and what it holds.
bool RecordedRunKept();
const ReplayHeader& LastRecordedRun();

// --- watching ---
enum class WatchStatus : std::int32_t {
    None,      // not watching
    Asked,     // the run starts at the next scene frame
    Playing,
    Ended,     // the run was watched to its last frame, its end as recorded
    Mismatch,  // the play left the recorded run: stopped where it did
    Stopped,   // the player stopped watching
};
enum class WatchMode : std::int32_t {
    Show,   // in the window: label, speed, pause, frame step, stop
    Check,  // headless: at full speed, nothing shown
};
// Where watching goes when it is over.
enum class WatchFrom : std::int32_t {
    CommandLine,  // --replay, the game's or the simulator's: the program ends with it
    List,         // chosen in the kit's list of kept runs: the list shows again, over the title
};

struct Watch {
    WatchStatus status;
    WatchMode mode;
    WatchFrom from;
    Replay replay;
    std::uint32_t frame;            // frames of the run played so far
    std::size_t run_index;          // the key run holding the next frame
    std::uint32_t run_frames_used;  // frames of that run already played
    bool paused;
    bool in_run;                    // the watched run has begun and not yet finished
    bool seekable;                  // snapshots are kept (shell/watch_seek.h): always in Show
                                    // mode, in Check mode when asked (SeekWhenChecking)
    std::int32_t own_best_score;    // the player's best, read by the run's set-up, put back after
    std::string mismatch;           // what differed, "frame N: ..." (empty while none)
};

extern Watch watch;

// The program's loop asks, each pass: WatchChosenRun, then WatchFramesThisPass, and when that
// says watching is over, LeaveWatch. In Show mode the watch tells the kit (SetWatching, the
// overlay, the list shown again); in Check mode it tells it nothing.

// Reads the replay at `path` and asks for its run to start at the next scene frame, leaving
// whatever scene is current; the program ends with it. False, with one line on standard
// error, when it cannot be read.
bool StartWatching(const char* path, WatchMode mode);
// The same with a replay already read.
void StartWatching(Replay replay, WatchMode mode);
// The run the player chose in the kit's list, if any since the last pass: watched in the
// window from the next scene frame, or, when it cannot be read, said on standard error and the
// list shown again.
void WatchChosenRun();
// Whether runs watched in Check mode from now on keep snapshots and hold at their last frame,
// as Show mode always does: the simulator's seeking and take-over.
void SeekWhenChecking(bool seek);
// True while a run is being watched, from the ask to its end or stop.
bool Watching();

// The scene frames the next shown frame runs: 1 when not watching; while watching the speed
// (0 on the shown frames between two at 1/4x and 1/2x), 0 while paused or stopped on a mismatch
// (1 on a frame step); -1 once watching is over. In Show mode it reads the watching keys
// (shell/watch_keys.h), seeks, takes over, and sets the label and the timeline.
int WatchFramesThisPass();
// Watching is over: whether the program goes on. A run chosen in the list is left (the
// player's best score put back), the title set up at the next frame and the list shown again
// over it: true. A run from the command line ends the program: false, and the watch stays as
// it ended, for the simulator to read.
bool LeaveWatch();
// False once a frame of this pass has ended or stopped the watched run.
bool WatchGoesOn();

// --- fed by the scene manager ---
// Before anything of a frame, when a watch was asked: the current scene is left for the run.
void BeginAskedWatch();
void BeginRun();             // before the keyboard is read in the run's first frame
void TakeRunKeys();          // after the keyboard is read, in every frame of the run
void AfterRunSetUp();        // after the game scene's set-up, in the run's first frame
void EndRunFrame();          // at the end of every frame of the run
void BeforeRunFinish();      // before the game scene's finish
void EndRun();               // after it
