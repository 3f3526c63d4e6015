// The browser's frame beat on simulated displays: 60 game frames a second whatever the refresh
// rate and its jitter, one game frame per animation frame at 60 Hz, and no burst after a stall.
#include "platform/web/frame_beat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using sdl_kit::CountShownFrame;
using sdl_kit::FrameAfterNextDue;
using sdl_kit::FrameBeat;
using sdl_kit::NextFrameDue;

constexpr std::int64_t kSecond = 1'000'000'000;  // ns
constexpr std::int64_t kMillisecond = 1'000'000;

struct Display {
    double hertz;
    std::int64_t jitter;  // each animation frame comes up to this much early or late, ns
};

// Game frames run in each animation frame over `seconds`, as web_pacing.cpp runs them: the
// first animation frame runs the first game frame; each after runs them while one is due by its
// time. `stall_at`: the animation frame after which the page stalls for `stall` ns.
std::vector<int> Simulate(const Display& d, int seconds, int stall_at = -1, std::int64_t stall = 0) {
    FrameBeat beat{};
    std::vector<int> per_frame;
    const auto count = static_cast<int>(d.hertz * seconds);
    std::int64_t delay = 0;
    for (int i = 0; i < count; ++i) {
        // A fixed pattern of early and late frames from the first on time: 0, -j, 0, +j, ...
        const std::int64_t wobble = (i % 4 == 1) ? -d.jitter : (i % 4 == 3) ? d.jitter : 0;
        const std::int64_t now = static_cast<std::int64_t>(i * (kSecond / d.hertz)) + wobble + delay;
        if (i == stall_at) delay += stall;
        int ran = 0;
        if (i == 0 || NextFrameDue(beat, now)) {
            do {
                ++ran;
                CountShownFrame(beat, now);
            } while (NextFrameDue(beat, now));
        }
        per_frame.push_back(ran);
    }
    return per_frame;
}

int Total(const std::vector<int>& v) {
    int sum = 0;
    for (int n : v) sum += n;
    return sum;
}

TEST(WebFrameBeat, SixtyGameFramesASecondOnEveryDisplay) {
    const Display kDisplays[] = {
        {30, 2 * kMillisecond}, {50, 2 * kMillisecond},  {59.94, 2 * kMillisecond},
        {60, 3 * kMillisecond}, {75, 1 * kMillisecond},  {120, 1 * kMillisecond},
        {144, 1 * kMillisecond}, {240, 0},
    };
    constexpr int kSeconds = 20;
    for (const Display& d : kDisplays) {
        SCOPED_TRACE(d.hertz);
        const std::vector<int> ran = Simulate(d, kSeconds);
        // Whole frames only: within one frame of 60 a second over the whole run.
        EXPECT_NEAR(Total(ran), 60 * kSeconds, 1);
        // A faster display never runs two at once; a slower one runs at most the frames its
        // period holds, rounded up.
        const int most = *std::max_element(ran.begin(), ran.end());
        EXPECT_LE(most, d.hertz >= 60 ? 1 : static_cast<int>(60 / d.hertz) + 1);
    }
}

TEST(WebFrameBeat, OneGameFramePerAnimationFrameAtSixtyHertzDespiteJitter) {
    const std::vector<int> ran = Simulate({60, 4 * kMillisecond}, 10);
    for (std::size_t i = 0; i < ran.size(); ++i) ASSERT_EQ(ran[i], 1) << "animation frame " << i;
}

TEST(WebFrameBeat, ThirtyHertzRunsTwoPerAnimationFrame) {
    const std::vector<int> ran = Simulate({30, 2 * kMillisecond}, 10);
    for (std::size_t i = 1; i < ran.size(); ++i) ASSERT_EQ(ran[i], 2) << "animation frame " << i;
}

TEST(WebFrameBeat, AStallStartsTheBeatAfreshWithoutABurst) {
    constexpr int kStallAt = 120;  // two seconds in
    const std::vector<int> ran = Simulate({60, 1 * kMillisecond}, 6, kStallAt, kSecond / 2);
    for (std::size_t i = kStallAt; i < ran.size(); ++i) ASSERT_LE(ran[i], 1) << "animation frame " << i;
    // The half second stalled is not made up for.
    EXPECT_NEAR(Total(ran), 60 * 6, 1);
}

TEST(WebFrameBeat, ShortLagIsMadeUpWithinTheTenthOfASecond) {
    // A 50 ms hitch: the three frames it held back run in the animation frame after it, and
    // the run keeps time with the clock, 4 s and 50 ms of it.
    constexpr int kStallAt = 120;
    const std::vector<int> ran = Simulate({60, 0}, 4, kStallAt, 50 * kMillisecond);
    EXPECT_EQ(ran[kStallAt + 1], 4);
    EXPECT_EQ(Total(ran), 60 * 4 + 3);
}

// A slow display or device runs several game frames in one animation frame: each is known, before
// it runs, to be drawn over by the next, all but the last.
TEST(WebFrameBeat, OnlyTheLastGameFrameOfAnAnimationFrameIsDrawn) {
    const double kHertz[] = {60, 30, 20, 15};
    for (const double hertz : kHertz) {
        SCOPED_TRACE(hertz);
        FrameBeat beat{};
        for (int i = 0; i < static_cast<int>(hertz * 5); ++i) {
            const auto now = static_cast<std::int64_t>(i * (kSecond / hertz));
            if (i > 0 && !NextFrameDue(beat, now)) continue;
            std::vector<bool> drawn;
            do {
                drawn.push_back(!FrameAfterNextDue(beat, now));
                CountShownFrame(beat, now);
            } while (NextFrameDue(beat, now));
            ASSERT_TRUE(drawn.back()) << "animation frame " << i;
            for (std::size_t f = 0; f + 1 < drawn.size(); ++f)
                ASSERT_FALSE(drawn[f]) << "animation frame " << i << ", game frame " << f << " of " << drawn.size();
            if (i > 0) {
                ASSERT_EQ(drawn.size(), static_cast<std::size_t>(60 / hertz)) << "animation frame " << i;
            }
        }
    }
}

}  // namespace
