// The replays list's check of a folder of 40 kept runs: every file read whole the first time,
// the remembered answers when the list is opened again, and the header alone for comparison.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/replay/kept_run_check.h"
#include "platform/replay/replay_file.h"

namespace {

constexpr int kRuns = 40;

// A folder of 40 runs of 2 to 15 minutes, keys changing about every 8 frames as in play.
const std::vector<std::string>& Folder() {
    // This static is initialised once, on the first call. The benchmarks below each call Folder()
    // before their timed loop, so writing the files is never part of a measured time.
    static std::vector<std::string> paths = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "blazewick_bench_XXXXXX").string();
        // mkdtemp fills in the X's in place, so from here on pattern holds the real directory's
        // name.
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        std::vector<std::string> made;
        for (int i = 0; i < kRuns; ++i) {
            // Run 0 has 7200 frames, 2 minutes at 60 a second; run 39 has 7200 + 39 * 1200 =
            // 54000, which is 15 minutes.
            const std::uint32_t frames = 7200 + static_cast<std::uint32_t>(i) * 1200;
            ReplayHeader h{};
            h.game_version = 1 << 16;
            h.date = 1765850000 + i;
            h.level = 5;
            h.score = i * 1000;
            h.frames = frames;
            std::vector<KeyRun> runs;
            for (std::uint32_t left = frames, k = 0; left > 0; ++k) {
                const std::uint32_t n = left < 8 ? left : 8;
                // 37 shares no factor with 512, so neighbouring runs always differ in their keys
                // and all 512 values come up before one repeats.
                runs.push_back(KeyRun{static_cast<std::uint16_t>(k * 37 % 512), n});
                left -= n;
            }
            std::vector<std::uint64_t> digests(frames / kReplayDigestEvery, 0x9e3779b97f4a7c15ULL);
            const std::string path = pattern + "/" + std::to_string(i) + ".replay";
            // The temporary stream is destroyed at the end of this statement, which flushes and
            // closes the file before its path is handed out.
            std::ofstream(path, std::ios::binary) << EncodeReplay(h, runs, digests);
            made.push_back(path);
        }
        return made;
    }();
    return paths;
}

void BM_CheckFortyRunsFirstTime(benchmark::State& state) {
    const auto& paths = Folder();
    std::int64_t bytes = 0;
    for (const auto& path : paths) bytes += static_cast<std::int64_t>(std::filesystem::file_size(path));
    for (auto _ : state) {
        // Forgetting is inside the timed loop because otherwise only the first iteration would
        // read the files. The system's own file cache is not emptied, so this is not a cold-disk
        // figure.
        ForgetKeptRunChecks();
        for (const auto& path : paths) benchmark::DoNotOptimize(CheckKeptRun(path).watchable);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_CheckFortyRunsFirstTime)->Unit(benchmark::kMillisecond);

void BM_CheckFortyRunsRemembered(benchmark::State& state) {
    const auto& paths = Folder();
    ForgetKeptRunChecks();
    // One untimed pass fills the remembered answers.
    for (const auto& path : paths) CheckKeptRun(path);
    for (auto _ : state)
        for (const auto& path : paths) benchmark::DoNotOptimize(CheckKeptRun(path).watchable);
}
BENCHMARK(BM_CheckFortyRunsRemembered)->Unit(benchmark::kMicrosecond);

void BM_FortyHeadersOnly(benchmark::State& state) {
    const auto& paths = Folder();
    for (auto _ : state) {
        for (const auto& path : paths) {
            ReplayHeader header;
            std::string error;
            benchmark::DoNotOptimize(ReadReplayHeader(path.c_str(), header, error));
        }
    }
}
BENCHMARK(BM_FortyHeadersOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
