// The sound table (effects as Mix_Chunks, each with its few overlapping plays) and the one
// music track, streamed. Emptied by DeleteAllSounds / DeleteAllMusic and at shutdown.
#include <cmath>
#include <string>

#include "platform/core/sound_pan.h"
#include "platform/files/asset_file.h"
#include "platform/kit.h"
#include "platform/sdl/kit_asset_rw.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr int kMixFrequency = 44100;  // Hz
constexpr int kMixChunkSize = 1024;   // sample frames per mixing pass
constexpr int kPlayLoop = 3;          // play type: loop until stopped

// 0..255 as loudness, 10 x log10(v / 255) dB, on SDL_mixer's 0..128 amplitude scale.
int MixVolume(int volume) {
    if (volume <= 0) return 0;
    if (volume >= 255) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(MIX_MAX_VOLUME * std::sqrt(volume / 255.0)));
}

SoundEntry* Lookup(int handle) {
    if (handle < 1 || handle > kMaxSounds) return nullptr;
    SoundEntry& entry = Kit().sounds[handle - 1];
    return entry.chunk ? &entry : nullptr;
}

// The mix's sample format and channel count, as opened.
struct MixSpec {
    Uint16 format;
    int channels;
};
MixSpec mix_spec;

float Clamped(float v, float low, float high) { return v < low ? low : v > high ? high : v; }

// `to` gets `from`'s interleaved left and right samples scaled by the gains.
void PlaceSamples(const Mix_Chunk& from, Mix_Chunk& to, kit_core::PanGains g) {
    if (mix_spec.format == AUDIO_S16SYS) {
        const Sint16* in = reinterpret_cast<const Sint16*>(from.abuf);
        Sint16* out = reinterpret_cast<Sint16*>(to.abuf);
        const Uint32 frames = from.alen / (2 * sizeof(Sint16));
        for (Uint32 i = 0; i < frames; ++i) {
            out[2 * i] = static_cast<Sint16>(std::lround(Clamped(in[2 * i] * g.left, -32768.0f, 32767.0f)));
            out[2 * i + 1] = static_cast<Sint16>(std::lround(Clamped(in[2 * i + 1] * g.right, -32768.0f, 32767.0f)));
        }
    } else {  // AUDIO_F32SYS, the only other format PanPossible lets through
        const float* in = reinterpret_cast<const float*>(from.abuf);
        float* out = reinterpret_cast<float*>(to.abuf);
        const Uint32 frames = from.alen / (2 * sizeof(float));
        for (Uint32 i = 0; i < frames; ++i) {
            out[2 * i] = in[2 * i] * g.left;
            out[2 * i + 1] = in[2 * i + 1] * g.right;
        }
    }
    to.volume = from.volume;
}

bool PanPossible() {
    return mix_spec.channels == 2 && (mix_spec.format == AUDIO_S16SYS || mix_spec.format == AUDIO_F32SYS);
}

// The copies the entry's placed plays use, each as long as its samples; none when the mix
// cannot be placed or memory runs out (then every play sits in the middle).
void MakePlacedCopies(SoundEntry& entry) {
    for (int i = 0; i < entry.buffers && PanPossible(); ++i) {
        Uint8* samples = static_cast<Uint8*>(SDL_malloc(entry.chunk->alen));
        Mix_Chunk* copy = samples ? Mix_QuickLoad_RAW(samples, entry.chunk->alen) : nullptr;
        if (!copy) {
            SDL_free(samples);
            return;
        }
        entry.placed[i] = copy;
    }
}

void FreePlacedCopies(SoundEntry& entry) {
    for (Mix_Chunk*& copy : entry.placed) {
        if (!copy) continue;
        Uint8* samples = copy->abuf;
        Mix_FreeChunk(copy);  // halts a channel still playing it; its samples are ours
        SDL_free(samples);
        copy = nullptr;
    }
}

// Which of the entry's chunks channels[i] plays.
Mix_Chunk* PlayedChunk(const SoundEntry& entry, int i) {
    return entry.copy_of[i] >= 0 ? entry.placed[entry.copy_of[i]] : entry.chunk;
}

// A copy no live play of the entry uses, or -1.
int FreeCopy(const SoundEntry& entry, int playing) {
    for (int c = 0; c < entry.buffers; ++c) {
        if (!entry.placed[c]) return -1;
        bool used = false;
        for (int i = 0; i < playing; ++i) used = used || entry.copy_of[i] == c;
        if (!used) return c;
    }
    return -1;
}

void FreeSound(SoundEntry& entry) {
    // Mix_FreeChunk halts every channel still playing it.
    FreePlacedCopies(entry);
    Mix_FreeChunk(entry.chunk);
    entry = SoundEntry{};
}

void FreeMusic() {
    KitState& k = Kit();
    if (k.music) {
        Mix_HaltMusic();
        Mix_FreeMusic(k.music);
        k.music = nullptr;
    }
    k.music_path.clear();
}

// Drops the channels that have finished (or were taken over) from the entry's list.
void ForgetFinishedPlays(SoundEntry& entry) {
    int kept = 0;
    for (int i = 0; i < entry.buffers; ++i) {
        const int ch = entry.channels[i];
        if (ch >= 0 && Mix_Playing(ch) && Mix_GetChunk(ch) == PlayedChunk(entry, i)) {
            entry.copy_of[kept] = entry.copy_of[i];
            entry.channels[kept++] = ch;
        }
    }
    for (int i = kept; i < kMaxPlaysPerSound; ++i) {
        entry.channels[i] = -1;
        entry.copy_of[i] = -1;
    }
}

// The one line said when the game has no sound.
void SaySilent(const char* what, const char* error) {
    Say(std::string("no sound: ") + what + " (" + error + "); the game plays on silently");
}

// Without a device nothing plays, but a sound file that cannot be had is still named now, not
// first on a machine with sound.
void CheckSoundFile(const char* path) {
    if (path) CloseAssetFile(OpenAssetFile(path));
}

}  // namespace

bool OpenSound() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SaySilent("SDL's audio did not start", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kMixFrequency, MIX_DEFAULT_FORMAT, 2, kMixChunkSize) != 0) {
        SaySilent("no audio device opened", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kMixChannels);
    int frequency = 0;
    if (Mix_QuerySpec(&frequency, &mix_spec.format, &mix_spec.channels) == 0) mix_spec = MixSpec{};
    if (!PanPossible())
        Say("the sound device is not 16-bit or float stereo; every effect plays in the middle");
    Mix_VolumeMusic(MixVolume(Kit().music_volume) * Kit().desktop.settings.music_percent / 100);
    return true;
}

void ShutdownSound() {
    KitState& k = Kit();
    if (!k.audio_open) return;
    Mix_HaltChannel(-1);
    for (SoundEntry& entry : k.sounds)
        if (entry.chunk) FreeSound(entry);
    FreeMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    k.audio_open = false;
}

}  // namespace sdl_kit

using namespace sdl_kit;

int LoadSoundFile(const char* path, int buffers, int) {
    KitState& k = Kit();
    if (!k.initialised) return -1;
    if (!k.audio_open) {
        CheckSoundFile(path);
        return -1;
    }
    int handle = -1;
    for (int i = 0; i < kMaxSounds && handle < 0; ++i)
        if (!k.sounds[i].chunk) handle = i + 1;
    if (handle < 0 || !path) return -1;
    bool owned = false;
    Mix_Chunk* samples = DecodedSound(path, owned);
    if (!samples) return -1;
    // Each handle has its own chunk (its own volume, its own plays); a kept sound's handles
    // share its samples, which the chunk does not own.
    Mix_Chunk* chunk = owned ? samples : Mix_QuickLoad_RAW(samples->abuf, samples->alen);
    if (!chunk) return -1;
    SoundEntry& entry = k.sounds[handle - 1];
    entry.chunk = chunk;
    entry.buffers = buffers < 1 ? 1 : buffers > kMaxPlaysPerSound ? kMaxPlaysPerSound : buffers;
    for (int& ch : entry.channels) ch = -1;
    for (int& c : entry.copy_of) c = -1;
    MakePlacedCopies(entry);
    return handle;
}

int SetSoundHandleVolume(int volume, int handle) {
    SoundEntry* entry = Lookup(handle);
    if (!entry) return -1;
    Mix_VolumeChunk(entry->chunk, MixVolume(volume));
    return 0;
}

int PlaySoundHandle(int handle, int play_type, int, int pan) {
    KitState& k = Kit();
    SoundEntry* entry = Lookup(handle);
    if (!entry) return -1;
    if (k.unseen) return 0;
    k.played.push_back(handle);
    ForgetFinishedPlays(*entry);
    int playing = 0;
    while (playing < entry->buffers && entry->channels[playing] >= 0) ++playing;
    if (playing == entry->buffers) {
        // Every buffer is busy: the oldest play gives way to the new one.
        Mix_HaltChannel(entry->channels[0]);
        for (int i = 1; i < playing; ++i) {
            entry->channels[i - 1] = entry->channels[i];
            entry->copy_of[i - 1] = entry->copy_of[i];
        }
        --playing;
        entry->channels[playing] = -1;
        entry->copy_of[playing] = -1;
    }
    // Off the middle, and wanted so, the play takes a free copy scaled for its place.
    const int copy = pan != 0 && k.desktop.settings.stereo ? FreeCopy(*entry, playing) : -1;
    if (copy >= 0) PlaceSamples(*entry->chunk, *entry->placed[copy], kit_core::GainsForPan(pan));
    const int channel = Mix_PlayChannel(-1, copy >= 0 ? entry->placed[copy] : entry->chunk,
                                        play_type == kPlayLoop ? -1 : 0);
    if (channel < 0) return -1;
    entry->channels[playing] = channel;
    entry->copy_of[playing] = copy;
    return 0;
}

int DeleteSoundHandle(int handle, int) {
    SoundEntry* entry = Lookup(handle);
    if (!entry) return -1;
    FreeSound(*entry);
    return 0;
}

int DeleteAllSounds(int) {
    for (SoundEntry& entry : Kit().sounds)
        if (entry.chunk) FreeSound(entry);
    return 0;
}

int PlayMusicFile(const char* path, int play_type) {
    KitState& k = Kit();
    if (!k.initialised) return -1;
    if (!k.audio_open) {
        CheckSoundFile(path);
        return -1;
    }
    FreeMusic();
    std::string source;
    SDL_RWops* rw = OpenKeptTrack(path, source);
    if (!rw) return -1;
    // The track streams from its kept bytes or its file, which the music owns and closes.
    Mix_Music* music = Mix_LoadMUS_RW(rw, 1);
    if (!music) {
        ReportUndecodableAsset(path, source.c_str(), "music", Mix_GetError());
        return -1;
    }
    if (Mix_PlayMusic(music, play_type == kPlayLoop ? -1 : 0) != 0) {
        Mix_FreeMusic(music);
        return -1;
    }
    k.music = music;
    k.music_path = path;
    return 0;
}

int SetMusicVolume(int volume) {
    KitState& k = Kit();
    k.music_volume = volume < 0 ? 0 : volume > 255 ? 255 : volume;
    if (k.audio_open) Mix_VolumeMusic(MixVolume(k.music_volume) * k.desktop.settings.music_percent / 100);
    return 0;
}

int StopMusicPlayback() {
    FreeMusic();
    return 0;
}

int DeleteAllMusic() {
    FreeMusic();
    return 0;
}
