// Our synthesiser's building blocks; every state lives in the caller's voice records.
#include "tools/assetgen/synth.h"

#include <algorithm>

namespace assetgen {

namespace {

// PolyBLEP: smooths the jump of a naive waveform over one sample on each side.
double Blep(double t, double dt) {
    // The correction runs from -1 at the jump to 0 one step later, and below from 0 up to 1 just
    // before it, so a saw passes through 0 at its wrap.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float Osc::Next(Wave w, double hz) {
    // The 0.45 cap keeps the two Blep zones from overlapping and lets one subtraction wrap the
    // phase.
    double dt = std::min(hz / kSampleRate, 0.45);
    double t = phase;
    double v = 0.0;
    switch (w) {
        case Wave::Sine:
            v = Sin(kTwoPi * t);
            break;
        case Wave::Triangle:
            v = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
            break;
        case Wave::Saw:
            v = 2.0 * t - 1.0 - Blep(t, dt);
            break;
        case Wave::Square:
        case Wave::Pulse25: {
            double duty = w == Wave::Square ? 0.5 : 0.25;
            v = (t < duty ? 1.0 : -1.0) + Blep(t, dt);
            // Phase measured from the falling edge, so the same Blep, subtracted, smooths that
            // jump too.
            double t2 = t - duty;
            if (t2 < 0.0) t2 += 1.0;
            v -= Blep(t2, dt);
            // High for a quarter of the cycle, the pulse averages 0.25 - 0.75 = -0.5; the shifted
            // wave spans about -0.5 to 1.5.
            if (w == Wave::Pulse25) v += 0.5;  // keep it centred
            break;
        }
    }
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    return static_cast<float>(v);
}

float Adsr(double t, double attack, double decay, float sustain, double hold, double release) {
    auto level_at = [&](double u) -> double {
        if (u < attack) return attack > 0 ? u / attack : 1.0;
        u -= attack;
        if (u < decay) return 1.0 - (1.0 - sustain) * (u / decay);
        return sustain;
    };
    if (t < 0.0) return 0.0f;
    if (t < hold) return static_cast<float>(level_at(t));
    double r = t - hold;
    if (r >= release) return 0.0f;
    // Release starts from the level reached at `hold`: with attack 0.1 and hold 0.05 it falls from
    // 0.5, without a click.
    return static_cast<float>(level_at(hold) * (1.0 - r / release));
}

float Pluck(double t, double attack, double tau) {
    if (t < 0.0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(Exp(-(t - attack) / tau));
}

float Svf::Step(float in, double cutoff, float damping) {
    // The cap, about 6785 Hz, holds f below 0.93, since this filter form turns unstable as f
    // grows.
    double f = 2.0 * Sin(3.141592653589793 * std::min(cutoff, kSampleRate / 6.5) / kSampleRate);
    float ff = static_cast<float>(f);
    // Order matters: low takes the previous sample's band, high the new low, and band the new
    // high.
    low += ff * band;
    float high = in - low - 2.0f * damping * band;
    band += ff * high;
    return high;
}

void MixInto(Samples& dest, const Samples& source, int at, float gain, bool wrap) {
    int n = static_cast<int>(dest.size());
    if (n == 0) return;
    for (int i = 0; i < static_cast<int>(source.size()); ++i) {
        int j = at + i;
        if (j >= n) {
            if (!wrap) break;
            // The remainder also covers a source longer than the loop: with n = 100, j = 205 lands
            // on 5.
            j %= n;
        }
        dest[j] += source[i] * gain;
    }
}

void Echo(Samples& s, double delay_seconds, float feedback, float wet, bool wrap) {
    int n = static_cast<int>(s.size());
    int d = SecondsToSamples(delay_seconds);
    // Past this check 0 < d < n, so `from + n` below is a valid index.
    if (d <= 0 || d >= n) return;
    Samples line(s.size(), 0.0f);
    // Two passes round the loop let the echoes of the end reach its head.
    int passes = wrap ? 2 : 1;
    // The first pass finds the tail of `line` still silent; the second rereads the head with it
    // filled. `s` must stay dry until both are done.
    for (int p = 0; p < passes; ++p)
        for (int i = 0; i < n; ++i) {
            int from = i - d;
            float prev = 0.0f;
            if (from >= 0) prev = line[from];
            else if (wrap) prev = line[from + n];
            line[i] = s[i] + prev * feedback;
        }
    for (int i = 0; i < n; ++i) {
        int from = i - d;
        float delayed = from >= 0 ? line[from] : (wrap ? line[from + n] : 0.0f);
        s[i] += delayed * wet;
    }
}

void Normalize(Samples& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    // Silence would divide by zero.
    if (m <= 0.0f) return;
    float k = peak / m;
    for (float& v : s) v *= k;
}

void SoftClip(Samples& s) {
    // Quiet samples bend little, but 1.0 comes out near 0.76.
    for (float& v : s) v = Tanh(v);
}

void ShapePeaks(Samples& s, float ceiling) {
    const float knee = 0.6f * ceiling;
    const float room = ceiling - knee;
    for (float& v : s) {
        float m = std::fabs(v);
        // With ceiling 1 the knee is 0.6 and room 0.4, so a sample of -1 becomes about -0.905.
        if (m <= knee) continue;
        // Slope 1 at the knee, so the bend is smooth; tanh approaches the ceiling, never over.
        v = std::copysign(knee + room * Tanh((m - knee) / room), v);
    }
}

void FadeEnds(Samples& s, int in_samples, int out_samples) {
    int n = static_cast<int>(s.size());
    // The outermost samples become exactly 0; a zero length skips its loop and so the division.
    for (int i = 0; i < in_samples && i < n; ++i) s[i] *= static_cast<float>(i) / in_samples;
    for (int i = 0; i < out_samples && i < n; ++i)
        s[n - 1 - i] *= static_cast<float>(i) / out_samples;
}

}  // namespace assetgen
