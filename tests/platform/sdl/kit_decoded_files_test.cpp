// Pictures and sounds decoded once and music files read once, kept by name: handles that share
// a decoded sound, the worker that makes a folder's files ahead, and the game's wait for just
// the file it asks for.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/asset_file.h"
#include "tests/platform/sdl/headless_kit.h"

namespace {

std::vector<std::string> g_lines;
void CaptureLine(const char* line) { g_lines.emplace_back(line); }

// The kit with its test folder as the asset folder, holding Graphics/ and Sound/ as the game's
// assets do; the worker's pause before each file is `delay_ms`.
class DecodedFiles : public HeadlessKit {
protected:
    void Configure(sim_hooks::SimOptions& options) override { options.decode_delay_ms = delay_ms; }
    void SetUp() override {
        HeadlessKit::SetUp();
        std::filesystem::create_directories(dir_ / "Graphics");
        std::filesystem::create_directories(dir_ / "Sound");
        SetAssetFolder(dir_.c_str());
        g_lines.clear();
        SetAssetReportWriter(CaptureLine);
    }
    void TearDown() override {
        HeadlessKit::TearDown();
        ResetAssetFiles();
    }

    void Garbage(const std::string& name, std::size_t repeats = 1) {
        std::ofstream out(PathIn(name), std::ios::binary);
        for (std::size_t i = 0; i < repeats; ++i) out << "this is not what its name says, not at all";
    }

    // The worker's queue empties in well under a second here; ten seconds means it is stuck.
    static bool WorkerDone() {
        for (int i = 0; i < 1000 && sim_hooks::FilesWaitingToDecode() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return sim_hooks::FilesWaitingToDecode() == 0;
    }

    static Mix_Chunk* ChunkOf(int handle) { return sdl_kit::Kit().sounds[handle - 1].chunk; }

    int delay_ms = 0;
};

TEST_F(DecodedFiles, TwoLoadsOfOneSoundShareItsSamplesButNotTheirHandles) {
    WriteWav(PathIn("Sound/beep.wav"), 2000);
    const int a = LoadSoundFile("Sound/beep.wav", 3, -1);
    const int b = LoadSoundFile("Sound\\beep.wav", 3, -1);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(sim_hooks::FilesDecoded(), 1);
    EXPECT_EQ(ChunkOf(a)->abuf, ChunkOf(b)->abuf);
    EXPECT_NE(ChunkOf(a), ChunkOf(b));

    // Each handle keeps its own volume.
    ASSERT_EQ(SetSoundHandleVolume(0, a), 0);
    ASSERT_EQ(SetSoundHandleVolume(255, b), 0);
    EXPECT_EQ(ChunkOf(a)->volume, 0);
    EXPECT_EQ(ChunkOf(b)->volume, MIX_MAX_VOLUME);

    // Deleting one handle, even while it plays, leaves the other whole and playing.
    ASSERT_EQ(PlaySoundHandle(a, 1, 1, 0), 0);
    ASSERT_EQ(PlaySoundHandle(b, 1, 1, 0), 0);
    Mix_Chunk* b_chunk = ChunkOf(b);
    EXPECT_EQ(DeleteSoundHandle(a, 0), 0);
    EXPECT_EQ(PlaySoundHandle(a, 1, 1, 0), -1);
    int playing_b = 0;
    for (int ch = 0; ch < sdl_kit::kMixChannels; ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == b_chunk) ++playing_b;
    EXPECT_EQ(playing_b, 1);
    EXPECT_EQ(PlaySoundHandle(b, 1, 1, 0), 0);
}

TEST_F(DecodedFiles, AnEndedSceneReleasesItsHandlesAndTheNextLoadsWithoutDecoding) {
    WriteWav(PathIn("Sound/hit.wav"), 200);
    WritePng("Graphics/ship.png", 8, 8, [](int, int) { return 0xff20c040u; });
    const int sound = LoadSoundFile("Sound/hit.wav", 3, -1);
    const int picture = LoadImageFile("Graphics/ship.png", 0);
    ASSERT_GT(sound, 0);
    ASSERT_GT(picture, 0);
    ASSERT_TRUE(WorkerDone());
    const int decoded = sim_hooks::FilesDecoded();
    EXPECT_EQ(decoded, 2);

    // What a scene's end does: every handle released.
    ASSERT_EQ(DeleteAllSounds(0), 0);
    ASSERT_EQ(DeleteAllImages(0), 0);
    EXPECT_EQ(PlaySoundHandle(sound, 1, 1, 0), -1);
    EXPECT_EQ(DrawImage(0, 0, picture, 0), -1);

    // The next scene gets working handles from what was kept.
    const int sound_again = LoadSoundFile("Sound/hit.wav", 3, -1);
    const int picture_again = LoadImageFile("Graphics/ship.png", 0);
    ASSERT_GT(sound_again, 0);
    ASSERT_GT(picture_again, 0);
    EXPECT_EQ(PlaySoundHandle(sound_again, 1, 1, 0), 0);
    ASSERT_EQ(DrawImage(10, 20, picture_again, 0), 0);
    Present();
    EXPECT_TRUE(Near(Pixel(13, 23), Rgb{0x20, 0xc0, 0x40}, 0)) << Pixel(13, 23);
    EXPECT_EQ(sim_hooks::FilesDecoded(), decoded);
}

TEST_F(DecodedFiles, PicturesDecodedAheadGetTheirTexturesBetweenFramesOneAFrame) {
    WritePng("Graphics/a.png", 4, 4, [](int, int) { return 0xff102030u; });
    WritePng("Graphics/b.png", 4, 4, [](int, int) { return 0xff405060u; });
    // Two 4 x 4 cells side by side.
    WritePng("Graphics/c.png", 8, 4, [](int x, int) { return x < 4 ? 0xff708090u : 0xffa0b0c0u; });
    // The title's first load starts the worker and makes its own picture's texture at once.
    ASSERT_GT(LoadImageFile("Graphics/a.png", 0), 0);
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(sim_hooks::PictureTexturesMade(), 1);
    Present();
    EXPECT_EQ(sim_hooks::PictureTexturesMade(), 2);
    Present();
    EXPECT_EQ(sim_hooks::PictureTexturesMade(), 3);
    Present();
    EXPECT_EQ(sim_hooks::PictureTexturesMade(), 3);

    // The next scene's loads find them made, and draw what they should.
    ASSERT_EQ(DeleteAllImages(0), 0);
    const int b = LoadImageFile("Graphics/b.png", 0);
    int cells[2] = {};
    ASSERT_EQ(LoadImageGrid("Graphics/c.png", 2, 2, 1, 4, 4, cells, 0), 0);
    EXPECT_EQ(sim_hooks::PictureTexturesMade(), 3);
    ASSERT_EQ(DrawImage(10, 10, b, 0), 0);
    ASSERT_EQ(DrawImage(20, 10, cells[1], 0), 0);
    Present();
    EXPECT_TRUE(Near(Pixel(11, 11), Rgb{0x40, 0x50, 0x60}, 0)) << Pixel(11, 11);
    EXPECT_TRUE(Near(Pixel(21, 11), Rgb{0xa0, 0xb0, 0xc0}, 0)) << Pixel(21, 11);
    EXPECT_EQ(sim_hooks::FilesDecoded(), 3);
}

TEST_F(DecodedFiles, AMusicTrackIsReadOnceAheadAndPlaysFromWhatWasKept) {
    // Four seconds of sound (176 KB) are past the effects' size: a track, read whole ahead.
    WriteWav(PathIn("Sound/tune.wav"), 4000);
    WritePng("Graphics/ship.png", 4, 4, [](int, int) { return 0xff20c040u; });
    ASSERT_GT(LoadImageFile("Graphics/ship.png", 0), 0);
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(sim_hooks::FilesDecoded(), 2);
    // Gone from the disk, it still plays, from its kept bytes, and is not read again.
    std::filesystem::remove(PathIn("Sound/tune.wav"));
    for (int scene = 0; scene < 2; ++scene) {
        ASSERT_EQ(PlayMusicFile("Sound/tune.wav", 3), 0);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_EQ(DeleteAllMusic(), 0);
    }
    EXPECT_EQ(sim_hooks::FilesDecoded(), 2);
    EXPECT_TRUE(g_lines.empty()) << g_lines.front();
}

// A missing or damaged file gives -1 and one report on the game's thread, whether the worker
// failed on it first or the game asked before the worker came to it.
class DecodedFilesFailing : public DecodedFiles, public ::testing::WithParamInterface<int> {
protected:
    void Configure(sim_hooks::SimOptions& options) override {
        delay_ms = GetParam();
        DecodedFiles::Configure(options);
    }
};

TEST_P(DecodedFilesFailing, AMissingOrDamagedFileGivesMinusOneAndOneReport) {
    Garbage("Graphics/bad.png");
    Garbage("Sound/bad.wav");
    Garbage("Sound/bad_tune.mp3", 4000);  // 172 KB: a track
    WritePng("Graphics/good.png", 4, 4, [](int, int) { return 0xff336699u; });
    // The first load starts the worker; with no pause it then fails on both damaged files
    // before anything else is asked for. Paused, it has not come to them yet.
    ASSERT_GT(LoadImageFile("Graphics/good.png", 0), 0);
    if (GetParam() == 0) ASSERT_TRUE(WorkerDone());
    else EXPECT_GT(sim_hooks::FilesWaitingToDecode(), 0);
    EXPECT_TRUE(g_lines.empty()) << g_lines.front();

    enum class Kind { Picture, Sound, Track };
    struct Case {
        const char* name;
        Kind kind;
        const char* why;
    };
    const Case cases[] = {
        {"Graphics/bad.png", Kind::Picture, "the picture cannot be decoded"},
        {"Sound/bad.wav", Kind::Sound, "the sound cannot be decoded"},
        {"Sound/bad_tune.mp3", Kind::Track, "the music cannot be decoded"},
        {"Graphics/none.png", Kind::Picture, "not found"},
        {"Sound/none.wav", Kind::Sound, "not found"},
        {"Sound/none_tune.mp3", Kind::Track, "not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_lines.clear();
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (c.kind == Kind::Picture) {
                EXPECT_EQ(LoadImageFile(c.name, 0), -1);
                int cells[4];
                EXPECT_EQ(LoadImageGrid(c.name, 4, 2, 2, 2, 2, cells, 0), -1);
            } else if (c.kind == Kind::Sound) {
                EXPECT_EQ(LoadSoundFile(c.name, 3, -1), -1);
            } else {
                EXPECT_EQ(PlayMusicFile(c.name, 3), -1);
            }
        }
        ASSERT_EQ(g_lines.size(), 1u);
        EXPECT_EQ(g_lines[0].rfind(std::string("blazewick: cannot load \"") + c.name + "\": " + c.why, 0), 0u)
            << g_lines[0];
    }
}

INSTANTIATE_TEST_SUITE_P(WorkerFirstOrGameFirst, DecodedFilesFailing, ::testing::Values(0, 1000));

class DecodedFilesSlowWorker : public DecodedFiles {
protected:
    void Configure(sim_hooks::SimOptions& options) override {
        delay_ms = 1000;  // a second before each file: the game is always ahead of it
        DecodedFiles::Configure(options);
    }
};

TEST_F(DecodedFilesSlowWorker, TheGameWaitsForJustTheFileItAsksFor) {
    const char* names[] = {"Graphics/a.png", "Graphics/b.png", "Graphics/c.png", "Graphics/d.png"};
    for (const char* name : names) WritePng(name, 4, 4, [](int x, int) { return 0xff000000u | (x * 40u); });
    WriteWav(PathIn("Sound/e.wav"), 100);
    const int handle = LoadImageFile("Graphics/c.png", 0);
    ASSERT_GT(handle, 0);
    // Only the file asked for was decoded; the other four wait their turn on the worker.
    EXPECT_EQ(sim_hooks::FilesDecoded(), 1);
    EXPECT_EQ(sim_hooks::FilesWaitingToDecode(), 4);
    const int sound = LoadSoundFile("Sound/e.wav", 3, -1);
    ASSERT_GT(sound, 0);
    EXPECT_EQ(sim_hooks::FilesDecoded(), 2);
    EXPECT_EQ(sim_hooks::FilesWaitingToDecode(), 3);
    // Asked again, the picture is not decoded again.
    ASSERT_GT(LoadImageFile("Graphics/c.png", 0), 0);
    EXPECT_EQ(sim_hooks::FilesDecoded(), 2);
}

}  // namespace
