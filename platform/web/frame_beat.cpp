// The browser's frame beat: beat.frames counts the game frames shown since beat.start; the next
// is due once the clock has passed start + frames / 60 s.
#include "platform/web/frame_beat.h"

namespace sdl_kit {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t kFramesPerSecond = 60;
constexpr std::int64_t kHalfPeriod = kNanosecondsPerSecond / kFramesPerSecond / 2;  // ns
constexpr std::int64_t kMaxLagNanoseconds = 100'000'000;  // as on the desktop

}  // namespace

void CountShownFrame(FrameBeat& beat, std::int64_t now) {
    if (!beat.running) beat = FrameBeat{true, now - kHalfPeriod, 0};
    ++beat.frames;
}

bool NextFrameDue(FrameBeat& beat, std::int64_t now) {
    // Each due time from the beat's start, so the period's odd 2/3 ns never adds up to drift.
    const std::int64_t due = beat.start + beat.frames * kNanosecondsPerSecond / kFramesPerSecond;
    if (now > due + kMaxLagNanoseconds) {
        beat = FrameBeat{true, now - kHalfPeriod, 0};
        return true;
    }
    return now >= due;
}

bool FrameAfterNextDue(const FrameBeat& beat, std::int64_t now) {
    if (!beat.running) return false;
    return now >= beat.start + (beat.frames + 1) * kNanosecondsPerSecond / kFramesPerSecond;
}

}  // namespace sdl_kit
