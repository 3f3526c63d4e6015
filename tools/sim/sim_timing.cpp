// The stopwatch's readings: frame intervals, the game scene's first frames, memory samples.
#include "tools/sim/sim_timing.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>

#include "shell/scene_manager.h"

namespace {

using Clock = std::chrono::steady_clock;
// Set while the program's static records are initialised, before main: "process start" for
// the start-up figure (the dynamic loader's work before it is not counted).
const Clock::time_point process_loaded = Clock::now();

constexpr std::size_t kMaxTimedFrames = 1000000;  // intervals kept for the percentiles
constexpr int kMemoryEveryFrames = 60;             // memory is sampled once a second of play
// The game scene's frames after its first, drawn as that one is (under the fade-in): what its
// one-time work is measured against.
constexpr std::size_t kGameNextFrames = 30;

// The process's anonymous memory in megabytes, without its mapped files (the libraries).
[[maybe_unused]] double AnonymousMegabytes() {
    std::FILE* f = std::fopen("/proc/self/smaps_rollup", "r");
    if (!f) return 0.0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "Anonymous: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return static_cast<double>(kb) / 1024.0;
}

void SampleMemory(SimTiming& t) {
#if defined(_WIN32)
    // Windows' C library keeps no such counts: the memory figures stay 0 there.
    (void)t;
#else
#ifdef __EMSCRIPTEN__
    // The browser's C library has only the older mallinfo, with the same two fields.
    const struct mallinfo m = mallinfo();
#else
    const struct mallinfo2 m = mallinfo2();
#endif
    t.heap_peak_mb = std::max(t.heap_peak_mb, static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0));
    t.anon_peak_mb = std::max(t.anon_peak_mb, AnonymousMegabytes());
#endif
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

}  // namespace

void StartTiming(SimTiming& t, int frames) {
    t.scene_before = -1;
    t.intervals_ms.reserve(std::min<std::size_t>(kMaxTimedFrames, static_cast<std::size_t>(frames)));
    t.last = Clock::now();
}

void TimeFrame(SimTiming& t, int frame) {
    const Clock::time_point now = Clock::now();
    if (frame % kMemoryEveryFrames == 1) SampleMemory(t);
    const double ms = std::chrono::duration<double, std::milli>(now - t.last).count();
    if (frame == 1) {
        t.startup_ms = std::chrono::duration<double, std::milli>(now - process_loaded).count();
    } else {
        if (t.intervals_ms.size() < kMaxTimedFrames) t.intervals_ms.push_back(ms);
        ++t.intervals;
        t.intervals_total_ms += ms;
        if (ms > t.max_ms) t.max_ms = ms;
    }
    // The switch happens at the very end of a frame, so the game's init runs in the next one.
    if (t.scene_before == SceneGame && !t.game_entered && frame > 1) {
        t.game_entered = true;
        t.game_first_frame_ms = ms;
    } else if (t.game_entered && t.game_next_ms.size() < kGameNextFrames) {
        t.game_next_ms.push_back(ms);
    }
    if (!t.game_entered) t.scene_before = scene_manager.current_scene;
    t.last = now;
}

void PrintTiming(const SimTiming& t) {
    const double fps =
        t.intervals_total_ms > 0.0 ? 1000.0 * static_cast<double>(t.intervals) / t.intervals_total_ms : 0.0;
    std::printf("startup_ms %.2f\n", t.startup_ms);
    if (t.game_entered)
        std::printf("game_first_frame_ms %.2f\n", t.game_first_frame_ms);
    if (!t.game_next_ms.empty())
        std::printf("game_next_frames %zu p50_ms %.3f\n", t.game_next_ms.size(), Percentile(t.game_next_ms, 0.50));
    // The rate and the worst interval cover every frame; the percentiles the first million.
    std::printf("frames %lld fps %.2f p50_ms %.3f p99_ms %.3f max_ms %.3f\n", t.intervals + 1, fps,
                Percentile(t.intervals_ms, 0.50), Percentile(t.intervals_ms, 0.99), t.max_ms);
    std::printf("heap_peak_mb %.1f anon_peak_mb %.1f\n", t.heap_peak_mb, t.anon_peak_mb);
}
