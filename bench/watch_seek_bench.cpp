// Seeking in a long kept run: the bot's longest run on the simulator (headless, nothing drawn),
// watched in-process with its snapshots kept. For each spacing N of the snapshots: the CPU time
// of 400 seeks to frames spread over the whole run (median and worst), the snapshots' memory
// for this run and for a one-hour run, and the frames a second a seek plays forward unseen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/sim_hooks.h"
#include "shell/run_replay.h"
#include "shell/watch_seek.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_run.h"

namespace {

constexpr std::uint64_t kBotSeed = 5;       // its first run lasts 133,709 frames (37 minutes)
constexpr int kSessionFrames = 134000;
constexpr int kSeeks = 400;
constexpr std::uint32_t kOneHour = 60 * 60 * 60;  // frames

std::filesystem::path work;
std::string replay_path;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The bot's run, kept once per process.
bool Recorded() {
    if (!replay_path.empty()) return true;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    work = std::filesystem::temp_directory_path() / ("blazewick_seek_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    for (const char* name : {"Graphics.data", "Sound.data"})
        std::filesystem::copy_file(std::filesystem::path(BLAZEWICK_ASSET_DIR) / name, work / name,
                                   std::filesystem::copy_options::overwrite_existing);
    SimConfig c;
    c.seed = kBotSeed;
    c.bot = true;
    c.bot_seed = kBotSeed;
    c.frames = kSessionFrames;
    c.no_render = true;
    c.workdir = work.string();
    c.record_path = (work / "long.replay").string();
    std::string error;
    if (RunSimulation(c, error) != 0 || !RecordedRunKept()) return false;
    replay_path = c.record_path;
    return true;
}

struct Figures {
    std::uint32_t frames = 0;
    double scan_seconds = 0;  // CPU, the whole run played unseen from its first frame
    std::vector<double> seeks;  // CPU seconds each
    std::uint32_t played_unseen = 0;  // frames the seeks played forward
    double seek_seconds = 0;
    std::uint32_t spacing = 0, hour_spacing = 0;
    std::size_t run_bytes = 0, hour_bytes = 0;
    bool ok = true;
};

// Watches the kept run with snapshots every `every` frames: at its second frame the whole run
// is scanned ahead, then kSeeks seeks go to frames spread over it in a shuffled order.
Figures Measure(std::uint32_t every) {
    Figures f;
    SetWatchSnapshotEvery(every);
    SimConfig c;
    c.replay_path = replay_path;
    c.frames = kMaxSimFrames;
    c.no_render = true;
    c.workdir = work.string();
    c.practice.mode = SimPractice::Mode::StopAt;
    c.practice.stop_at = kMaxSimFrames;
    c.practice.dump_path = (work / "end.jsonl").string();
    c.observer = [&f](int shown) {
        if (shown != 2) return;
        f.frames = CurrentWatchTimeline().length;
        const std::uint32_t spacing = f.spacing = WatchSnapshotSpacing(f.frames);
        f.run_bytes = WatchSnapshotBytes(f.frames);
        f.hour_spacing = WatchSnapshotSpacing(kOneHour);
        f.hour_bytes = WatchSnapshotBytes(kOneHour);
        double start = CpuSeconds();
        ScanWatchAhead(1000 * 1000 * 1000);
        f.scan_seconds = CpuSeconds() - start;
        f.ok = CurrentWatchTimeline().known == f.frames;
        std::uint64_t lcg = 12345;
        for (int i = 0; i < kSeeks && f.ok; ++i) {
            lcg = lcg * 6364136223846793005ULL + 1442695040888963407ULL;
            const auto target = static_cast<std::uint32_t>((lcg >> 33) % f.frames) + 1;
            const std::uint32_t from = watch.frame;
            start = CpuSeconds();
            f.ok = SeekWatch(target);
            const double spent = CpuSeconds() - start;
            f.seeks.push_back(spent);
            f.seek_seconds += spent;
            // Forward from where the watch was when that was nearer than the snapshot before.
            const std::uint32_t snapshot = target < spacing ? 1 : target / spacing * spacing;
            f.played_unseen += target - (from <= target && from > snapshot ? from : snapshot);
        }
        sim_hooks::RequestQuit();
    };
    std::string error;
    RunSimulation(c, error);  // quit before its end: the watch stops there
    SetWatchSnapshotEvery(kDefaultSnapshotEvery);
    return f;
}

void BM_SeekInALongRun(benchmark::State& state) {
    if (!Recorded()) {
        state.SkipWithError("the bot's run could not be kept");
        return;
    }
    const auto every = static_cast<std::uint32_t>(state.range(0));
    Figures f;
    for (auto _ : state) f = Measure(every);
    if (!f.ok || f.seeks.empty()) {
        state.SkipWithError("a seek was refused");
        return;
    }
    std::sort(f.seeks.begin(), f.seeks.end());
    state.counters["run_frames"] = f.frames;
    state.counters["spacing"] = f.spacing;
    state.counters["seek_median_ms"] = f.seeks[f.seeks.size() / 2] * 1e3;
    state.counters["seek_worst_ms"] = f.seeks.back() * 1e3;
    state.counters["run_MB"] = static_cast<double>(f.run_bytes) / (1 << 20);
    state.counters["hour_MB"] = static_cast<double>(f.hour_bytes) / (1 << 20);
    state.counters["hour_spacing"] = f.hour_spacing;
    state.counters["scan_fps"] = f.frames / f.scan_seconds;
    state.counters["seek_fps"] = f.played_unseen / f.seek_seconds;
}
BENCHMARK(BM_SeekInALongRun)->Arg(60)->Arg(120)->Arg(240)->Arg(480)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
