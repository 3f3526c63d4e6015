// The watched run's timeline as the kit keeps it between SetWatchTimeline and the frames it is
// drawn on: fixed arrays, so setting it each shown frame allocates nothing.
#pragma once

#include <cstdint>

#include "platform/kit.h"

namespace sdl_kit {

constexpr int kTimelineTextBytes = 96;

struct WatchTimeline {
    bool shown;
    std::uint32_t length, frame, known;  // frames
    std::uint32_t level_starts[kMaxWatchTimelineMarks];
    int level_count;
    std::uint32_t boss_starts[kMaxWatchTimelineMarks];
    int boss_count;
    char text[kTimelineTextBytes];
};

// Over the picture at `place` in the window of w x h drawable pixels; the window is the render
// target.
struct DrawnPlace {
    int x, y, w, h;
};
void DrawWatchTimeline(const DrawnPlace& place);

}  // namespace sdl_kit
