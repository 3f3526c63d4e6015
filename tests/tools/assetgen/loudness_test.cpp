// The mix as written: the meter reads known signals right, the loudness table keeps its roles
// apart and under the music's ceiling, and the encoded files, read back and measured, sit at
// the table's marks, the tracks together and every true peak under -1 dBTP. A file levelled
// off its mark on purpose is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/core/sound_pan.h"
#include "tools/assetgen/loudness.h"
#include "tools/assetgen/mix.h"
#include "tools/assetgen/sounds.h"

namespace {

namespace fs = std::filesystem;
using assetgen::Loudness;
using assetgen::Samples;

constexpr double kPi = 3.141592653589793;
constexpr int kRate = assetgen::kSampleRate;

Samples Sine(double hz, double amplitude, double seconds, double phase = 0.0) {
    Samples s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * static_cast<double>(i) / kRate + phase));
    return s;
}

Loudness Measure(const Samples& s) {
    Loudness l;
    EXPECT_TRUE(assetgen::MeasureLoudness(s, &l));
    return l;
}

// --- the meter ---

TEST(LoudnessMeter, ASineReadsItsLevelAsHeardFromBothSpeakers) {
    // A 997 Hz sine reads 3 dB under its peak level on one channel; from both speakers, at it.
    Loudness l = Measure(Sine(997.0, 0.1, 3.0));
    EXPECT_NEAR(l.integrated, -20.0, 0.1);
    EXPECT_NEAR(l.momentary_max, -20.0, 0.1);
    EXPECT_NEAR(l.true_peak, -20.0, 0.1);
}

TEST(LoudnessMeter, AStereoPairOfOneSoundReadsAsThatSoundFromBothSpeakers) {
    const Samples s = Sine(997.0, 0.1, 3.0);
    Loudness pair;
    ASSERT_TRUE(assetgen::MeasureStereoLoudness(s, s, &pair));
    EXPECT_NEAR(pair.integrated, Measure(s).integrated, 0.01);
    EXPECT_NEAR(pair.true_peak, -20.0, 0.1);
    // The same power on one speaker alone reads the same; the peak is the louder side's.
    Samples louder = s, silent(s.size(), 0.0f);
    for (float& v : louder) v *= static_cast<float>(std::sqrt(2.0));
    Loudness one_side;
    ASSERT_TRUE(assetgen::MeasureStereoLoudness(silent, louder, &one_side));
    EXPECT_NEAR(one_side.integrated, pair.integrated, 0.01);
    EXPECT_NEAR(one_side.true_peak, -17.0, 0.1);
}

TEST(LoudnessMeter, AShortSoundIsReadOverTheWholeFourHundredMilliseconds) {
    // 100 ms of tone in a 400 ms window carries a quarter of the energy: 6 dB less.
    Loudness l = Measure(Sine(997.0, 0.1, 0.1));
    EXPECT_NEAR(l.momentary_max, -26.0, 0.3);
    // Too short for a single gated block.
    EXPECT_TRUE(std::isinf(l.integrated));
}

TEST(LoudnessMeter, TruePeakSeesThePeakBetweenTheSamples) {
    // A quarter of the sample rate, 45 degrees off: every sample lands at 0.707 of the crest.
    Samples s = Sine(kRate / 4.0, 0.5, 1.0, kPi / 4.0);
    float sample_peak = 0.0f;
    for (float v : s) sample_peak = std::max(sample_peak, std::fabs(v));
    ASSERT_NEAR(sample_peak, 0.5 * std::sqrt(0.5), 1e-3);
    EXPECT_NEAR(Measure(s).true_peak, 20.0 * std::log10(0.5), 0.3);
}

TEST(LoudnessMeter, SilenceReadsMinusInfinity) {
    Loudness l = Measure(Samples(kRate, 0.0f));
    EXPECT_TRUE(std::isinf(l.momentary_max) && l.momentary_max < 0);
    EXPECT_TRUE(std::isinf(l.true_peak) && l.true_peak < 0);
}

// --- the table ---

TEST(MixTable, TheGameVolumesPutTheEffectsSevenPointSevenDecibelsUnderTheMusic) {
    EXPECT_NEAR(assetgen::EffectsUnderMusic(), 10.0 * std::log10(30.0 / 5.0), 1e-9);
    // An effect whose file reads like the music plus that gap is level with the music in play.
    EXPECT_NEAR(assetgen::AgainstMusic(assetgen::kMusicIntegrated + assetgen::EffectsUnderMusic()), 0.0, 1e-9);
}

TEST(MixTable, EveryEffectHasOneRowWithARoleItsMarkFitsAndAReason) {
    std::set<std::string> effects;
    for (const assetgen::Sound& s : assetgen::MakeEffects()) effects.insert(s.name);
    std::set<std::string> rows;
    for (const assetgen::EffectLevel& e : assetgen::EffectLevels()) {
        EXPECT_TRUE(rows.insert(e.name).second) << e.name << " has two rows";
        EXPECT_EQ(effects.count(e.name), 1u) << e.name << " is not an effect the generator makes";
        EXPECT_GT(std::string(e.why).size(), 10u) << e.name << " needs its reason";
        EXPECT_LE(e.against_music, assetgen::kMostOverMusic) << e.name;
        switch (e.role) {
            case assetgen::Role::Frequent:
                EXPECT_LE(e.against_music, -4.0) << e.name << ": frequent sounds sit well under the music";
                break;
            case assetgen::Role::Event:
                EXPECT_GE(e.against_music, -3.0) << e.name << ": events sit near the music";
                EXPECT_LE(e.against_music, 2.0) << e.name << ": events sit near the music";
                break;
            case assetgen::Role::Alarm:
                EXPECT_GE(e.against_music, 3.0) << e.name << ": alarms sit clearly over the music";
                break;
        }
    }
    EXPECT_EQ(rows, effects);
}

// --- the files ---

struct Heard {
    std::string name;
    Loudness loudness;
};

std::vector<unsigned char> Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Heard Hear(const std::string& name, const std::vector<unsigned char>& mp3) {
    Heard h{name, {}};
    Samples pcm = assetgen::FromShorts(assetgen::DecodeMp3(mp3));
    EXPECT_FALSE(pcm.empty()) << name;
    EXPECT_TRUE(assetgen::MeasureLoudness(pcm, &h.loudness)) << name;
    return h;
}

// Every way the files break the mix, one line each; none when they keep to it.
std::vector<std::string> MixFaults(const std::vector<Heard>& effects, const std::vector<Heard>& music) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& name, const char* what, double value) {
        faults.push_back(name + ": " + what + " " + std::to_string(value));
    };
    for (const Heard& h : effects) {
        const assetgen::EffectLevel* level = assetgen::FindEffectLevel(h.name);
        if (!level) {
            faults.push_back(h.name + ": no row in the mix table");
            continue;
        }
        double off = h.loudness.momentary_max - assetgen::EffectFileTarget(*level);
        if (!(std::fabs(off) <= assetgen::kLevelTolerance)) fault(h.name, "LU off its mark:", off);
    }
    double quietest = HUGE_VAL, loudest = -HUGE_VAL;
    for (const Heard& h : music) {
        double off = h.loudness.integrated - assetgen::kMusicIntegrated;
        if (!(std::fabs(off) <= assetgen::kLevelTolerance)) fault(h.name, "LU off the music's mark:", off);
        quietest = std::min(quietest, h.loudness.integrated);
        loudest = std::max(loudest, h.loudness.integrated);
    }
    if (!music.empty() && !(loudest - quietest <= assetgen::kLevelTolerance))
        fault("music", "tracks spread over LU:", loudest - quietest);
    for (const std::vector<Heard>* kind : {&effects, &music})
        for (const Heard& h : *kind)
            if (!(h.loudness.true_peak <= assetgen::kTruePeakCeiling)) fault(h.name, "true peak dBTP:", h.loudness.true_peak);
    return faults;
}

const char* const kTracks[] = {"tw038.mp3", "tw036.mp3", "nv_01.mp3", "tw023.mp3",
                               "tw028.mp3", "tw045.mp3", "tw010.mp3"};

// The files the build wrote, decoded and measured once for all the tests below.
class WrittenMix : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        effects_ = new std::vector<Heard>;
        music_ = new std::vector<Heard>;
        fs::path sound = fs::path(ASSETS_DIR) / "Sound";
        for (const assetgen::EffectLevel& e : assetgen::EffectLevels())
            effects_->push_back(Hear(e.name, Slurp(sound / e.name)));
        for (const char* t : kTracks) music_->push_back(Hear(t, Slurp(sound / t)));
    }
    static void TearDownTestSuite() {
        delete effects_;
        delete music_;
        effects_ = music_ = nullptr;
    }
    static std::vector<Heard>* effects_;
    static std::vector<Heard>* music_;
};

std::vector<Heard>* WrittenMix::effects_ = nullptr;
std::vector<Heard>* WrittenMix::music_ = nullptr;

TEST_F(WrittenMix, EveryFileKeepsToTheMix) {
    ASSERT_EQ(effects_->size(), 16u);
    ASSERT_EQ(music_->size(), 7u);
    std::vector<std::string> faults = MixFaults(*effects_, *music_);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    // In play no effect is more than the ceiling over the music, whatever the table says.
    for (const Heard& h : *effects_)
        EXPECT_LE(assetgen::AgainstMusic(h.loudness.momentary_max), assetgen::kMostOverMusic + assetgen::kLevelTolerance)
            << h.name;
}

// The game places effects between the speakers by where they happen; placed anywhere, each
// still reads at its mark, and in play its louder side stays under the ceiling.
TEST_F(WrittenMix, EveryEffectPlacedAnywhereKeepsToItsMark) {
    const fs::path sound = fs::path(ASSETS_DIR) / "Sound";
    // The kit plays effects at volume 5 of 255, amplitude sqrt(5 / 255).
    const double in_play = 10.0 * std::log10(5.0 / 255.0);
    for (const assetgen::EffectLevel& e : assetgen::EffectLevels()) {
        const Samples pcm = assetgen::FromShorts(assetgen::DecodeMp3(Slurp(sound / e.name)));
        ASSERT_FALSE(pcm.empty()) << e.name;
        Loudness middle;
        ASSERT_TRUE(assetgen::MeasureLoudness(pcm, &middle)) << e.name;
        for (int pan : {kit_core::kPanLeft, -50, -1, 1, 50, kit_core::kPanRight}) {
            const kit_core::PanGains g = kit_core::GainsForPan(pan);
            Samples left = pcm, right = pcm;
            for (float& v : left) v *= g.left;
            for (float& v : right) v *= g.right;
            Loudness placed;
            ASSERT_TRUE(assetgen::MeasureStereoLoudness(left, right, &placed)) << e.name;
            EXPECT_NEAR(placed.momentary_max, middle.momentary_max, 0.05) << e.name << " at " << pan;
            EXPECT_LE(std::fabs(placed.momentary_max - assetgen::EffectFileTarget(e)), assetgen::kLevelTolerance)
                << e.name << " at " << pan;
            EXPECT_LE(placed.true_peak + in_play, assetgen::kTruePeakCeiling) << e.name << " at " << pan;
        }
    }
}

TEST(PanLaw, TheMiddleIsUntouchedTheEdgesAreGentleAndThePowerIsKept) {
    EXPECT_EQ(kit_core::GainsForPan(0).left, 1.0f);
    EXPECT_EQ(kit_core::GainsForPan(0).right, 1.0f);
    for (int pan = -150; pan <= 150; pan += 5) {
        const kit_core::PanGains g = kit_core::GainsForPan(pan);
        EXPECT_NEAR(g.left * g.left + g.right * g.right, 2.0, 1e-5) << pan;
        if (pan < 0) { EXPECT_GT(g.left, g.right) << pan; }
        if (pan > 0) { EXPECT_GT(g.right, g.left) << pan; }
    }
    // At an edge, and past it, the far speaker is about 4.8 dB under the near one, never silent.
    for (int pan : {kit_core::kPanLeft, -150}) {
        const kit_core::PanGains g = kit_core::GainsForPan(pan);
        EXPECT_NEAR(20.0 * std::log10(g.left / g.right), 4.77, 0.05) << pan;
    }
    const kit_core::PanGains right = kit_core::GainsForPan(kit_core::kPanRight);
    EXPECT_NEAR(20.0 * std::log10(right.right / right.left), 4.77, 0.05);
}

// One effect levelled off its mark, re-encoded the way the generator encodes: caught.
TEST_F(WrittenMix, AnEffectLevelledOffItsMarkIsCaught) {
    std::vector<assetgen::Sound> made = assetgen::MakeEffects();
    auto shot = std::find_if(made.begin(), made.end(), [](const assetgen::Sound& s) { return s.name == "damage1.mp3"; });
    ASSERT_NE(shot, made.end());
    const assetgen::EffectLevel* level = assetgen::FindEffectLevel(shot->name);
    ASSERT_NE(level, nullptr);
    double drift = 0.0;
    assetgen::LevelledSound off;
    ASSERT_TRUE(assetgen::LevelAndEncode(*shot, assetgen::Measure::MomentaryMax,
                                         assetgen::EffectFileTarget(*level) - 2.0, 96, &drift, &off));
    std::vector<Heard> effects = *effects_;
    for (Heard& h : effects)
        if (h.name == shot->name) h = Hear(h.name, off.mp3);
    std::vector<std::string> faults = MixFaults(effects, *music_);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].rfind("damage1.mp3: LU off its mark", 0), 0u) << faults[0];
}

TEST_F(WrittenMix, ATrackOffTheOthersAndAPeakOverTheCeilingAreCaught) {
    // A track heard 1.5 LU louder breaks both its mark and the spread.
    std::vector<Heard> music = *music_;
    music[3].loudness.integrated += 1.5;
    EXPECT_EQ(MixFaults(*effects_, music).size(), 2u);
    // A file whose peaks were never checked after encoding: a full-scale tone between samples.
    Samples hot = Sine(kRate / 4.0, 1.0, 1.0, kPi / 4.0);
    for (float& v : hot) v = std::clamp(v * 1.38f, -1.0f, 1.0f);
    std::vector<Heard> effects = *effects_;
    effects[0].loudness.true_peak = Hear("hot", assetgen::EncodeMp3(hot, 96)).loudness.true_peak;
    EXPECT_GT(effects[0].loudness.true_peak, assetgen::kTruePeakCeiling);
    std::vector<std::string> faults = MixFaults(effects, *music_);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("true peak"), std::string::npos) << faults[0];
}

// --- the levelling itself ---

TEST(Levelling, AHotClickGetsItsPeaksRoundedOffToReachItsMarkUnderTheCeiling) {
    // A 50 ms click whose peaks stand far over its body: scaled alone to -12 LUFS it would
    // peak about 2 dB over the ceiling.
    Samples click = Sine(3000.0, 0.9, 0.05);
    for (std::size_t i = 0; i < click.size(); ++i) click[i] *= static_cast<float>(std::exp(-static_cast<double>(i) / 200.0));
    assetgen::Sound sound{"click.mp3", click};
    double drift = 0.0;
    assetgen::LevelledSound out;
    ASSERT_TRUE(assetgen::LevelAndEncode(sound, assetgen::Measure::MomentaryMax, -12.0, 96, &drift, &out));
    Heard h = Hear("click", out.mp3);
    EXPECT_NEAR(h.loudness.momentary_max, -12.0, 0.3);
    EXPECT_LE(h.loudness.true_peak, assetgen::kTruePeakCeiling);
    EXPECT_EQ(h.loudness.true_peak, out.loudness.true_peak) << "what the generator measured is what the file holds";
}

TEST(Levelling, ATrackReachesItsIntegratedMarkAndTheDriftIsLearnt) {
    Samples tone = Sine(440.0, 0.2, 2.0);
    assetgen::Sound sound{"tone.mp3", tone};
    double drift = 0.0;
    assetgen::LevelledSound out;
    ASSERT_TRUE(assetgen::LevelAndEncode(sound, assetgen::Measure::Integrated, -16.0, 112, &drift, &out));
    EXPECT_NEAR(out.loudness.integrated, -16.0, 0.25);
    EXPECT_NEAR(Hear("tone", out.mp3).loudness.integrated, out.loudness.integrated, 1e-9);
    EXPECT_LT(std::fabs(drift), 1.0);
}

TEST(Levelling, ImpossibleMarksAreRefused) {
    double drift = 0.0;
    assetgen::LevelledSound out;
    // Silence has no loudness to scale.
    EXPECT_FALSE(assetgen::LevelAndEncode({"quiet.mp3", Samples(kRate, 0.0f)}, assetgen::Measure::MomentaryMax,
                                          -20.0, 96, &drift, &out));
    // One sample cannot carry a 400 ms window to -3 LUFS under the ceiling.
    Samples impulse(kRate / 10, 0.0f);
    impulse[100] = 0.5f;
    EXPECT_FALSE(assetgen::LevelAndEncode({"impulse.mp3", impulse}, assetgen::Measure::MomentaryMax, -3.0, 96,
                                          &drift, &out));
}

}  // namespace
