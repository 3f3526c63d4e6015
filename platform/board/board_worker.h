// A thread that makes the board's requests one at a time, in the order given, and hands their
// answers back. The game's thread only puts requests in and takes answers out, under a lock held
// for a copy's length; it never waits on the network.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/board/board_address.h"
#include "platform/board/board_http.h"

class BoardWorker {
public:
    struct Done {
        std::uint64_t tag;
        BoardAnswer answer;
    };

    void Start(const BoardAddress& address);
    // Drops what is not yet begun and gives up on the request under way.
    void Stop();
    ~BoardWorker() { Stop(); }
    bool Running() const { return thread_.joinable(); }

    // The answer comes back with `tag`.
    void Ask(std::uint64_t tag, BoardRequest request);
    // One finished request, if there is one and the lock is free now: never waits.
    bool TakeDone(Done& done);
    // Requests asked and not yet taken back.
    int Outstanding() const { return outstanding_; }

private:
    void Loop();

    BoardAddress address_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::uint64_t, BoardRequest>> asked_;
    std::deque<Done> done_;
    std::atomic<bool> stop_{false};
    int outstanding_ = 0;  // the game's thread only
};
