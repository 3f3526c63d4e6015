// Sound-effect slots and the music volume fade; every scene fills the slots in init and
// empties them (and stops the music) in finish.
#pragma once

#include <cstdint>

constexpr int kSoundSlotCount = 50;
constexpr int kEffectVolume = 5;        // of 255
constexpr float kMusicVolumeMax = 30.0f;  // of 255
constexpr float kMusicFadeStep = 0.5f;  // per frame

struct SoundSlots {
    std::int32_t slots[kSoundSlotCount];  // 0 or -1: free
};

enum MusicFadeMode : std::int32_t { MusicSteady = 0, MusicFadeIn = 1, MusicFadeOut = 2 };

struct MusicFade {
    float volume;  // 0.0 .. 30.0 on the kit's 0..255 scale
    std::int32_t mode;
};

extern SoundSlots sound_slots;
extern MusicFade music_fade;

// Loads an effect into slot `slot` (each effect of a scene has its fixed slot).
void LoadSoundSlot(int slot, const char* path);
// Plays the slot's effect in the middle, or at `pan` (-100 left edge .. 100 right edge).
void PlaySlot(int slot);
void PlaySlotAt(int slot, int pan);
// Starts the scene's track looping, silent; the fade-in is requested by the scene's init.
void StartSceneMusic(const char* path);
void ReleaseAudio();
void UpdateMusicFade();
