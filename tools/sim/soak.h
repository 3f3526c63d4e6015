// The soak's watch over the game: after every frame, the promises the game keeps about its
// records. One record per run of the simulator, reset by StartSoak.
#pragma once

#include <cstdint>
#include <string>

struct SoakState {
    std::int32_t last_scene;      // scene current after the previous frame
    std::int32_t best_on_disk;    // "Hiscore.sav" as last read; never allowed to fall
    long long checked_frames;
    int results_seen;             // result screens reached
};

extern SoakState soak_state;

// Reads the best score on disk as the baseline.
void StartSoak();
// Checks every invariant after `frame`; false with `message` naming the frame and the first
// invariant that fails.
bool CheckSoakFrame(int frame, std::string& message);
