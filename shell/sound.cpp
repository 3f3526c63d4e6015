// Owns sound_slots and music_fade: zero at program start, emptied by ReleaseAudio as every scene ends.
#include "shell/sound.h"

#include "platform/kit.h"

SoundSlots sound_slots;
MusicFade music_fade;

constexpr int kSoundBuffers = 3;      // plays of one effect may overlap three deep
constexpr int kPlayBackground = 1;    // returns at once
constexpr int kPlayLoop = 3;          // background, looping

static bool SlotFree(int slot) { return sound_slots.slots[slot] == 0 || sound_slots.slots[slot] == -1; }

// Every effect has its own slot, so a file that fails to load silences only that slot instead
// of shifting every later effect of the scene one slot down.
void LoadSoundSlot(int slot, const char* path) {
    if (slot < 0 || slot >= kSoundSlotCount || !SlotFree(slot)) return;
    sound_slots.slots[slot] = LoadSoundFile(path, kSoundBuffers, -1);
    SetSoundHandleVolume(kEffectVolume, sound_slots.slots[slot]);
}

void PlaySlot(int slot) { PlaySlotAt(slot, 0); }

void PlaySlotAt(int slot, int pan) {
    if (slot < 0 || slot >= kSoundSlotCount) return;
    PlaySoundHandle(sound_slots.slots[slot], kPlayBackground, 1, pan);
}

void StartSceneMusic(const char* path) {
    PlayMusicFile(path, kPlayLoop);
    SetMusicVolume(static_cast<int>(music_fade.volume));
}

void ReleaseAudio() {
    // DeleteSoundHandle answers 0 for a released handle and -1 for none: either leaves the slot free.
    for (int slot = 0; slot < kSoundSlotCount; ++slot)
        sound_slots.slots[slot] = DeleteSoundHandle(sound_slots.slots[slot], 0);
    StopMusicPlayback();
    music_fade.volume = 0.0f;
    music_fade.mode = MusicSteady;
    SetMusicVolume(0);
}

void UpdateMusicFade() {
    switch (music_fade.mode) {
        case MusicFadeOut:
            music_fade.volume -= kMusicFadeStep;
            if (0.0f > music_fade.volume) {
                music_fade.volume = 0.0f;
                music_fade.mode = MusicSteady;
            }
            SetMusicVolume(static_cast<int>(music_fade.volume));
            break;
        case MusicFadeIn:
            music_fade.volume += kMusicFadeStep;
            if (music_fade.volume > kMusicVolumeMax) {
                music_fade.volume = kMusicVolumeMax;
                music_fade.mode = MusicSteady;
            }
            SetMusicVolume(static_cast<int>(music_fade.volume));
            break;
        default:
            break;
    }
}
