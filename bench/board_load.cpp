// Uploads a second the board accepts and verifies: N copies of one recorded run (each its own
// bytes, by its start date) sent from T connections at once, then timed until every one is
// settled.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/replay/replay_file.h"

// Decodes the replay once and builds every upload body before the clock starts, so encoding is not
// part of the timing. The sending threads then share the work through one atomic counter and store
// the id returned for each accepted run. After they are joined, the main thread polls those ids
// one after another until each run is settled. The exit code is 0 only when no upload failed and
// no run was refused.
int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: board_load HOST PORT REPLAY COUNT CONNECTIONS\n");
        return 2;
    }
    const std::string host = argv[1];
    const int port = std::atoi(argv[2]);
    std::ifstream in(argv[3], std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    Replay replay;
    std::string reason;
    if (!DecodeReplay(s.str(), replay, reason)) {
        std::fprintf(stderr, "board_load: the replay %s is refused: %s\n", argv[3], reason.c_str());
        return 1;
    }
    const int count = std::atoi(argv[4]), connections = std::atoi(argv[5]);
    std::vector<std::string> bodies;
    for (int i = 0; i < count; ++i) {
        Replay r = replay;
        r.header.date += 1000 + i;  // other bytes, the same play
        bodies.push_back(EncodeReplay(r.header, r.runs, r.digests));
    }
    // Each slot is written only by the thread that drew its index, so no lock is needed. A slot
    // left at 0 marks an upload that was not accepted, and the polling skips it.
    std::vector<int> ids(static_cast<std::size_t>(count), 0);
    std::atomic<int> next{0}, failed{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < connections; ++t) {
        threads.emplace_back([&] {
            httplib::Client c(host, port);
            char key[33];
            std::snprintf(key, sizeof key, "%032x", 7);
            // The atomic increment hands each index to one thread. Every thread draws one index
            // past the end before it stops, so with 100 runs and 4 threads next finishes at 104.
            for (int i; (i = next++) < count;) {
                auto res = c.Post("/api/v1/runs", {{"Blazewick-Name", "Bench"}, {"Blazewick-Key", key}},
                                  bodies[static_cast<std::size_t>(i)], "application/octet-stream");
                // The result is empty when no response came, so it is tested before its status is
                // read.
                if (!res || res->status != 202) {
                    ++failed;
                    continue;
                }
                ids[static_cast<std::size_t>(i)] = nlohmann::json::parse(res->body)["id"].get<int>();
            }
        });
    }
    for (std::thread& t : threads) t.join();
    const double sent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Every run settled: verified or refused.
    httplib::Client c(host, port);
    int verified = 0, refused = 0;
    for (int id : ids) {
        if (id == 0) continue;
        // Left only on one of the two final states; a failed request or another state waits 20 ms
        // and asks again.
        for (;;) {
            auto res = c.Get(("/api/v1/runs/" + std::to_string(id)).c_str());
            if (res && res->status == 200) {
                const std::string state = nlohmann::json::parse(res->body)["state"];
                if (state == "verified") { ++verified; break; }
                if (state == "refused") { ++refused; break; }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Counted from the same start as the sending, so the verified rate covers both phases: 100
    // verified in 5 s in all prints 20.0.
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("uploads %d over %d connections: sent in %.2f s (%.0f/s), all settled in %.2f s: "
                "%.1f uploads/s accepted and verified (%d verified, %d refused, %d not accepted)\n",
                count, connections, sent, count / sent, total, verified / total, verified, refused, failed.load());
    return failed.load() == 0 && refused == 0 ? 0 : 1;
}
