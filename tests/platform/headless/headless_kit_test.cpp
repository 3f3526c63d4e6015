// The headless kit: handles given where the SDL kit's loads give them (first free, a missing
// file or a sheet too small refused, all or nothing), the drawing's argument checks, the
// frame's sounds and the music, and the key script asked once a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "platform/core/kit_core.h"
#include "platform/headless/headless_kit.h"
#include "platform/kit.h"
#include "tests/temp_working_directory.h"

namespace {

// The front of a PNG file of w x h: signature and header chunk, all the kit reads.
std::string PngHead(std::uint32_t w, std::uint32_t h) {
    // The length is given because the literal holds zero bytes, at the first of which the string
    // would otherwise end. It counts 8 bytes of signature, 4 of chunk length (13) and 4 of chunk
    // name.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores numbers with the high byte first, so a width of 64 becomes 00 00 00 40.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>(v >> shift & 0xff);
    // The header chunk has 13 bytes of data: 8 for the two sizes and these 5, left zero.
    return b + std::string(5, '\0');
}

class HeadlessKit : public ::testing::Test {
protected:
    // The options go in before InitPlatform because start-up uses the seed. The files have
    // relative names, so they rely on folder_, which is built with the fixture before SetUp runs.
    void SetUp() override {
        std::ofstream("sheet.png", std::ios::binary) << PngHead(64, 32);
        std::ofstream("not_a_picture.png", std::ios::binary) << "hello, this is text and no picture";
        std::ofstream("beep.wav", std::ios::binary) << "RIFF";
        sim_hooks::SimOptions options;
        options.fixed_seed = true;
        options.seed = 7;
        // Fire is held on even frames only, so frame 1 answers 0 and frame 2 answers 1. The count
        // in asked shows how often the kit really came here.
        options.key_source = [this](int frame, std::uint8_t keys[256]) {
            ++asked;
            keys[KeyFire] = frame % 2 == 0 ? 1 : 0;
            keys[KeyLeft] = 9;  // any non-zero value is held
        };
        options.frame_hook = [this](int frame) { last_hook_frame = frame; };
        sim_hooks::SetSimOptions(options);
        ASSERT_EQ(InitPlatform(), 0);
    }
    // The options hold lambdas that point at this fixture, so they must be cleared before it is
    // destroyed. Looking at assets is switched back on because one test turns it off, and later
    // tests expect missing files to be refused.
    void TearDown() override {
        ShutdownPlatform();
        sim_hooks::ClearSimOptions();
        headless_kit::SetLooksAtAssets(true);
    }

    TempWorkingDirectory folder_;
    int asked = 0;
    int last_hook_frame = 0;
};

// A plain TEST, without the fixture, so InitPlatform is not called. It also holds after other
// tests in the same process, since each of them shuts the kit down.
TEST(HeadlessKitStopped, NothingAnswersBeforeStartUp) {
    std::uint8_t keys[256];
    EXPECT_EQ(ReadKeyboard(keys), -1);
    EXPECT_EQ(PresentFrame(), -1);
    EXPECT_EQ(LoadImageFile("sheet.png", 0), -1);
    EXPECT_EQ(LoadSoundFile("beep.wav", 3, -1), -1);
    EXPECT_EQ(ProcessMessage(), -1);
    EXPECT_EQ(ShutdownPlatform(), -1);
}

TEST_F(HeadlessKit, PicturesTakeTheFirstFreeHandleAndOnlyWhereTheFileIsOne) {
    EXPECT_EQ(InitPlatform(), -1);  // started already
    EXPECT_EQ(LoadImageFile("sheet.png", 0), 1);
    EXPECT_EQ(LoadImageFile("sheet.png", 0), 2);
    EXPECT_EQ(LoadImageFile("missing.png", 0), -1);
    EXPECT_EQ(LoadImageFile("not_a_picture.png", 0), -1);
    EXPECT_EQ(DeleteImage(1, 0), 0);
    EXPECT_EQ(DeleteImage(1, 0), -1);
    // Handle 1 is free again while 2 is still in use, so the lowest free number is given and not
    // the next new one.
    EXPECT_EQ(LoadImageFile("sheet.png", 0), 1);
    // Four 32 x 32 cells, two across: the 64 x 32 sheet holds only the first row. None loads.
    int cells[4] = {0, 0, 0, 0};
    EXPECT_EQ(LoadImageGrid("sheet.png", 4, 2, 2, 32, 32, cells, 0), -1);
    // The array held zeros before the call, so the -1 in each cell was written by the failed load.
    for (int cell : cells) EXPECT_EQ(cell, -1);
    EXPECT_EQ(LoadImageGrid("sheet.png", 2, 2, 1, 32, 32, cells, 0), 0);
    // Handles 1 and 2 are taken, so the cells get 3 and 4. This also shows that the refused grid
    // kept no handle.
    EXPECT_EQ(cells[0], 3);
    EXPECT_EQ(cells[1], 4);
    EXPECT_EQ(LoadImageGrid("sheet.png", 3, 2, 1, 32, 32, cells, 0), -1);  // more cells than the grid
    EXPECT_EQ(DeleteAllImages(0), 0);
    EXPECT_EQ(LoadImageFile("sheet.png", 0), 1);
}

TEST_F(HeadlessKit, DrawingChecksItsArgumentsAndDrawsNothing) {
    const int picture = LoadImageFile("sheet.png", 0);
    EXPECT_EQ(DrawImage(0, 0, picture, 1), 0);
    EXPECT_EQ(DrawImage(0, 0, picture + 1, 1), -1);
    EXPECT_EQ(DrawImageRotated(320, 240, 2.0, 0.5, picture, 1, 0), 0);
    // The two doubles are each tried with a value that is not finite, NAN in one and INFINITY in
    // the other.
    EXPECT_EQ(DrawImageRotated(320, 240, NAN, 0.5, picture, 1, 0), -1);
    EXPECT_EQ(DrawImageRotated(320, 240, 1.0, INFINITY, picture, 1, 0), -1);
    // Handles start at 1, so 0 is no picture.
    EXPECT_EQ(DrawImageRegion(0, 0, 0, 0, 8, 8, 0, 1, 0), -1);
    EXPECT_EQ(DrawText(0, 0, nullptr, 0, 0), -1);
    EXPECT_EQ(SetTextSize(0), -1);
    EXPECT_EQ(SetTextSize(24), 0);
    EXPECT_EQ(SetBlendMode(static_cast<BlendMode>(5), 0), -1);
    EXPECT_EQ(SetDrawTarget(kBackBuffer + 1), -1);
    // Each channel is clamped to 0..255 before packing with red highest: 300 becomes ff, -4
    // becomes 00 and 0x12 stays.
    EXPECT_EQ(MakeColor(300, -4, 0x12), 0xff0012u);
}

TEST_F(HeadlessKit, TheFramesSoundsAndTheMusicAreKeptForTheDump) {
    const int beep = LoadSoundFile("beep.wav", 3, -1);
    EXPECT_EQ(beep, 1);
    EXPECT_EQ(LoadSoundFile("missing.wav", 3, -1), -1);
    EXPECT_EQ(PlaySoundHandle(beep, 1, 1, 0), 0);
    EXPECT_EQ(PlaySoundHandle(beep + 1, 1, 1, 0), -1);
    EXPECT_EQ(PlaySoundHandle(beep, 1, 1, 0), 0);
    // The list keeps play order and repeats, and the refused handle between the two plays leaves
    // no entry.
    EXPECT_EQ(sim_hooks::SoundsPlayedThisFrame(), (std::vector<int>{beep, beep}));
    EXPECT_EQ(PlayMusicFile("beep.wav", 3), 0);
    EXPECT_STREQ(sim_hooks::MusicPlaying(), "beep.wav");
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_TRUE(sim_hooks::SoundsPlayedThisFrame().empty());
    EXPECT_EQ(PlayMusicFile("missing.ogg", 3), -1);
    // A failed start does not leave the earlier music named as playing.
    EXPECT_EQ(sim_hooks::MusicPlaying(), nullptr);
    EXPECT_EQ(DeleteSoundHandle(beep, 0), 0);
    EXPECT_EQ(DeleteSoundHandle(beep, 0), -1);
}

TEST_F(HeadlessKit, WithoutLookingEveryLoadWithAPathGivesAHandle) {
    headless_kit::SetLooksAtAssets(false);
    EXPECT_EQ(LoadImageFile("missing.png", 0), 1);
    int cells[2];
    EXPECT_EQ(LoadImageGrid("missing.png", 2, 2, 1, 32, 32, cells, 0), 0);
    EXPECT_EQ(LoadSoundFile("missing.wav", 3, -1), 1);
    EXPECT_EQ(PlayMusicFile("missing.ogg", 3), 0);
    // With looking off a null path is still refused.
    EXPECT_EQ(LoadImageFile(nullptr, 0), -1);
}

TEST_F(HeadlessKit, TheScriptIsAskedOnceAFrameAndTheFramesCount) {
    std::uint8_t keys[256];
    EXPECT_EQ(IsKeyDown(KeyFire), 0);  // frame 1
    EXPECT_EQ(IsKeyDown(KeyLeft), 1);
    ASSERT_EQ(ReadKeyboard(keys), 0);
    // The script stored 9; the kit hands out 1 for a held key.
    EXPECT_EQ(keys[KeyLeft], 1);
    // Three reads within one frame share a single call of the script.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(PresentFrame(), 0);
    // The hook gets the number of the frame just finished, and the next key read asks the script
    // for frame 2.
    EXPECT_EQ(last_hook_frame, 1);
    EXPECT_EQ(sim_hooks::PresentedFrames(), 1);
    EXPECT_EQ(IsKeyDown(KeyFire), 1);  // frame 2
    EXPECT_EQ(asked, 2);
    // One past the last of the 256 keys reads as not held.
    EXPECT_EQ(IsKeyDown(256), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    sim_hooks::RequestQuit();
    EXPECT_NE(ProcessMessage(), 0);
}

// The start-up seeds the kits' shared generator with the fixed seed, as the SDL kit does.
TEST_F(HeadlessKit, TheFixedSeedSeedsTheSharedGenerator) {
    const std::uint64_t started = GetRandomState();
    kit_core::SeedRandom(7);
    EXPECT_EQ(GetRandomState(), started);
    // A second seed shows that the match above depends on the seed.
    kit_core::SeedRandom(8);
    EXPECT_NE(GetRandomState(), started);
}

}  // namespace
