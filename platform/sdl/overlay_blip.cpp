// The overlay's own sound: a short tone made here, the first time it is needed, in the mixer's
// format, and played through the effects volume.
#include <cmath>

#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr int kBlipRate = 22050;        // samples a second, before the mixer's conversion
constexpr int kBlipMilliseconds = 70;
constexpr double kBlipHertz = 880.0;
constexpr double kBlipLevel = 9000.0;   // of 32767: an ordinary effect's loudness
constexpr double kPi = 3.14159265358979323846;

// The tone as the mixer plays it; nullptr when the mixer's format cannot be had.
Mix_Chunk* MakeBlip() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, kBlipRate, format, static_cast<Uint8>(channels), rate) < 0)
        return nullptr;
    const int samples = kBlipRate * kBlipMilliseconds / 1000;
    cvt.len = samples * 2;
    cvt.buf = static_cast<Uint8*>(SDL_calloc(static_cast<std::size_t>(cvt.len) * cvt.len_mult, 1));
    if (!cvt.buf) return nullptr;
    auto* pcm = reinterpret_cast<Sint16*>(cvt.buf);
    for (int i = 0; i < samples; ++i) {
        const double fade = 1.0 - static_cast<double>(i) / samples;  // no click at the end
        pcm[i] = static_cast<Sint16>(kBlipLevel * fade * std::sin(2.0 * kPi * kBlipHertz * i / kBlipRate));
    }
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len));
    if (!chunk) SDL_free(cvt.buf);
    return chunk;
}

}  // namespace

void PlayBlip() {
    KitState& k = Kit();
    ++k.overlay.blips_played;
    if (!k.audio_open) return;
    if (!k.blip) k.blip = MakeBlip();
    if (k.blip) Mix_PlayChannel(-1, k.blip, 0);
}

void FreeBlip() {
    KitState& k = Kit();
    if (!k.blip) return;
    Mix_HaltChannel(-1);  // no channel may still play the samples
    Uint8* samples = k.blip->abuf;
    Mix_FreeChunk(k.blip);  // a quick-loaded chunk does not own its samples
    SDL_free(samples);
    k.blip = nullptr;
}

}  // namespace sdl_kit
