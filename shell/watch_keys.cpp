// Owns watch_keys and the watching keys' table: each pass in the window the keys and pad
// buttons down are read, turned into seeks, speed, pause, frame steps, a take-over or a stop,
// and the REPLAY label and the timeline are set for the kit.
#include "shell/watch_keys.h"

#include <cstdio>

#include "platform/kit.h"
#include "shell/run_replay.h"
#include "shell/watch_seek.h"

WatchKeys watch_keys;

namespace {

// A pad has few buttons: it reaches the watch through the game's keys its buttons stand for
// (so the Pad page's bindings hold while watching too), the switch-weapon key standing in for
// Shift. The keyboard's own keys for those actions do the same.
enum class PadShift { Any, Without, With };
enum class When { Always, Playing, Paused };

struct WatchKeyRow {
    WatchControl control;
    int code;  // the snapshot entry, as IsKeyDown reads it
    PadShift shift = PadShift::Any;
    When when = When::Always;
};

constexpr WatchKeyRow kWatchKeyRows[] = {
    {ControlBack, KeyLeft},
    {ControlForward, KeyRight},
    {ControlLevelBack, keys::DikPageUp},
    {ControlLevelForward, keys::DikPageDown},
    {ControlLevelBack, KeyUp, PadShift::Without},
    {ControlLevelForward, KeyDown, PadShift::Without},
    {ControlStart, keys::DikHome},
    {ControlEnd, keys::DikEnd},
    {ControlStart, KeyUp, PadShift::With},
    {ControlEnd, KeyDown, PadShift::With},
    {ControlSlower, keys::DikMinus},
    {ControlSlower, keys::DikKpMinus},
    {ControlFaster, keys::DikEquals},
    {ControlFaster, keys::DikKpPlus},
    {ControlFaster, KeyBomb, PadShift::Without, When::Playing},
    {ControlSlower, KeyBomb, PadShift::With, When::Playing},
    {ControlPause, keys::DikP},
    {ControlPause, KeyFire},
    {ControlStepBack, keys::DikComma},
    {ControlStepForward, keys::DikPeriod},
    {ControlStepForward, KeyBomb, PadShift::Without, When::Paused},
    {ControlStepBack, KeyBomb, PadShift::With, When::Paused},
    {ControlTakeOver, keys::DikT},
    {ControlTakeOver, KeySpace},
    {ControlStop, keys::DikBackspace},
};
constexpr int kWatchKeyRowCount = static_cast<int>(sizeof kWatchKeyRows / sizeof kWatchKeyRows[0]);
static_assert(kWatchKeyRowCount <= kMaxWatchKeyRows);

// Held with a seek, it seeks 30 s instead of 5.
constexpr int kLongSeekKeys[] = {keys::DikLeftShift, keys::DikRightShift};
constexpr int kPadShiftKey = KeyWeapon;

constexpr bool Repeats(WatchControl c) {
    return c == ControlBack || c == ControlForward || c == ControlLevelBack || c == ControlLevelForward ||
           c == ControlStepBack || c == ControlStepForward;
}

// Of each shown frame, spent playing the run ahead unseen so that seeks forward land on kept
// moments; and at once, for Practice, on the way to the run's end.
constexpr std::int32_t kScanBudgetUs = 3000;
constexpr std::int32_t kScanAllBudgetUs = 100000;

constexpr const char* kMismatchMessage = "this replay no longer matches this version";
constexpr int kLabelBytes = 32;
constexpr int kTimelineTextBytes = 96;
constexpr int kTimeBytes = 16;

constexpr int kKeyCodes = 256;  // the snapshot's entries

bool Down(int code) { return IsKeyDown(code) != 0; }

bool Applies(const WatchKeyRow& row, bool pad_shift, bool paused) {
    if (row.shift == PadShift::Without && pad_shift) return false;
    if (row.shift == PadShift::With && !pad_shift) return false;
    if (row.when == When::Playing && paused) return false;
    if (row.when == When::Paused && !paused) return false;
    return true;
}

struct PassKeys {
    bool pressed[kWatchControlCount];  // pressed this pass, or repeating
    bool long_seek;
};

// Reads every row once; the rows' conditions are judged when their key goes down.
PassKeys ReadWatchKeys() {
    PassKeys keys{};
    bool any_down = false;
    for (const int code : kLongSeekKeys) keys.long_seek = Down(code) || keys.long_seek;
    const bool pad_shift = Down(kPadShiftKey);
    keys.long_seek = keys.long_seek || pad_shift;
    any_down = keys.long_seek;
    bool held[kWatchControlCount] = {};
    for (int i = 0; i < kWatchKeyRowCount; ++i) {
        const WatchKeyRow& row = kWatchKeyRows[i];
        const bool down = Down(row.code);
        const bool was = watch_keys.held[i] != 0;
        watch_keys.held[i] = down;
        any_down = any_down || down;
        if (!down || !Applies(row, pad_shift, watch.paused)) continue;
        held[row.control] = true;
        if (!was) keys.pressed[row.control] = true;
    }
    for (int c = 0; c < kWatchControlCount; ++c) {
        int& frames = watch_keys.held_frames[c];
        frames = held[c] ? frames + 1 : 0;
        const int past = frames - kRepeatDelay;
        if (Repeats(static_cast<WatchControl>(c)) && past > 0 && past % kRepeatEvery == 0) keys.pressed[c] = true;
    }
    // Any other key down keeps the timeline up too.
    for (int code = 1; code < kKeyCodes && !any_down; ++code) any_down = Down(code);
    watch_keys.idle_frames = any_down ? 0 : watch_keys.idle_frames + 1;
    return keys;
}

// Seeks go from the run's first frame to its last but one: the last ends the watch.
std::uint32_t Clamp(std::int64_t frame, std::uint32_t last) {
    if (frame < kFirstSeekFrame) return kFirstSeekFrame;
    return frame > last ? last : static_cast<std::uint32_t>(frame);
}

// The level's start a Page Up or Page Down goes to from `frame`; `frame` itself when there is
// none that way (no level known past it).
std::uint32_t LevelTarget(const WatchTimeline& t, std::uint32_t frame, bool forward) {
    if (forward) {
        for (int i = 0; i < t.level_count; ++i)
            if (t.level_starts[i] > frame) return t.level_starts[i];
        return frame;
    }
    std::uint32_t target = kFirstSeekFrame;
    for (int i = 0; i < t.level_count; ++i)
        if (t.level_starts[i] + kPreviousLevelGrace < frame) target = t.level_starts[i];
    return target;
}

// The seek the pass's keys ask for, or false for none.
bool SeekTarget(const PassKeys& keys, const WatchTimeline& t, std::uint32_t& target) {
    if (!t.seekable || t.length <= kFirstSeekFrame) return false;
    const std::uint32_t last = t.length - 1, frame = watch.frame;
    const std::int64_t step = keys.long_seek ? kLongSeekFrames : kShortSeekFrames;
    if (keys.pressed[ControlStart]) target = kFirstSeekFrame;
    else if (keys.pressed[ControlEnd]) target = last;
    else if (keys.pressed[ControlLevelBack]) target = LevelTarget(t, frame, false);
    else if (keys.pressed[ControlLevelForward]) target = Clamp(LevelTarget(t, frame, true), last);
    else if (keys.pressed[ControlBack]) target = Clamp(std::int64_t{frame} - step, last);
    else if (keys.pressed[ControlForward]) target = Clamp(std::int64_t{frame} + step, last);
    else if (keys.pressed[ControlStepBack] && watch.paused) target = Clamp(std::int64_t{frame} - 1, last);
    else return false;
    return target != frame;
}

void ShowOverlay() {
    if (watch.status == WatchStatus::None || watch.status == WatchStatus::Ended ||
        watch.status == WatchStatus::Stopped) {
        SetWatchOverlay(nullptr, nullptr);
        SetWatchTimeline(nullptr);
        return;
    }
    const char* speed = kWatchSpeeds[watch_keys.speed].text;
    char label[kLabelBytes];
    std::snprintf(label, sizeof label, "REPLAY %sx%s", speed, watch.paused ? "  PAUSED" : "");
    SetWatchOverlay(label, watch.status == WatchStatus::Mismatch ? kMismatchMessage : nullptr);
    if (watch.status == WatchStatus::Mismatch || watch_keys.idle_frames >= kTimelineIdleFrames) {
        SetWatchTimeline(nullptr);
        return;
    }
    const WatchTimeline& t = CurrentWatchTimeline();
    char now[kTimeBytes], length[kTimeBytes], text[kTimelineTextBytes];
    FormatWatchTime(watch.frame, now, sizeof now);
    FormatWatchTime(t.length, length, sizeof length);
    std::snprintf(text, sizeof text, "%s / %s   %sx%s   T take over", now, length, speed,
                  watch.paused ? "  paused" : "");
    const WatchTimelineView view{t.length,       watch.frame,   t.known,      t.level_starts,
                                 t.level_count,  t.boss_starts, t.boss_count, text};
    static_assert(kMaxTimelineMarks == kMaxWatchTimelineMarks, "the kit keeps every mark the watch finds");
    SetWatchTimeline(&view);
}

// The scene frames of this pass at the current speed, unpaused.
int SpeedFrames() {
    const WatchSpeed& s = kWatchSpeeds[watch_keys.speed];
    if (++watch_keys.shown_count < s.shown_per_scene) return 0;
    watch_keys.shown_count = 0;
    return s.scene_frames;
}

// Seeks to `target` so that the picture shows it, paused or not: to the frame before, and the
// scene frames to run this pass, 1, play the target frame seen and heard. The run's first
// frame has none before it: the picture stays as it was. 0 when no frame is to be shown.
int SeekShown(std::uint32_t target) {
    if (target > kFirstSeekFrame && SeekWatch(target - 1)) return 1;
    SeekWatch(target);
    return 0;
}

// Practice from the list: the whole run scanned for its levels, then the watch paused at the
// last one's start (its first frame when it has no level marked). The scene frames to run.
int OpenAtLastLevel() {
    const WatchTimeline& t = CurrentWatchTimeline();
    for (std::uint32_t known = t.known; t.seekable && !t.faulted && t.known < t.length;) {
        ScanWatchAhead(kScanAllBudgetUs);
        if (t.known == known) break;  // no further: the seek below plays on from there
        known = t.known;
    }
    watch.paused = true;
    return t.level_count > 0 ? SeekShown(t.level_starts[t.level_count - 1]) : 0;
}

}  // namespace

void ResetWatchKeys(bool keys_held) {
    watch_keys = WatchKeys{};
    watch_keys.speed = kNormalWatchSpeed;
    for (std::uint8_t& held : watch_keys.held) held = keys_held;
}

void FormatWatchTime(std::uint32_t frames, char* text, int size) {
    const std::uint32_t seconds = frames / kFramesPerSecond;
    std::snprintf(text, static_cast<std::size_t>(size), "%u:%02u", seconds / 60, seconds % 60);
}

int WatchFramesThisPass() {
    if (watch.status == WatchStatus::None) return 1;
    if (watch.mode == WatchMode::Check) return Watching() ? 1 : -1;
    // Told at the first pass, not when asked: --replay asks before the kit has started.
    if (watch.status == WatchStatus::Asked) SetWatching(1);
    const PassKeys keys = ReadWatchKeys();
    if (keys.pressed[ControlStop] && watch.status != WatchStatus::Ended) watch.status = WatchStatus::Stopped;
    bool step = false;
    int shown = 0;  // a frame to show after a seek
    if (watch.status == WatchStatus::Playing && watch_keys.open_at_last_level) {
        watch_keys.open_at_last_level = false;
        shown = OpenAtLastLevel();
    }
    if (watch.status == WatchStatus::Playing) {
        if (keys.pressed[ControlTakeOver] && TakeOverWatch()) {
            SetWatching(0);
            SetWatchOverlay(nullptr, nullptr);
            SetWatchTimeline(nullptr);
            return 1;
        }
        ScanWatchAhead(kScanBudgetUs);
        std::uint32_t target = 0;
        if (SeekTarget(keys, CurrentWatchTimeline(), target)) shown = SeekShown(target);
        if (keys.pressed[ControlEnd]) watch.paused = true;
        if (keys.pressed[ControlSlower] && watch_keys.speed > 0) --watch_keys.speed;
        if (keys.pressed[ControlFaster] && watch_keys.speed < kWatchSpeedCount - 1) ++watch_keys.speed;
        if (keys.pressed[ControlPause]) watch.paused = !watch.paused;
        step = keys.pressed[ControlStepForward] && watch.paused;
    }
    ShowOverlay();
    switch (watch.status) {
        case WatchStatus::Asked: return 1;
        case WatchStatus::Playing: {
            const int frames = watch.paused ? (step ? 1 : 0) : SpeedFrames();
            return frames > shown ? frames : shown;
        }
        case WatchStatus::Mismatch: return 0;
        default: return -1;
    }
}
