// The R128 measurements of one sound through libebur128; no meter state outlives a call.
#include "tools/assetgen/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/assetgen/sound_math.h"

namespace assetgen {

namespace {

// The momentary reading is taken every 10 ms, fine enough that where a short sound falls
// against the meter's steps moves its loudest window by well under 0.1 LU. Long tracks are
// read every 100 ms, the gating blocks' own step, which halves the meter's time on them.
constexpr int kMomentaryStep = kSampleRate / 100;      // samples
constexpr int kLongMomentaryStep = kSampleRate / 10;   // samples
constexpr std::size_t kLongSound = kSampleRate * 10;  // samples
// Silence fed after the sound, so the windows that hold its tail are measured too.
constexpr int kMomentaryWindow = kSampleRate * 4 / 10;  // samples

double ToDecibels(double linear) { return linear > 0 ? 20.0 * Log10(linear) : -HUGE_VAL; }

// Measures `frames` frames of `channels` interleaved samples; one channel is a mono sound
// heard from both speakers.
bool MeasureFrames(const Samples& pcm, unsigned channels, Loudness* out, bool true_peak) {
    int mode = true_peak ? EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK : EBUR128_MODE_I;
    ebur128_state* meter = ebur128_init(channels, kSampleRate, mode);
    if (!meter) {
        std::fprintf(stderr, "assetgen: the loudness meter (libebur128) cannot be set up\n");
        return false;
    }
    // The kit plays a mono file on both speakers, which a listener hears 3 dB louder than on
    // one; the meter counts it so, as for any mono programme played in stereo.
    if (channels == 1 && ebur128_set_channel(meter, 0, EBUR128_DUAL_MONO) != EBUR128_SUCCESS) {
        std::fprintf(stderr, "assetgen: the loudness meter (libebur128) has no dual-mono channel\n");
        ebur128_destroy(&meter);
        return false;
    }
    const std::size_t frames = pcm.size() / channels;
    Samples tail(static_cast<std::size_t>(kMomentaryWindow) * channels, 0.0f);
    double loudest = -HUGE_VAL;
    bool ok = true;
    const std::size_t step = frames > kLongSound ? kLongMomentaryStep : kMomentaryStep;
    auto feed = [&](const Samples& s) {
        const std::size_t total = s.size() / channels;
        for (std::size_t at = 0; at < total && ok; at += step) {
            std::size_t n = std::min(step, total - at);
            double m = -HUGE_VAL;
            ok = ebur128_add_frames_float(meter, s.data() + at * channels, n) == EBUR128_SUCCESS &&
                 ebur128_loudness_momentary(meter, &m) == EBUR128_SUCCESS;
            loudest = std::max(loudest, m);
        }
    };
    feed(pcm);
    double integrated = -HUGE_VAL, peak = 0;
    // The integrated loudness belongs to the sound alone; the silence after it completes the
    // momentary windows and flushes the oversampling filter of the true peak.
    ok = ok && ebur128_loudness_global(meter, &integrated) == EBUR128_SUCCESS;
    feed(tail);
    for (unsigned c = 0; c < channels && true_peak && ok; ++c) {
        double channel_peak = 0;
        ok = ebur128_true_peak(meter, c, &channel_peak) == EBUR128_SUCCESS;
        peak = std::max(peak, channel_peak);
    }
    ebur128_destroy(&meter);
    if (!ok) {
        std::fprintf(stderr, "assetgen: the loudness meter (libebur128) failed on a sound\n");
        return false;
    }
    out->momentary_max = loudest;
    out->integrated = integrated;
    out->true_peak = true_peak ? ToDecibels(peak) : 0.0;
    return true;
}

}  // namespace

bool MeasureLoudness(const Samples& pcm, Loudness* out, bool true_peak) {
    return MeasureFrames(pcm, 1, out, true_peak);
}

bool MeasureStereoLoudness(const Samples& left, const Samples& right, Loudness* out) {
    Samples frames(std::min(left.size(), right.size()) * 2);
    for (std::size_t i = 0; i < frames.size() / 2; ++i) {
        frames[2 * i] = left[i];
        frames[2 * i + 1] = right[i];
    }
    return MeasureFrames(frames, 2, out, true);
}

Samples FromShorts(const std::vector<short>& pcm) {
    Samples s(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) s[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return s;
}

}  // namespace assetgen
