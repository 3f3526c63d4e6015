// The simulator's stopwatch (--timing): start-up, the game scene's first frame and the frames
// after it, frame-to-frame percentiles and peak memory, printed after the run. One record per
// run of the simulator.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

struct SimTiming {
    std::chrono::steady_clock::time_point last;
    double startup_ms;             // process start to the end of the first PresentFrame
    double game_first_frame_ms;    // the frame that ran the game scene's init
    bool game_entered;
    std::vector<double> game_next_ms;  // the 30 frames after it
    std::int32_t scene_before;
    std::vector<double> intervals_ms;  // frame to frame, from the second frame on; the first
                                       // million only, for the percentiles
    long long intervals;               // every interval, for the frame count and the rate
    double intervals_total_ms;
    double max_ms;
    double heap_peak_mb;  // malloc's bytes in use: ours and the libraries' we call
    double anon_peak_mb;  // anonymous memory: the heap, thread stacks and the drivers' own
};

// Starts the clock for a run of `frames` frames.
void StartTiming(SimTiming& t, int frames);
// Called at the end of every frame, after the scene may have switched.
void TimeFrame(SimTiming& t, int frame);
void PrintTiming(const SimTiming& t);
