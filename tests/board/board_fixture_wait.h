// WaitFor's body (board_fixture.h).
#pragma once

#include <chrono>
#include <thread>

// Polls `done` every 20 ms, then asks once more at the deadline, so a condition met during the
// last sleep counts.
template <typename F>
bool WaitFor(F done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}
