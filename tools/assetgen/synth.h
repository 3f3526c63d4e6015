// Our synthesiser's building blocks: band-limited oscillators, envelopes, deterministic noise,
// state-variable filters and a feedback echo. Each voice owns its own state; nothing global.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/assetgen/sound_math.h"

namespace assetgen {

constexpr int kSampleRate = 44100;  // samples a second, mono
using Samples = std::vector<float>;

constexpr double kTwoPi = 6.283185307179586;

inline double NoteHz(double midi) { return 440.0 * Pow(2.0, (midi - 69.0) / 12.0); }
inline int SecondsToSamples(double s) { return static_cast<int>(s * kSampleRate); }

// Runs f(t seconds, sample index) for `seconds` and returns the samples.
template <class F>
Samples Render(double seconds, F f) {
    Samples s(static_cast<std::size_t>(SecondsToSamples(seconds)));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<double>(i) / kSampleRate, i);
    return s;
}

// White noise from a fixed seed: the same sequence on every run.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xffffff) / 8388607.5f - 1.0f;
    }
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse25 };

// One oscillator with its own phase (cycles, 0..1); square and saw are band-limited (PolyBLEP).
struct Osc {
    double phase = 0.0;
    float Next(Wave w, double hz);
};

// Attack, decay to sustain, release after `hold` seconds; all times in seconds.
float Adsr(double t, double attack, double decay, float sustain, double hold, double release);
// Exponential decay with the given time constant, after a short attack.
float Pluck(double t, double attack, double tau);

// Chamberlin state-variable filter; cutoff in Hz, resonance 0.5 (smooth) .. 0.05 (ringing).
struct Svf {
    float low = 0, band = 0;
    float Low(float in, double cutoff, float damping) {
        Step(in, cutoff, damping);
        return low;
    }
    float High(float in, double cutoff, float damping) {
        float high = Step(in, cutoff, damping);
        return high;
    }
    float Band(float in, double cutoff, float damping) {
        Step(in, cutoff, damping);
        return band;
    }

private:
    float Step(float in, double cutoff, float damping);
};

// Adds `source` into `dest` from `at`, wrapping around the end when `wrap` is set (for loops).
void MixInto(Samples& dest, const Samples& source, int at, float gain, bool wrap);
// Feedback echo over the whole buffer, wrapping around so a loop's echoes continue at its head.
void Echo(Samples& s, double delay_seconds, float feedback, float wet, bool wrap);
// Scales so the largest magnitude is `peak` (linear); silence stays silence.
void Normalize(Samples& s, float peak);
// A soft limiter that keeps everything inside -1..1 without a hard edge.
void SoftClip(Samples& s);
// Rounds off every sample above 60 % of `ceiling` so that none passes it; the quieter ones
// pass untouched. For sounds whose peaks stand far above their body.
void ShapePeaks(Samples& s, float ceiling);
// Short linear fades at both ends.
void FadeEnds(Samples& s, int in_samples, int out_samples);

}  // namespace assetgen
