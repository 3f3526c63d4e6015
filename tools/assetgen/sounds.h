// The game's sound effects and music tracks, synthesised afresh on every call, and their
// MP3 encoding.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/synth.h"

namespace assetgen {

struct Sound {
    std::string name;  // file name under Sound/, e.g. "coin04.mp3"
    Samples pcm;       // mono at kSampleRate, -1..1
};

// The sixteen effects, each normalised to about -1 dBFS.
std::vector<Sound> MakeEffects();
// The seven looping tracks (title, result and five stages).
std::vector<Sound> MakeMusic();

// MPEG-1 Layer III, mono, 44.1 kHz, constant bit rate; the same samples give the same bytes.
std::vector<unsigned char> EncodeMp3(const Samples& pcm, int kbps);
// The file's samples, the encoder's delay and padding included; empty when nothing decodes.
std::vector<short> DecodeMp3(const std::vector<unsigned char>& bytes);

}  // namespace assetgen
