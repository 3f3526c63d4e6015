// Loudness of a sound as an EBU R128 meter reads it (libebur128): the loudest 400 ms window,
// the gated integrated loudness and the true peak, in LUFS and dBTP.
#pragma once

#include <vector>

#include "tools/assetgen/synth.h"

namespace assetgen {

struct Loudness {
    double momentary_max = 0;  // LUFS: loudest 400 ms window, the sound followed by silence
    double integrated = 0;     // LUFS: gated over the whole sound
    double true_peak = 0;      // dBTP: peak between the samples too (4x oversampled)
};

// Mono samples at kSampleRate, -1..1 (more is measured, not clipped), as heard from both
// speakers. Silence reads -inf.
// False, with a line on stderr, only when the meter cannot be set up.
// Without `true_peak` the peak reads 0 and the meter runs about twice as fast.
bool MeasureLoudness(const Samples& pcm, Loudness* out, bool true_peak = true);
// The same for a sound placed between the speakers: its left and right channels (the shorter
// sets the length), the true peak the higher of the two.
bool MeasureStereoLoudness(const Samples& left, const Samples& right, Loudness* out);

// 16-bit samples as decoded from a file, scaled to -1..1.
Samples FromShorts(const std::vector<short>& pcm);

}  // namespace assetgen
