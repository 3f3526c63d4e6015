// The mix as SDL's disk driver writes it: shots off the middle sound louder on their own side,
// the stereo setting off plays both speakers alike, and placing effects keeps the mix's power.
#include <array>
#include <cstdint>
#include <cstring>

#include "sim_process.h"

namespace {

// What the disk driver wrote: 16-bit little-endian stereo frames.
struct Channels {
    double left = 0, right = 0;  // summed squares
    long frames = 0;
    long unequal = 0;  // frames whose left and right samples differ
};

Channels Measure(const std::string& raw) {
    Channels c;
    for (std::size_t at = 0; at + 4 <= raw.size(); at += 4) {
        std::int16_t l, r;
        std::memcpy(&l, raw.data() + at, 2);
        std::memcpy(&r, raw.data() + at + 2, 2);
        c.left += double(l) * l;
        c.right += double(r) * r;
        c.unequal += l != r;
        ++c.frames;
    }
    return c;
}

class SimSound : public SimProcessTest {
protected:
    // A run on the title's Space whose ship holds `side` and fires, the music silent so that
    // the effects are all there is; the last second is quiet, so every effect ends in the file.
    Channels Play(const std::string& side, bool stereo) {
        if (!std::filesystem::exists(Path("work/Sound.data"))) CopyArchivesToWork();
        WriteFile("keys.txt", "40 40 Space\n60 360 " + side + "\n70 360 Z\n");
        WriteFile("settings.ini", std::string("[sound]\nmusic = 0\nstereo = ") + (stereo ? "true" : "false") + "\n");
        std::filesystem::remove(Path("mix.raw"));
        EXPECT_EQ(Sim("--realtime --frames 400 --keys keys.txt --settings settings.ini --sound mix.raw"), 0)
            << ReadFile(Path("sim.err"));
        return Measure(ReadFile(Path("mix.raw")));
    }
};

TEST_F(SimSound, ShotsOffTheMiddleAreLouderOnTheirOwnSide) {
    const Channels left = Play("Left", true);
    const Channels right = Play("Right", true);
    // About six seconds of 44.1 kHz, heard.
    ASSERT_GT(left.frames, 44100 * 5);
    ASSERT_GT(left.left, 0);
    EXPECT_GT(left.unequal, 0);
    EXPECT_GT(left.left, 1.1 * left.right);
    EXPECT_GT(right.right, 1.1 * right.left);
}

TEST_F(SimSound, MonoPlaysBothSpeakersAlikeAtTheSamePower) {
    const Channels mono = Play("Left", false);
    const Channels placed = Play("Left", true);
    ASSERT_GT(mono.frames, 44100 * 5);
    ASSERT_GT(mono.left, 0);
    EXPECT_EQ(mono.unequal, 0);
    EXPECT_EQ(mono.left, mono.right);
    // The pan keeps each effect's power: the placed mix is as loud as the centred one.
    const double ratio = (placed.left + placed.right) / (mono.left + mono.right);
    EXPECT_NEAR(ratio, 1.0, 0.1);
}

}  // namespace
