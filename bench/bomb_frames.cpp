// A bomb frame against a steady frame at the level 9 boss: the simulator's bot (seed 2, which
// meets the boss at frame 6,250 or so) played unpaced through SDL's software renderer at a
// window size, every frame timed from the end of one presented frame to the end of the next.
// Prints the median and 99th percentile of the boss fight's frames with a bomb under way and
// without, and their ratio (a bomb frame's p99 over the steady frames' median), in wall time
// and then in the thread's processor time, which a loaded machine's waits for a core leave out.
//   blazewick_bomb_frames ASSET_DIR [WIDTH HEIGHT] [FRAMES]
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/boss/boss.h"
#include "game/game_progress.h"
#include "game/player/bomb.h"
#include "shell/scene_manager.h"
#include "tools/sim/sim_run.h"

namespace {

// The calling thread's processor time, in milliseconds.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: blazewick_bomb_frames ASSET_DIR [WIDTH HEIGHT] [FRAMES]\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("blazewick_bomb_frames_" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    for (const char* name : {"Graphics.data", "Sound.data"}) {
        std::error_code ec;
        std::filesystem::copy_file(assets / name, work / name, ec);
        if (ec) {
            std::fprintf(stderr, "blazewick_bomb_frames: %s: %s\n", (assets / name).c_str(), ec.message().c_str());
            std::filesystem::remove_all(work);
            return 1;
        }
    }
    SimConfig config;
    config.seed = 2;
    config.bot = true;
    config.bot_seed = 2;
    config.frames = argc >= 5 ? std::atoi(argv[4]) : argc == 3 ? std::atoi(argv[2]) : 16000;
    if (argc >= 4) {
        config.window_width = std::atoi(argv[2]);
        config.window_height = std::atoi(argv[3]);
    }
    config.workdir = work.string();
    std::vector<double> bomb_ms, steady_ms, bomb_cpu_ms, steady_cpu_ms;
    auto last = std::chrono::steady_clock::now();
    double last_cpu = ThreadMs();
    config.observer = [&](int) {
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - last).count();
        const double cpu = ThreadMs();
        const double cpu_ms = cpu - last_cpu;
        last = now;
        last_cpu = cpu;
        if (scene_manager.current_scene != SceneGame || !boss_state.active || game_progress.level != 9) return;
        (bomb_state.active ? bomb_ms : steady_ms).push_back(ms);
        (bomb_state.active ? bomb_cpu_ms : steady_cpu_ms).push_back(cpu_ms);
    };
    std::string error;
    const int code = RunSimulation(config, error);
    std::filesystem::remove_all(work);
    if (code != 0) {
        std::fprintf(stderr, "blazewick_bomb_frames: %s\n", error.c_str());
        return 1;
    }
    if (bomb_ms.empty() || steady_ms.empty()) {
        std::fprintf(stderr, "blazewick_bomb_frames: %zu frames at the level 9 boss, %zu of them with a bomb: "
                             "nothing to compare\n", bomb_ms.size() + steady_ms.size(), bomb_ms.size());
        return 1;
    }
    const double steady = Percentile(steady_ms, 0.5), bomb_p99 = Percentile(bomb_ms, 0.99);
    std::printf("level 9 boss: %zu steady frames, median %.3f ms, p99 %.3f ms; %zu bomb frames, median %.3f ms, "
                "p99 %.3f ms; bomb p99 / steady median %.2f\n",
                steady_ms.size(), steady, Percentile(steady_ms, 0.99), bomb_ms.size(), Percentile(bomb_ms, 0.5),
                bomb_p99, bomb_p99 / steady);
    const double steady_cpu = Percentile(steady_cpu_ms, 0.5), bomb_cpu_p99 = Percentile(bomb_cpu_ms, 0.99);
    std::printf("processor time: steady median %.3f ms, bomb median %.3f ms, p99 %.3f ms; bomb p99 / steady cpu median %.2f\n",
                steady_cpu, Percentile(bomb_cpu_ms, 0.5), bomb_cpu_p99, bomb_cpu_p99 / steady_cpu);
    return 0;
}
