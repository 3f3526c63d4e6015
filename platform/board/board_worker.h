// A thread that makes the board's requests one at a time, in the order given, and hands their
// answers back. The game's thread only puts requests in and takes answers out, under a lock held
// for a copy's length; it never waits on the network.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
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
    // Drops what is not yet begun and gives up on the request under way. Waiting: until the
    // thread has ended (within about a second of a request's giving up); else the thread is let
    // go to end on its own, and nothing it answers is taken.
    void Stop(bool wait = true);
    ~BoardWorker() { Stop(); }
    bool Running() const { return thread_.joinable(); }

    // The answer comes back with `tag`.
    void Ask(std::uint64_t tag, BoardRequest request);
    // One finished request, if there is one and the lock is free now: never waits.
    bool TakeDone(Done& done);
    // Requests asked and not yet taken back.
    int Outstanding() const { return outstanding_; }

private:
    // What the thread shares with its owner, kept alive by both while either needs it.
    struct Shared {
        BoardAddress address;
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::pair<std::uint64_t, BoardRequest>> asked;
        std::deque<Done> done;
        std::atomic<bool> stop{false};
    };
    static void Loop(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    int outstanding_ = 0;  // the game's thread only
};
