// Heap allocations while the game scene runs, counted in-process: this program replaces
// malloc, calloc, realloc, the aligned allocators and operator new, and counts every call made
// on the main thread (SDL's audio thread is counted apart). The simulator runs the whole
// program with the bot at the keys; after each presented frame the observer books that frame's
// count if the frame was a steady game frame: the game scene was current and already set up
// when the frame began, and still current when it ended (so the frame that loads the scene and
// the frame that releases it are left out). Everything in such a frame is counted: the message
// pump, the key source and bot, the scene's update and draw, the kit and, when rendering, SDL.
// Every run is recorded as the game records it, its state digests included; the file is
// written at the run's end, in the frame that releases the scene.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/sdl/sim_hooks.h"
#include "game/game_records.h"
#include "shell/run_replay.h"
#include "shell/scene_manager.h"
#include "shell/watch_seek.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_run.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {

std::atomic<bool> counting{false};
pthread_t main_thread;
std::atomic<long long> main_allocations{0};
std::atomic<long long> other_allocations{0};

void CountOne() {
    if (!counting.load(std::memory_order_relaxed)) return;
    if (pthread_equal(pthread_self(), main_thread))
        main_allocations.fetch_add(1, std::memory_order_relaxed);
    else
        other_allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    CountOne();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    CountOne();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    CountOne();
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t size) {
    CountOne();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    CountOne();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    CountOne();
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}

// operator new goes through the counted malloc; the aligned forms through aligned_alloc.
void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new(std::size_t size, std::align_val_t a) {
    CountOne();
    if (void* p = __libc_memalign(static_cast<std::size_t>(a), size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) { return operator new(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int kCountedFrames = 10000;

// The game scene was current and set up as this frame began (a global, so a debugger's
// breakpoint on CountOne can be made conditional on it to find an allocating caller).
bool began_in_game = false;

struct Tally {
    int frames;                 // steady game frames booked
    long long main_allocations;  // on the main thread, in those frames
    long long other_allocations;  // on other threads while those frames ran
    int reported;                 // frames named on the output
    int kept_runs;                // replays the runs left
};

constexpr int kReportedFrames = 5;

// Runs the program under the bot until `frames` steady game frames have been booked.
Tally CountGameFrames(bool no_render, int frames) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("blazewick_alloc_" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    for (const char* name : {"Graphics.data", "Sound.data"})
        std::filesystem::copy_file(std::filesystem::path(BLAZEWICK_ASSET_DIR) / name, work / name);

    Tally tally{};
    began_in_game = false;
    long long main_before = 0, other_before = 0;
    SimConfig config;
    config.seed = 17;
    config.bot = true;
    config.bot_seed = 17;
    config.no_render = no_render;
    config.frames = kMaxSimFrames;
    config.workdir = work.string();
    config.observer = [&](int frame) {
        const long long main_now = main_allocations.load();
        const long long other_now = other_allocations.load();
        const bool in_game = scene_manager.current_scene == SceneGame && !scene_manager.init_pending;
        if (began_in_game && in_game) {
            ++tally.frames;
            // The first few frames that allocate, to find the caller.
            if (main_now != main_before && tally.reported < kReportedFrames) {
                ++tally.reported;
                std::printf("frame %d allocated %lld times on the main thread\n", frame,
                            main_now - main_before);
            }
            tally.main_allocations += main_now - main_before;
            tally.other_allocations += other_now - other_before;
        }
        began_in_game = in_game;
        main_before = main_now;
        other_before = other_now;
        if (tally.frames >= frames) sim_hooks::RequestQuit();
    };
    RecordRunsInFolder((work / "replays").c_str());
    main_thread = pthread_self();
    counting = true;
    std::string error;
    const int code = RunSimulation(config, error);
    counting = false;
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(work / "replays"))
        kept += entry.path().extension() == ".replay";
    tally.kept_runs = kept;
    std::filesystem::remove_all(work);
    EXPECT_EQ(code, 0) << error;
    return tally;
}

TEST(Allocation, NoneInTenThousandGameFramesWithoutRasterising) {
    const Tally t = CountGameFrames(true, kCountedFrames);
    std::printf("no-render: %d game frames, %lld allocations on the main thread, %lld on others\n",
                t.frames, t.main_allocations, t.other_allocations);
    ASSERT_EQ(t.frames, kCountedFrames);
    EXPECT_EQ(t.main_allocations, 0);
    EXPECT_GE(t.kept_runs, 1);  // the runs were recorded while counted
}

TEST(Allocation, RasterisingThroughTheSoftwareRendererIsCountedApart) {
    // SDL's own drawing is not ours to hold to zero; its count is printed for the record, and
    // the game's part is the same as above, since the game code runs identically.
    const Tally t = CountGameFrames(false, 1000);
    std::printf("rendered: %d game frames, %lld allocations on the main thread (%.2f a frame), "
                "%lld on others\n",
                t.frames, t.main_allocations,
                static_cast<double>(t.main_allocations) / (t.frames > 0 ? t.frames : 1),
                t.other_allocations);
    ASSERT_EQ(t.frames, 1000);
}

// A kept run watched with its snapshots, scanned ahead a little every frame and seeked back and
// forth, as the timeline and a held seek key do: its frames allocate nothing either.
TEST(Allocation, NoneWhileAKeptRunIsWatchedScannedAndSeeked) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("blazewick_alloc_seek_" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    for (const char* name : {"Graphics.data", "Sound.data"})
        std::filesystem::copy_file(std::filesystem::path(BLAZEWICK_ASSET_DIR) / name, work / name);
    SimConfig record;
    record.seed = 2;
    record.bot = true;
    record.bot_seed = 2;
    record.frames = 12000;
    record.no_render = true;
    record.workdir = work.string();
    record.record_path = (work / "run.replay").string();
    // From the records of a fresh program, as a kept run is watched: the runs above left theirs.
    ClearGameRecords();
    std::string error;
    ASSERT_EQ(RunSimulation(record, error), 0) << error;

    SimConfig c;
    c.replay_path = record.record_path;
    c.frames = kMaxSimFrames;
    c.no_render = true;
    c.workdir = work.string();
    c.practice.mode = SimPractice::Mode::StopAt;
    c.practice.stop_at = 6000;  // a shown frame of the watch, whatever seeks did before
    c.practice.dump_path = (work / "end.jsonl").string();
    int frames = 0, seeks = 0;
    long long allocations = 0, main_before = 0;
    began_in_game = false;
    c.observer = [&](int shown) {
        const long long main_now = main_allocations.load();
        const bool in_game = scene_manager.current_scene == SceneGame && !scene_manager.init_pending;
        // The frame the watch reaches its stop writes the simulator's dump: not the game's.
        if (began_in_game && in_game && watch.frame < c.practice.stop_at) {
            ++frames;
            if (main_now != main_before && frames < kReportedFrames)
                std::printf("shown frame %d allocated %lld times on the main thread\n", shown, main_now - main_before);
            allocations += main_now - main_before;
        }
        began_in_game = in_game;
        if (in_game) {
            ScanWatchAhead(300);
            // Back two seconds, then on five, every frame from the 200th: the watch creeps on.
            if (shown >= 200 && shown % 2 == 0) seeks += SeekWatch(watch.frame > 120 ? watch.frame - 120 : 1);
            if (shown >= 200 && shown % 2 == 1) seeks += SeekWatch(watch.frame + 300);
        }
        main_before = main_allocations.load();
    };
    main_thread = pthread_self();
    counting = true;
    const int code = RunSimulation(c, error);
    counting = false;
    std::filesystem::remove_all(work);
    ASSERT_EQ(code, 0) << error;
    std::printf("watching and seeking: %d game frames, %d seeks, %lld allocations on the main thread\n", frames,
                seeks, allocations);
    EXPECT_GT(seeks, 50);
    EXPECT_GT(frames, 100);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
