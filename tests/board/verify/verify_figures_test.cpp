// The input figures, from small key runs worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "board/verify/verify_run.h"

namespace {

struct FigureCase {
    const char* name;
    std::uint16_t keys_before;
    std::vector<KeyRun> runs;
    std::vector<std::uint32_t> appeared_at;  // run frames on which something appeared
    double changes_per_second;
    int shortest_press;
    double exact_share;
    int longest_busy;
};

const FigureCase kCases[] = {
    {"no key ever", 0, {{0, 120}}, {}, 0.0, 0, 0.0, 0},
    // Fire held frames 11..15 (5 frames) and 31..60: a press and its release, and a press.
    {"two presses", 0, {{0, 10}, {2, 5}, {0, 15}, {2, 30}}, {}, 3.0 * 60 / 60, 5, 0.0, 30},
    // A one-frame tap on frame 6, right after something appeared on frame 5; its release on
    // frame 7 comes after nothing.
    {"a frame-exact tap", 0, {{0, 5}, {1, 1}, {0, 54}}, {5}, 2.0, 1, 0.5, 1},
    // Held from before the run: a press of 3 frames counted from the run's start.
    {"held from before", 1, {{1, 3}, {0, 57}}, {}, 1.0, 3, 0.0, 3},
    // Two keys change on one frame: two changes, both exact.
    {"two keys at once", 0, {{0, 9}, {3, 51}}, {9}, 2.0, 0, 1.0, 51},
};

TEST(RunFigures, FromTheKeysAndWhatAppeared) {
    for (const FigureCase& c : kCases) {
        Replay replay{};
        replay.header.keys_before = c.keys_before;
        replay.runs = c.runs;
        std::uint32_t frames = 0;
        for (const KeyRun& run : c.runs) frames += run.frames;
        replay.header.frames = frames;
        std::vector<bool> appeared(frames + 1, false);
        for (std::uint32_t f : c.appeared_at) appeared[f] = true;
        const RunFigures figures = FiguresOfRun(replay, appeared);
        EXPECT_DOUBLE_EQ(figures.key_changes_per_second, c.changes_per_second) << c.name;
        EXPECT_EQ(figures.shortest_press_frames, c.shortest_press) << c.name;
        EXPECT_DOUBLE_EQ(figures.exact_reaction_share, c.exact_share) << c.name;
        EXPECT_EQ(figures.longest_busy_frames, c.longest_busy) << c.name;
    }
}

}  // namespace
