// The game's frames with the board link sending to a board that hangs (accepts and never
// answers) against the same frames with the link off: the simulator's bot (seed 2) played
// in-process through SDL's software renderer, unpaced and then paced at 60 frames a second,
// every frame timed from the end of one presented frame to the end of the next. Prints the
// median, 99th percentile and longest frame of each.
//   blazewick_board_frames ASSET_DIR [FRAMES] [PACED_FRAMES]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/board/board_link.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/replay_folder.h"
#include "tools/sim/sim_run.h"

namespace {

std::string last_state;  // the queued run's, as the last frame of a session saw it

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// Takes every connection on a loopback port and never answers, until the program ends.
int HungListener(std::vector<int>& held, std::thread& thread) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 16) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        return 0;
    thread = std::thread([s, &held] {
        for (int c; (c = accept4(s, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) held.push_back(c);
    });
    thread.detach();
    return ntohs(a.sin_port);
}

bool Session(const std::filesystem::path& work, int frames, bool paced, const char* record, std::vector<double>& ms) {
    SimConfig config;
    config.seed = 2;
    config.bot = true;
    config.bot_seed = 2;
    config.frames = frames;
    config.realtime = paced;
    config.workdir = work.string();
    if (record != nullptr) config.record_path = record;
    auto last = std::chrono::steady_clock::now();
    config.observer = [&](int) {
        const auto now = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        if (BoardLinkRunning()) last_state = BoardRunStateText(BoardStateOfRun(ReplayFileName(1, 0, 1)));
    };
    std::string error;
    if (RunSimulation(config, error) != 0) {
        std::fprintf(stderr, "blazewick_board_frames: %s\n", error.c_str());
        return false;
    }
    return true;
}

void Say(const char* what, const std::vector<double>& ms) {
    std::printf("%-34s %6zu frames, median %.3f ms, p99 %.3f ms, longest %.3f ms\n", what, ms.size(),
                Percentile(ms, 0.5), Percentile(ms, 0.99), ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: blazewick_board_frames ASSET_DIR [FRAMES] [PACED_FRAMES]\n");
        return 2;
    }
    const int frames = argc >= 3 ? std::atoi(argv[2]) : 6000;
    const int paced_frames = argc >= 4 ? std::atoi(argv[3]) : 1200;
    const std::filesystem::path assets = argv[1];
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("blazewick_board_frames_" + std::to_string(getpid()));
    std::filesystem::create_directories(work / "replays");
    for (const char* name : {"Graphics.data", "Sound.data"}) {
        std::error_code ec;
        std::filesystem::copy_file(assets / name, work / name, ec);
        if (ec) {
            std::fprintf(stderr, "blazewick_board_frames: %s: %s\n", (assets / name).c_str(), ec.message().c_str());
            std::filesystem::remove_all(work);
            return 1;
        }
    }
    std::vector<double> off, hung, off_paced, hung_paced;
    const std::string recorded = (work / "run.replay").string();
    bool ok = Session(work, frames, false, recorded.c_str(), off) && Session(work, paced_frames, true, nullptr, off_paced);

    std::vector<int> held;
    std::thread listener;
    const int port = ok ? HungListener(held, listener) : 0;
    if (ok && port == 0) {
        std::fprintf(stderr, "blazewick_board_frames: cannot listen on loopback\n");
        ok = false;
    }
    if (ok) {
        BoardLinkConfig link;
        link.address = "http://127.0.0.1:" + std::to_string(port);
        link.name = "Bench";
        link.queue_folder = (work / "board-queue").string();
        link.key_file = (work / "board.key").string();
        link.kept_runs_folder = (work / "replays").string();
        link.stalled_seconds = 3600;  // held for the whole session
        const std::string kept = (work / "replays" / ReplayFileName(1, 0, 1)).string();
        std::filesystem::copy_file(recorded, kept);
        // The kit stops the link when a session shuts it down: each session starts it again,
        // its run queued (from the queue folder after the first) and the board's list asked.
        for (int paced = 0; paced < 2 && ok; ++paced) {
            std::string error;
            if (!StartBoardLink(link, error) || (paced == 0 && !QueueRunForBoard(kept, error))) {
                std::fprintf(stderr, "blazewick_board_frames: %s\n", error.c_str());
                ok = false;
                break;
            }
            RequestBoardList("open");
            std::vector<double>& ms = paced ? hung_paced : hung;
            const int count = paced ? paced_frames : frames;
            ok = Session(work, count, paced, nullptr, ms);
            std::printf("%s: the queued run is \"%s\" while the hung board holds %zu connections\n",
                        paced ? "paced" : "unpaced", last_state.c_str(),
                        held.size());
        }
    }
    std::filesystem::remove_all(work);
    if (!ok) return 1;
    Say("unpaced, no board", off);
    Say("unpaced, a hung board", hung);
    Say("paced, no board", off_paced);
    Say("paced, a hung board", hung_paced);
    return 0;
}
