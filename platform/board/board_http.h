// One request to a board over libcurl, made on the link's worker thread: https checked against
// the system's certificates, no redirect followed, answers cut off past a limit, and a board
// that stops answering given up after a while, or at once when the link stops.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "platform/board/board_address.h"

struct BoardRequest {
    std::string path;      // "/api/v1/..."
    bool post = false;
    std::string body;      // for a post: the bytes sent, as application/octet-stream
    std::string name;      // for a post: the Blazewick-Name and Blazewick-Key headers
    std::string key;
    std::size_t limit = 0;  // the most bytes of answer taken
    int stalled_seconds = 20;  // less than a byte a second for this long: the board hangs
};

struct BoardAnswer {
    enum Outcome {
        Unreachable,  // no answer: no connection, a timeout, the link stopped
        Answered,     // `status` and `body` hold the answer
        Hostile,      // an answer the game never takes: too large, a redirect
    };
    Outcome outcome = Unreachable;
    long status = 0;
    std::string body;
    std::string problem;  // Unreachable or Hostile: why, in words
};

// Makes curl ready for threads: once, before any worker starts.
void PrepareBoardHttp();

// Sends `request` and waits for its answer. `stop` set makes it give up within about a second.
BoardAnswer SendBoardRequest(const BoardAddress& address, const BoardRequest& request,
                             const std::atomic<bool>& stop);
