// The loudness table of the effects and the levelling of every file against it.
#include "tools/assetgen/mix.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "shell/sound.h"
#include "tools/assetgen/sound_math.h"

namespace assetgen {

namespace {

constexpr double kVolumeScale = 255.0;  // the kit's full volume
constexpr double kAim = 0.25;           // LU: the levelling stops this close to the mark
constexpr double kPeakSpare = 0.5;      // dB the peak shaper aims under the ceiling
constexpr int kMaxPasses = 10;          // encode-and-measure rounds before giving up
constexpr int kSettleRounds = 8;        // gain steps on the samples between two encodings
constexpr double kSettled = 0.05;       // LU: close enough on the samples

double Reading(const Loudness& l, Measure m) {
    return m == Measure::MomentaryMax ? l.momentary_max : l.integrated;
}

double DbToLinear(double db) { return Pow(10.0, db / 20.0); }

double SamplePeakDb(const Samples& s) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m > 0.0f ? 20.0 * Log10(static_cast<double>(m)) : -HUGE_VAL;
}

}  // namespace

const std::vector<EffectLevel>& EffectLevels() {
    using enum Role;
    // LU against the music in play; frequent -10..-4, events -3..+2, alarms +3..+6.
    static const std::vector<EffectLevel> kLevels = {
        {"Siren1.mp3",         Alarm,     4.0, "a boss is coming: the loudest call of the game"},
        {"button02a.mp3",      Frequent, -6.0, "weapon switches come in quick runs: a click, no more"},
        {"coin04.mp3",         Event,    -2.0, "a coin: a small reward, often a shower of them"},
        {"launch01.mp3",       Event,     2.0, "a bomb set off: rare, big, and it clears the screen"},
        {"damage1.mp3",        Frequent, -7.0, "a shot striking home: many a second, yet it must not be lost"},
        {"damage3.mp3",        Frequent, -5.0, "an enemy destroyed: the reward of a kill, several a second"},
        {"damage6.mp3",        Alarm,     3.0, "the ship is hit: heard over everything, life is draining"},
        {"shoot01.mp3",        Frequent, -10.0, "the player's own volley while Z is held: a texture"},
        {"powerup10.mp3",      Event,     0.0, "a power item or a weapon level gained: a reward"},
        {"powerup04.mp3",      Event,    -1.0, "life, energy or a bomb picked up: noticed, not loud"},
        {"damage7.mp3",        Frequent, -8.0, "a dash: the player's own move, felt more than heard"},
        {"explosion01.mp3",    Event,    -3.0, "each hit on a beaten boss and its end: repeats fast"},
        {"explosion02.mp3",    Event,     2.0, "the ship destroyed: the run ends here"},
        {"laser02.mp3",        Frequent, -9.0, "enemies fire all the time: many at once stay under"},
        {"Crrect_answer3.mp3", Event,     1.0, "the level rises: a milestone every 750 frames"},
        {"powerdown03.mp3",    Event,     0.0, "a weapon lost a level: the loss must be noticed"},
    };
    return kLevels;
}

const EffectLevel* FindEffectLevel(const std::string& name) {
    for (const EffectLevel& e : EffectLevels())
        if (name == e.name) return &e;
    return nullptr;
}

double EffectsUnderMusic() {
    // Amplitude sqrt(v / 255) is 10 log10(v / 255) dB.
    return 10.0 * Log10(kMusicVolumeMax / kVolumeScale) -
           10.0 * Log10(kEffectVolume / kVolumeScale);
}

double EffectFileTarget(const EffectLevel& level) {
    return kMusicIntegrated + level.against_music + EffectsUnderMusic();
}

double AgainstMusic(double effect_momentary_max) {
    return effect_momentary_max - EffectsUnderMusic() - kMusicIntegrated;
}

bool LevelAndEncode(const Sound& sound, Measure measure, double target, int kbps, double* drift,
                    LevelledSound* out) {
    Loudness raw;
    if (!MeasureLoudness(sound.pcm, &raw, false)) return false;
    if (!std::isfinite(Reading(raw, measure))) {
        std::fprintf(stderr, "assetgen: %s is silent, it cannot be levelled\n", sound.name.c_str());
        return false;
    }
    // The samples at a gain, their loudest peaks rounded off under `ceiling_db` (dBFS) if set.
    auto render = [&](double gain_db, double ceiling_db) {
        Samples x = sound.pcm;
        float gain = static_cast<float>(DbToLinear(gain_db));
        for (float& v : x) v *= gain;
        if (std::isfinite(ceiling_db)) ShapePeaks(x, static_cast<float>(DbToLinear(ceiling_db)));
        return x;
    };
    double gain_db = target - *drift - Reading(raw, measure);
    double shape_db = HUGE_VAL;  // no shaping at first
    Loudness l;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        Samples x = render(gain_db, shape_db);
        // Unshaped, the samples read as the raw sound plus the gain; shaped, they are measured.
        double before = Reading(raw, measure) + gain_db;
        if (std::isfinite(shape_db)) {
            Loudness shaped;
            if (!MeasureLoudness(x, &shaped, false)) return false;
            before = Reading(shaped, measure);
        }
        out->mp3 = EncodeMp3(x, kbps);
        if (out->mp3.empty()) {
            std::fprintf(stderr, "assetgen: cannot encode %s\n", sound.name.c_str());
            return false;
        }
        out->decoded = FromShorts(DecodeMp3(out->mp3));
        if (!MeasureLoudness(out->decoded, &l)) return false;
        *drift = Reading(l, measure) - before;
        double miss = target - Reading(l, measure);
        double over = l.true_peak - kTruePeakCeiling;
        if (std::fabs(miss) <= kAim && over <= 0.0) {
            out->name = sound.name;
            out->loudness = l;
            out->target = target;
            out->measure = measure;
            return true;
        }
        // Scaling alone would lift the peaks with the loudness: round the loudest ones off,
        // lower by what the file went over.
        if (over > 0.0) shape_db = std::min(shape_db, SamplePeakDb(render(gain_db, HUGE_VAL))) - over - kPeakSpare;
        // Settle the gain on the samples themselves, where a round costs no encoding: shaping
        // takes loudness away, so the gain that reaches the mark climbs.
        for (int round = 0; round < kSettleRounds; ++round) {
            Loudness settled;
            if (!MeasureLoudness(render(gain_db, shape_db), &settled, false)) return false;
            double left = target - *drift - Reading(settled, measure);
            if (std::fabs(left) < kSettled) break;
            gain_db += left;
        }
    }
    std::fprintf(stderr,
                 "assetgen: cannot level %s to %.1f LUFS under %.1f dBTP: it reads %.2f LUFS at "
                 "%.2f dBTP after %d rounds\n",
                 sound.name.c_str(), target, kTruePeakCeiling, Reading(l, measure), l.true_peak,
                 kMaxPasses);
    return false;
}

}  // namespace assetgen
