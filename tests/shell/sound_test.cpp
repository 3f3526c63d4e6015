// Sound slots, their release, and the music volume fade.
#include <gtest/gtest.h>

#include "tests/shell/shell_records.h"

namespace {

using fake_kit::CallsNamed;

// Each test starts from reset shell records and a reset fake kit, calls the real sound functions,
// then checks two things: the global records sound_slots and music_fade, and the fake's call log.
// Those records are globals, so without the reset a slot filled or a fade started by one test
// would carry into the next.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { ResetShellRecords(); }
};

TEST_F(SoundTest, AFailedLoadSilencesOnlyItsOwnSlot) {
    // Must come before the load of the same path, since LoadSoundSlot asks the kit for the file at
    // once.
    fake_kit::FailPath("Sound/b.mp3");
    LoadSoundSlot(0, "Sound/a.mp3");
    LoadSoundSlot(1, "Sound/b.mp3");
    LoadSoundSlot(2, "Sound/c.mp3");

    const int a = fake_kit::SoundHandleFor("Sound/a.mp3");
    const int c = fake_kit::SoundHandleFor("Sound/c.mp3");
    EXPECT_EQ(sound_slots.slots[0], a);
    EXPECT_EQ(sound_slots.slots[1], -1);
    EXPECT_EQ(sound_slots.slots[2], c);

    const auto loads = CallsNamed("LoadSoundFile");
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0].args, (std::vector<double>{3, -1}));
    const auto volumes = CallsNamed("SetSoundHandleVolume");
    // Three volume calls for three loads: the failed slot gets one too, which is why slot 2's call
    // is at index 2.
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_EQ(volumes[0].args, (std::vector<double>{5, double(a)}));
    EXPECT_EQ(volumes[2].args, (std::vector<double>{5, double(c)}));

    fake_kit::ClearCalls();
    PlaySlot(2);
    PlaySlot(1);
    const auto plays = CallsNamed("PlaySoundHandle");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].args, (std::vector<double>{double(c), 1, 1, 0}));
    EXPECT_EQ(plays[1].args[0], -1);  // the kit plays nothing for -1
}

TEST_F(SoundTest, AnOccupiedSlotIsNotLoadedOver) {
    LoadSoundSlot(0, "Sound/a.mp3");
    const int a = sound_slots.slots[0];
    LoadSoundSlot(0, "Sound/b.mp3");
    EXPECT_EQ(sound_slots.slots[0], a);
    // The unchanged handle alone would not show a second sound loaded and then dropped; the live
    // count does.
    EXPECT_EQ(fake_kit::LiveSoundCount(), 1);
    // A failed slot is free again for a later load.
    fake_kit::FailPath("Sound/x.mp3");
    LoadSoundSlot(3, "Sound/x.mp3");
    // Slot 3 holds -1 here, so the occupied check has to treat -1 as free.
    LoadSoundSlot(3, "Sound/c.mp3");
    EXPECT_EQ(sound_slots.slots[3], fake_kit::SoundHandleFor("Sound/c.mp3"));
}

TEST_F(SoundTest, SlotsOutsideTheTableAreIgnored) {
    LoadSoundSlot(-1, "Sound/a.mp3");
    // kSoundSlotCount is the first index past the end. The empty log shows that the range is
    // checked before any kit call.
    LoadSoundSlot(kSoundSlotCount, "Sound/a.mp3");
    PlaySlot(kSoundSlotCount);
    EXPECT_TRUE(fake_kit::Calls().empty());
}

TEST_F(SoundTest, ReleaseFreesEverySlotThenStopsTheMusic) {
    fake_kit::FailPath("Sound/b.mp3");
    LoadSoundSlot(0, "Sound/a.mp3");
    LoadSoundSlot(1, "Sound/b.mp3");
    LoadSoundSlot(15, "Sound/c.mp3");
    // A fade caught midway, so the zero volume and steady mode checked at the end must come from
    // ReleaseAudio.
    music_fade = MusicFade{17.5f, MusicFadeOut};
    // Kept now because ReleaseAudio overwrites the slot.
    const int a = sound_slots.slots[0];
    fake_kit::ClearCalls();

    ReleaseAudio();

    const auto& calls = fake_kit::Calls();
    // One delete per slot, loaded or not, then the stop and the volume call.
    ASSERT_EQ(calls.size(), size_t(kSoundSlotCount + 2));
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        EXPECT_EQ(calls[slot].op, "DeleteSoundHandle");
        EXPECT_EQ(calls[slot].args[1], 0);
    }
    EXPECT_EQ(calls[0].args[0], a);
    EXPECT_EQ(calls[1].args[0], -1);
    EXPECT_EQ(calls[kSoundSlotCount].op, "StopMusicPlayback");
    EXPECT_EQ(calls[kSoundSlotCount + 1].op, "SetMusicVolume");
    EXPECT_EQ(calls[kSoundSlotCount + 1].args[0], 0);

    for (int slot = 0; slot < kSoundSlotCount; ++slot)
        EXPECT_TRUE(sound_slots.slots[slot] == 0 || sound_slots.slots[slot] == -1) << slot;
    EXPECT_EQ(fake_kit::LiveSoundCount(), 0);
    EXPECT_EQ(music_fade.volume, 0.0f);
    EXPECT_EQ(music_fade.mode, MusicSteady);
}

TEST_F(SoundTest, SceneMusicStartsLoopingAtTheCurrentVolume) {
    // A half value shows that the kit gets the volume truncated: 7.5 is sent as 7.
    music_fade.volume = 7.5f;
    StartSceneMusic("Sound/tw038.mp3");
    const auto& calls = fake_kit::Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "PlayMusicFile");
    EXPECT_EQ(calls[0].text, "Sound/tw038.mp3");
    EXPECT_EQ(calls[0].args, std::vector<double>{3});
    EXPECT_EQ(calls[1].op, "SetMusicVolume");
    EXPECT_EQ(calls[1].args, std::vector<double>{7});
}

// The volume set in frame n of a fade, or -1 when none was set.
int VolumeSetThisFrame() {
    // Clearing first limits the log to this one update; earlier entries are lost to the caller.
    fake_kit::ClearCalls();
    UpdateMusicFade();
    const auto sets = CallsNamed("SetMusicVolume");
    if (sets.empty()) return -1;
    EXPECT_EQ(sets.size(), 1u);
    return static_cast<int>(sets[0].args[0]);
}

TEST_F(SoundTest, FadeInRisesHalfAStepAFrameToThirty) {
    music_fade.mode = MusicFadeIn;
    // Frame 1 reaches 0.5 and sends 0, frame 2 reaches 1.0 and sends 1, frame 60 reaches 30.0.
    // Landing exactly on 30 does not end the fade; the next step does.
    for (int frame = 1; frame <= 60; ++frame) {
        EXPECT_EQ(VolumeSetThisFrame(), frame / 2) << frame;
        EXPECT_EQ(music_fade.mode, MusicFadeIn) << frame;
    }
    EXPECT_EQ(VolumeSetThisFrame(), 30);  // the 61st: cut back to 30.0 and steady
    EXPECT_EQ(music_fade.volume, 30.0f);
    EXPECT_EQ(music_fade.mode, MusicSteady);
    EXPECT_EQ(VolumeSetThisFrame(), -1);
}

TEST_F(SoundTest, FadeOutFromFifteenTakesThirtyFramesAndEndsOneLater) {
    music_fade = MusicFade{15.0f, MusicFadeOut};
    const int expected[] = {14, 14, 13, 13, 12};  // 14.5, 14.0, 13.5, ... truncated
    for (int v : expected) EXPECT_EQ(VolumeSetThisFrame(), v);
    // Frame 5 left 12.5, and 25 more half steps bring it to exactly 0.0 with the fade still
    // running.
    for (int frame = 6; frame <= 30; ++frame) VolumeSetThisFrame();
    EXPECT_EQ(music_fade.volume, 0.0f);
    EXPECT_EQ(music_fade.mode, MusicFadeOut);
    EXPECT_EQ(VolumeSetThisFrame(), 0);
    EXPECT_EQ(music_fade.volume, 0.0f);
    EXPECT_EQ(music_fade.mode, MusicSteady);
    EXPECT_EQ(VolumeSetThisFrame(), -1);
}

TEST_F(SoundTest, AFadeOutDuringAFadeInGoesOnFromTheVolumeReached) {
    music_fade.mode = MusicFadeIn;
    for (int frame = 0; frame < 9; ++frame) UpdateMusicFade();  // 4.5
    // Only the mode changes, so the next step goes from 4.5 to 4.0 instead of starting from full
    // volume.
    music_fade.mode = MusicFadeOut;
    EXPECT_EQ(VolumeSetThisFrame(), 4);
    EXPECT_EQ(music_fade.volume, 4.0f);
}

}  // namespace
