// The samples before encoding: effects sit at the intended peak, the peak shaper bends only the
// peaks, and every music track is a loop whose last sample leads into its first without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tools/assetgen/sounds.h"

namespace {

using assetgen::Samples;
using assetgen::Sound;

double Peak(const Samples& s) {
    double m = 0;
    for (float v : s) m = std::max(m, static_cast<double>(std::fabs(v)));
    return m;
}

TEST(Synthesis, EffectsPeakAtMinusOneDecibelAndHaveDistinctNames) {
    std::vector<Sound> effects = assetgen::MakeEffects();
    std::set<std::string> names;
    for (const Sound& s : effects) {
        names.insert(s.name);
        ASSERT_FALSE(s.pcm.empty()) << s.name;
        EXPECT_NEAR(Peak(s.pcm), 0.891, 0.002) << s.name;
        // Cut-off ends click: every effect dies away to silence.
        EXPECT_LT(std::fabs(s.pcm.back()), 0.01f) << s.name;
    }
    EXPECT_EQ(names.size(), 16u);
}

TEST(Synthesis, ShapingPeaksLeavesTheBodyAloneAndNeverPassesTheCeiling) {
    const float kCeiling = 0.5f;
    // Below 60 % of the ceiling untouched; above it bent smoothly, in order, up to the ceiling.
    Samples ramp;
    for (int i = -200; i <= 200; ++i) ramp.push_back(static_cast<float>(i) / 100.0f);
    Samples shaped = ramp;
    assetgen::ShapePeaks(shaped, kCeiling);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        if (std::fabs(ramp[i]) <= 0.6f * kCeiling) {
            EXPECT_EQ(shaped[i], ramp[i]) << ramp[i];
        }
        EXPECT_LE(std::fabs(shaped[i]), kCeiling) << ramp[i];
        EXPECT_EQ(std::signbit(shaped[i]), std::signbit(ramp[i])) << ramp[i];
        if (i > 0) {
            EXPECT_GE(shaped[i], shaped[i - 1]) << ramp[i];
        }
    }
    // Just over the knee the slope is still about one: no corner to hear.
    Samples knee = {0.3001f, 0.3101f};
    assetgen::ShapePeaks(knee, kCeiling);
    EXPECT_NEAR(knee[1] - knee[0], 0.01f, 0.001f);
}

class MusicLoops : public ::testing::Test {
protected:
    static void SetUpTestSuite() { music_ = new std::vector<Sound>(assetgen::MakeMusic()); }
    static void TearDownTestSuite() {
        delete music_;
        music_ = nullptr;
    }
    static std::vector<Sound>* music_;
};

std::vector<Sound>* MusicLoops::music_ = nullptr;

TEST_F(MusicLoops, TheSeamIsNoBiggerThanAnOrdinaryStepOfTheWave) {
    ASSERT_EQ(music_->size(), 7u);
    for (const Sound& s : *music_) {
        ASSERT_GT(s.pcm.size(), 2u) << s.name;
        // The 99.9th percentile of the sample-to-sample steps inside the track.
        std::vector<float> steps;
        steps.reserve(s.pcm.size());
        for (std::size_t i = 1; i < s.pcm.size(); ++i) steps.push_back(std::fabs(s.pcm[i] - s.pcm[i - 1]));
        std::size_t k = steps.size() * 999 / 1000;
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(k), steps.end());
        float seam = std::fabs(s.pcm.front() - s.pcm.back());
        EXPECT_LE(seam, steps[k]) << s.name << " clicks where it loops";
        // Something is playing across the seam (a loop is not two silences joined).
        double edge = 0;
        for (std::size_t i = 0; i < 4410; ++i) edge += std::fabs(s.pcm[i]) + std::fabs(s.pcm[s.pcm.size() - 1 - i]);
        EXPECT_GT(edge / 8820.0, 0.01) << s.name;
    }
}

TEST_F(MusicLoops, TracksLastThirtyToNinetySecondsAndDiffer) {
    std::set<std::size_t> lengths;
    for (const Sound& s : *music_) {
        double seconds = static_cast<double>(s.pcm.size()) / assetgen::kSampleRate;
        EXPECT_GE(seconds, 30.0) << s.name;
        EXPECT_LE(seconds, 90.0) << s.name;
        EXPECT_NEAR(Peak(s.pcm), 0.891, 0.002) << s.name;
        lengths.insert(s.pcm.size());
    }
    EXPECT_EQ(lengths.size(), 7u) << "tracks should not be copies of each other";
}

}  // namespace
