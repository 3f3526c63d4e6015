// The frame beat: PresentFrame's wait for the next 60 Hz deadline, asleep until it comes
// instead of spinning on the clock; and the pause's wait for an event.
#include <SDL.h>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t kFramesPerSecond = 60;
// Further behind than this and the beat starts afresh instead of catching up in a burst.
constexpr std::int64_t kMaxLagNanoseconds = 100'000'000;

#if defined(__linux__)
// The monotonic clock, which clock_nanosleep can sleep against to an absolute time.
std::int64_t Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * kNanosecondsPerSecond + t.tv_nsec;
}

// The kernel may let a sleeper wake this much late to batch wake-ups (50 us by default); a
// frame's deadline wants it as close as the timer allows.
constexpr unsigned long kTimerSlackNanoseconds = 1;

// Best effort: without it frames come a few tens of microseconds later, no more.
void TightenTimerSlack() { prctl(PR_SET_TIMERSLACK, kTimerSlackNanoseconds); }

// An absolute deadline: a wake-up that comes late does not push the next frame later.
void SleepUntil(std::int64_t deadline) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(deadline / kNanosecondsPerSecond);
    t.tv_nsec = static_cast<long>(deadline % kNanosecondsPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}
#else
std::int64_t Now() {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t count = SDL_GetPerformanceCounter();
    // Split so the product cannot overflow: whole seconds, then the remainder.
    return static_cast<std::int64_t>(count / frequency) * kNanosecondsPerSecond +
           static_cast<std::int64_t>((count % frequency) * kNanosecondsPerSecond / frequency);
}

void TightenTimerSlack() {}

// SDL_Delay counts whole milliseconds; rounding up keeps the frame from coming early.
void SleepUntil(std::int64_t deadline) {
    const std::int64_t left = deadline - Now();
    if (left > 0) SDL_Delay(static_cast<Uint32>((left + 999'999) / 1'000'000));
}
#endif

}  // namespace

void RestartFrameBeat() { Kit().beat = FrameBeat{}; }

bool WaitForEvent(SDL_Event& event) { return SDL_WaitEvent(&event) != 0; }

void WaitForDeadline() {
    FrameBeat& beat = Kit().beat;
    const std::int64_t now = Now();
    if (!beat.running) {
        TightenTimerSlack();  // per thread, and cheap: once a beat is enough
        beat = FrameBeat{true, now, 0};
    }
    ++beat.frames;
    // Each deadline from the beat's start, so the period's odd 2/3 ns never adds up to drift.
    const std::int64_t deadline = beat.start + beat.frames * kNanosecondsPerSecond / kFramesPerSecond;
    if (now > deadline + kMaxLagNanoseconds) {
        // A long stall (a dragged window, a debugger): start the beat again from now.
        beat = FrameBeat{true, now, 0};
        return;
    }
    if (now < deadline) SleepUntil(deadline);
}

}  // namespace sdl_kit
