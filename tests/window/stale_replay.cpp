// Writes a copy of a replay whose first state digest no longer matches its run: a whole, valid
// file that the game must stop watching at frame 60.
//   stale_replay FROM TO
#include <cstdio>
#include <string>

#include "platform/replay/replay_file.h"
#include "platform/save_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: stale_replay FROM TO\n");
        return 2;
    }
    Replay replay;
    std::string error;
    if (!ReadReplay(argv[1], replay, error)) {
        std::fprintf(stderr, "stale_replay: %s\n", error.c_str());
        return 1;
    }
    if (replay.digests.empty()) {
        std::fprintf(stderr, "stale_replay: %s holds no digest to change\n", argv[1]);
        return 1;
    }
    replay.digests.front() ^= 1;
    return WriteSavedFile(argv[2], EncodeReplay(replay.header, replay.runs, replay.digests), "the copy") ? 0 : 1;
}
