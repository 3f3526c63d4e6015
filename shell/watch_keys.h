// The watching keys: what each key and pad button does while a kept run is watched in the
// window (seek, speed, pause, frame steps, take over, stop), the speeds, and the REPLAY label
// and timeline they keep up to date. The seeking itself is the watch's (shell/watch_seek.h).
#pragma once

#include <cstdint>

// One row of the speed table: 1/4 and 1/2 run a scene frame every 4th and 2nd shown frame.
struct WatchSpeed {
    const char* text;        // as shown beside the time, before "x"
    int scene_frames;        // scene frames a shown frame that runs any
    int shown_per_scene;     // shown frames for each such
};
constexpr WatchSpeed kWatchSpeeds[] = {
    {"1/4", 1, 4}, {"1/2", 1, 2}, {"1", 1, 1}, {"2", 2, 1}, {"4", 4, 1}, {"8", 8, 1},
};
constexpr int kWatchSpeedCount = static_cast<int>(sizeof kWatchSpeeds / sizeof kWatchSpeeds[0]);
constexpr int kNormalWatchSpeed = 2;  // the row of 1x

constexpr std::uint32_t kFramesPerSecond = 60;
constexpr std::uint32_t kShortSeekFrames = 5 * kFramesPerSecond;
constexpr std::uint32_t kLongSeekFrames = 30 * kFramesPerSecond;
// Page Up within this much of a level's start goes to the level before, as a player pressing
// it twice means.
constexpr std::uint32_t kPreviousLevelGrace = kFramesPerSecond;
// A held seek key seeks again after this many shown frames, then every kRepeatEvery.
constexpr int kRepeatDelay = 20;
constexpr int kRepeatEvery = 6;
// The timeline hides after this many shown frames with no key down (two seconds).
constexpr int kTimelineIdleFrames = 120;

// What a watch control asks, one row each of the key table (watch_keys.cpp).
enum WatchControl : int {
    ControlBack, ControlForward,         // 5 s, or 30 s with the long-seek modifier
    ControlLevelBack, ControlLevelForward,
    ControlStart, ControlEnd,
    ControlSlower, ControlFaster,
    ControlPause,
    ControlStepBack, ControlStepForward,  // while paused
    ControlTakeOver,
    ControlStop,
    kWatchControlCount,
};

constexpr int kMaxWatchKeyRows = 32;

struct WatchKeys {
    int speed;                          // row of kWatchSpeeds
    int shown_count;                    // shown frames since the last scene frame, at slow speeds
    std::uint8_t held[kMaxWatchKeyRows];  // each key row's state at the last pass, for presses
    int held_frames[kWatchControlCount];  // passes each control has been held, 0 when up
    int idle_frames;                    // passes since a key was last down
    bool open_at_last_level;            // at the run's first pass: paused at its last level's start
};

extern WatchKeys watch_keys;

// A fresh watch: 1x, the keys already down at its start not presses (`keys_held`), the
// timeline shown.
void ResetWatchKeys(bool keys_held);

// The time of `frames` at 60 frames a second as "m:ss" (minutes without a bound).
void FormatWatchTime(std::uint32_t frames, char* text, int size);
