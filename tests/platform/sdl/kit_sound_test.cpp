// The SDL kit's sounds and music, loaded through the asset layer's RWops.
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/core/sound_pan.h"
#include "tests/platform/sdl/headless_kit.h"
#include "tools/assetgen/sounds.h"

namespace {

using KitSound = HeadlessKit;

// Drives the kit's sound calls against files written on the spot, then checks the outcome from two
// sides: the return codes and the fixture's record, and the state of SDL_mixer itself. The first
// test covers the reader beneath the loading, and the later ones cover effect handles, overlapping
// and panned plays, volumes, and MP3 input. Loading yields a positive handle h, whose entry is
// sounds[h - 1] in the kit, while a failed call answers -1. What was played or is streaming shows
// in played_ and music_ only after Present, so the tests call it before they look.
TEST_F(KitSound, AssetReaderDeliversTheFileThroughTheRwops) {
    const std::string path = PathIn("bytes.bin");
    {
        // The inner scope closes the stream, so all the bytes are on disk before the reader opens
        // the file.
        std::ofstream out(path, std::ios::binary);
        // Values repeat every 251 bytes rather than every 256, so a seek wrong by 256 would give
        // another value. Offset 500 holds 500 - 251 = 249.
        for (int i = 0; i < 1000; ++i) out.put(static_cast<char>(i % 251));
    }
    SDL_RWops* rw = sdl_kit::OpenAssetRW(path.c_str());
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(SDL_RWsize(rw), 1000);
    unsigned char buf[16];
    EXPECT_EQ(SDL_RWseek(rw, 500, RW_SEEK_SET), 500);
    EXPECT_EQ(SDL_RWread(rw, buf, 1, 4), 4u);
    EXPECT_EQ(buf[0], 500 % 251);
    EXPECT_EQ(SDL_RWtell(rw), 504);
    EXPECT_EQ(SDL_RWseek(rw, -3, RW_SEEK_END), 997);
    // Three bytes left: one whole 2-byte object.
    EXPECT_EQ(SDL_RWread(rw, buf, 2, 8), 1u);
    // The asset stream is read-only: a write reports zero objects written.
    EXPECT_EQ(SDL_RWwrite(rw, buf, 1, 1), 0u);
    EXPECT_EQ(SDL_RWclose(rw), 0);
    EXPECT_EQ(sdl_kit::OpenAssetRW(PathIn("missing.bin").c_str()), nullptr);
}

TEST_F(KitSound, EffectsLoadPlayAndReleaseByHandle) {
    const std::string wav = WriteWav(PathIn("beep.wav"), 200);
    const int a = LoadSoundFile(wav.c_str(), 3, -1);
    const int b = LoadSoundFile(wav.c_str(), 3, -1);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // Loading the same path twice gives two independent handles, which is why b still plays after
    // a is deleted.
    EXPECT_NE(a, b);
    EXPECT_EQ(LoadSoundFile(PathIn("missing.mp3").c_str(), 3, -1), -1);
    EXPECT_EQ(PlaySoundHandle(b, 1, 1, 0), 0);
    EXPECT_EQ(PlaySoundHandle(a, 1, 1, 0), 0);
    EXPECT_EQ(PlaySoundHandle(-1, 1, 1, 0), -1);
    EXPECT_EQ(PlaySoundHandle(0, 1, 1, 0), -1);
    Present();
    EXPECT_EQ(played_, (std::vector<int>{b, a}));
    // Nothing was played since the last Present, so the record starts over empty instead of piling
    // up.
    Present();
    EXPECT_TRUE(played_.empty());
    EXPECT_EQ(DeleteSoundHandle(0, 0), -1);
    EXPECT_EQ(DeleteSoundHandle(-1, 0), -1);
    EXPECT_EQ(DeleteSoundHandle(a, 0), 0);
    // A handle is dead after its first delete: deleting it again fails, and so does playing it.
    EXPECT_EQ(DeleteSoundHandle(a, 0), -1);
    EXPECT_EQ(PlaySoundHandle(a, 1, 1, 0), -1);
    EXPECT_EQ(DeleteAllSounds(0), 0);
    EXPECT_EQ(PlaySoundHandle(b, 1, 1, 0), -1);
}

TEST_F(KitSound, AFourthOverlappingPlayCutsTheOldest) {
    const std::string wav = WriteWav(PathIn("long.wav"), 3000);
    const int h = LoadSoundFile(wav.c_str(), 3, -1);
    ASSERT_GT(h, 0);
    // The sound has to outlast this loop. If an early play ended by itself, the count below would
    // no longer show that the fourth one cut it.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(PlaySoundHandle(h, 1, 1, 0), 0);
    Mix_Chunk* chunk = sdl_kit::Kit().sounds[h - 1].chunk;
    int playing = 0;
    // Mix_GetChunk still reports the last chunk of a channel that has finished, so Mix_Playing
    // must be asked as well.
    for (int ch = 0; ch < sdl_kit::kMixChannels; ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) ++playing;
    EXPECT_EQ(playing, 3);
}

// A play off the middle plays a copy of its own, each side scaled by the pan law; overlapping
// placed plays never share a copy, the fourth still cuts the oldest, and mono plays the
// effect itself.
TEST_F(KitSound, PlacedPlaysTakeTheirOwnScaledCopies) {
    const std::string wav = WriteWav(PathIn("long.wav"), 3000);
    const int h = LoadSoundFile(wav.c_str(), 3, -1);
    ASSERT_GT(h, 0);
    const sdl_kit::SoundEntry& entry = sdl_kit::Kit().sounds[h - 1];
    int spec_channels = 0, frequency = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &spec_channels), 0);
    // The comparison below reads the buffers as interleaved 16-bit left and right samples, which
    // holds only for this output format.
    ASSERT_EQ(spec_channels, 2);
    ASSERT_EQ(format, AUDIO_S16SYS);
    for (int c = 0; c < 3; ++c) ASSERT_NE(entry.placed[c], nullptr) << c;

    ASSERT_EQ(PlaySoundHandle(h, 1, 1, -100), 0);
    ASSERT_GE(entry.copy_of[0], 0);
    const Mix_Chunk* copy = entry.placed[entry.copy_of[0]];
    const auto* in = reinterpret_cast<const Sint16*>(entry.chunk->abuf);
    const auto* out = reinterpret_cast<const Sint16*>(copy->abuf);
    const kit_core::PanGains g = kit_core::GainsForPan(-100);
    int loud = 0;
    // alen counts bytes, and a stereo frame takes two samples of two bytes, hence the 4.
    for (Uint32 i = 0; i < entry.chunk->alen / 4; ++i) {
        ASSERT_EQ(out[2 * i], static_cast<Sint16>(std::lround(in[2 * i] * g.left))) << i;
        ASSERT_EQ(out[2 * i + 1], static_cast<Sint16>(std::lround(in[2 * i + 1] * g.right))) << i;
        loud += std::abs(out[2 * i]) > std::abs(out[2 * i + 1]);
    }
    // A silent effect would match at any gain; this proves that the left side really came out
    // louder.
    EXPECT_GT(loud, 0);
    EXPECT_EQ(copy->volume, entry.chunk->volume);

    // copy_of runs from the oldest live play to the newest, with -1 for a play of the effect
    // itself. After -100, 50 and 0, the play at 100 drops the first and the rest move down,
    // leaving 50, 0, 100.
    for (int pan : {50, 0, 100}) ASSERT_EQ(PlaySoundHandle(h, 1, 1, pan), 0);
    int playing = 0;
    for (int ch = 0; ch < sdl_kit::kMixChannels; ++ch) {
        if (!Mix_Playing(ch)) continue;
        const Mix_Chunk* c = Mix_GetChunk(ch);
        playing += c == entry.chunk || c == entry.placed[0] || c == entry.placed[1] || c == entry.placed[2];
    }
    EXPECT_EQ(playing, 3);
    // The three live plays: 50 and 100 on two different copies, 0 on the effect itself.
    EXPECT_EQ(entry.copy_of[1], -1);
    ASSERT_GE(entry.copy_of[0], 0);
    ASSERT_GE(entry.copy_of[2], 0);
    EXPECT_NE(entry.copy_of[0], entry.copy_of[2]);

    sdl_kit::Kit().desktop.settings.stereo = false;
    ASSERT_EQ(PlaySoundHandle(h, 1, 1, -100), 0);
    // The newest play sits last, and with stereo off it uses the effect itself despite its pan of
    // -100.
    EXPECT_EQ(entry.copy_of[2], -1);
    sdl_kit::Kit().desktop.settings.stereo = true;
}

TEST_F(KitSound, VolumesFollowLoudnessOnTheMixerScale) {
    const std::string wav = WriteWav(PathIn("beep.wav"), 100);
    const int h = LoadSoundFile(wav.c_str(), 3, -1);
    ASSERT_GT(h, 0);
    Mix_Chunk* chunk = sdl_kit::Kit().sounds[h - 1].chunk;
    struct Case {
        int volume;
        int mix;
    };
    // 128 x sqrt(v / 255), rounded: 5 and 30 stay clearly audible.
    const Case cases[] = {{0, 0}, {5, 18}, {30, 44}, {128, 91}, {255, 128}, {300, 128}, {-4, 0}};
    // For 128 the root is about 0.708, and 128 times that is 90.7, so 91. Input outside 0 to 255
    // is clamped: 300 gives the full 128 and -4 gives 0.
    for (const Case& c : cases) {
        ASSERT_EQ(SetSoundHandleVolume(c.volume, h), 0);
        // Passing -1 to the mixer's volume calls reads the level without changing it.
        EXPECT_EQ(Mix_VolumeChunk(chunk, -1), c.mix) << c.volume;
        ASSERT_EQ(SetMusicVolume(c.volume), 0);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mix) << c.volume;
    }
    EXPECT_EQ(SetSoundHandleVolume(10, -1), -1);
}

TEST_F(KitSound, Mp3EffectsAndMusicStreamThroughTheAssetLayer) {
    // Half a second of a quiet tone, encoded by the asset generator's own MP3 writer.
    assetgen::Samples tone(assetgen::kSampleRate / 2);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.1f * std::sin(0.05f * static_cast<float>(i));
    const std::vector<unsigned char> bytes = assetgen::EncodeMp3(tone, 64);
    ASSERT_FALSE(bytes.empty());
    const std::string mp3 = PathIn("tone.mp3");
    {
        std::ofstream out(mp3, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // One file serves as both a loaded effect and streamed music, so both decoding paths see the
    // same bytes.
    const int effect = LoadSoundFile(mp3.c_str(), 3, -1);
    EXPECT_GT(effect, 0);
    EXPECT_EQ(PlayMusicFile(mp3.c_str(), 3), 0);
    Present();
    EXPECT_EQ(music_, mp3);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(PlayMusicFile(PathIn("missing.mp3").c_str(), 3), -1);
    Present();
    EXPECT_EQ(music_, "");  // a failed start leaves no music playing
    EXPECT_EQ(PlayMusicFile(mp3.c_str(), 3), 0);
    EXPECT_EQ(StopMusicPlayback(), 0);
    Present();
    EXPECT_EQ(music_, "");
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
