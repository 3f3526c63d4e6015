// The seven music tracks: a small step sequencer plays each song's chords, bass, arpeggio,
// melody and drums through our instruments into a loop; rendered afresh on every call.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "tools/assetgen/sounds.h"

namespace assetgen {

namespace {

constexpr float kMusicPeak = 0.891f;  // -1 dBFS, before the mix levels the track
constexpr int kStepsPerBar = 16;      // sixteenth notes in 4/4

using Scale = std::array<int, 7>;
constexpr Scale kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr Scale kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr Scale kHarmonicMinor{0, 2, 3, 5, 7, 8, 11};
constexpr Scale kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr Scale kMixolydian{0, 2, 4, 5, 7, 9, 10};
constexpr Scale kPhrygian{0, 1, 3, 5, 7, 8, 10};

struct Song {
    const char* name;
    double bpm;
    int tonic;  // MIDI note of the key's tonic in the melody's octave
    Scale scale;
    std::vector<int> progression;  // scale degree of each bar's chord, repeated over the song
    int bars;
    const char* form;         // one letter per four bars: phrases with the same letter repeat
    Wave lead;
    double lead_cutoff;       // Hz
    const char* lead_rhythm;  // 32 steps (two bars): x a note starts, - it holds, . rest
    const char* bass;         // 16 steps: r root, f fifth, o octave up, - hold, . rest
    const char* kick;         // 16 steps each: x a hit
    const char* snare;
    const char* hat;
    bool arp;
    float drums;  // level of the drum kit
    std::uint32_t seed;
};

// Each track has its own tempo, key and mood.
const Song kSongs[] = {
    // Title: bright, heroic, mid tempo.
    {"tw038.mp3", 112, 62, kMajor, {0, 4, 5, 3}, 16, "AABA", Wave::Saw, 2600,
     "x--x--x-x---x-x-x--x--x-x-------", "r.r.r.rfr.r.r.ro", "x...x...x...x...",
     "....x.......x...", "..x...x...x...x.", true, 0.8f, 11},
    // Result: calm and warm, slow.
    {"tw036.mp3", 84, 65, kMajor, {0, 2, 3, 4}, 16, "ABAB", Wave::Triangle, 4000,
     "x---x---x-x-x---x-------x---x---", "r-------f---r---", "x.......x.......",
     "........x.......", "x.x.x.x.x.x.x.x.", true, 0.45f, 23},
    // Stage: driving minor rock.
    {"nv_01.mp3", 150, 69, kMinor, {0, 5, 2, 6}, 24, "AABCAB", Wave::Square, 3000,
     "x-x-x-xxx-x-x-x-x-x-x-xxx---x---", "rrr.rrr.rrr.rfro", "x..x..x.x..x..x.",
     "....x.......x...", "x.x.x.x.x.x.x.x.", false, 1.0f, 37},
    // Stage: funky dorian groove.
    {"tw023.mp3", 138, 64, kDorian, {0, 3, 0, 6}, 24, "ABABCB", Wave::Pulse25, 3500,
     "x.x..x.x..x.x-x.x.x..x.x-x-x---.", "r..r..r.f..r.r.o", "x.....x...x.....",
     "....x.......x..x", "xxxxxxxxxxxxxxxx", true, 0.9f, 41},
    // Stage: tense and fast, harmonic minor.
    {"tw028.mp3", 160, 72, kHarmonicMinor, {0, 6, 5, 4}, 24, "AABACA", Wave::Saw, 2800,
     "x-x-x-x-x-x-xxxxx---x-x-x---x-x-", "r.r.r.r.r.r.r.rf", "x...x...x...x...",
     "....x.......x...", "..x...x...x...x.", false, 1.0f, 53},
    // Stage: upbeat mixolydian.
    {"tw045.mp3", 126, 67, kMixolydian, {0, 6, 3, 0}, 20, "AABAB", Wave::Square, 3200,
     "x--x--x---x-x---x--x--x-x-x-----", "r..r..f.r..r..o.", "x.......x.x.....",
     "....x.......x...", "x.xxx.xxx.xxx.xx", true, 0.9f, 67},
    // Stage: frantic phrygian.
    {"tw010.mp3", 172, 71, kPhrygian, {0, 1, 0, 6}, 32, "AABBAACC", Wave::Saw, 2400,
     "xxx-xxx-x-x-xxxxx-x-x-x-xxxx----", "rrrrrrrrrrrrrrro", "x.x.x..xx.x.x..x",
     "....x.......x...", "xxxxxxxxxxxxxxxx", false, 1.0f, 79},
};

// A fixed pseudo-random number 0..1 for a pair of integers.
float Chance(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u) * 0x85ebca6bu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// MIDI note of scale step k (0 the tonic, 7 an octave up) from the given tonic.
int StepNote(const Song& s, int tonic, int k) {
    int octave = k >= 0 ? k / 7 : -((-k + 6) / 7);
    int index = k - octave * 7;
    return tonic + s.scale[index] + 12 * octave;
}

// Length in steps of the note starting at `i` in a rhythm string (up to the next non-hold).
int HeldSteps(const char* rhythm, int i) {
    int len = static_cast<int>(std::strlen(rhythm));
    int n = 1;
    while (i + n < len && rhythm[i + n] == '-') ++n;
    return n;
}

struct Clock {
    double step_seconds;
    int StartSample(long step) const {
        return static_cast<int>(std::lround(static_cast<double>(step) * step_seconds * kSampleRate));
    }
};

// --- instruments: each renders one note into its own buffer ---

Samples Lead(Wave w, double midi, double seconds, double cutoff) {
    double hz = NoteHz(midi);
    Osc a, b;
    Svf f;
    return Render(seconds + 0.12, [&](double t, std::size_t) {
        double vib = t > 0.15 ? 1.0 + 0.004 * Sin(kTwoPi * 5.5 * t) : 1.0;
        float v = 0.6f * a.Next(w, hz * vib) + 0.4f * b.Next(w, hz * vib * 1.004);
        double cut = cutoff * (0.6 + 0.8 * Exp(-t / 0.12));
        return f.Low(v, cut, 0.35f) * Adsr(t, 0.008, 0.12, 0.7f, seconds, 0.1);
    });
}

Samples Bass(double midi, double seconds) {
    double hz = NoteHz(midi);
    Osc a, sub;
    Svf f;
    return Render(seconds + 0.05, [&](double t, std::size_t) {
        float v = 0.6f * a.Next(Wave::Saw, hz) + 0.6f * sub.Next(Wave::Sine, hz);
        double cut = 250.0 + 900.0 * Exp(-t / 0.08);
        return f.Low(v, cut, 0.3f) * Adsr(t, 0.004, 0.1, 0.75f, seconds, 0.04);
    });
}

Samples Pad(double midi, double seconds) {
    double hz = NoteHz(midi);
    Osc a, b, c;
    Svf f;
    return Render(seconds + 0.5, [&](double t, std::size_t) {
        float v = a.Next(Wave::Saw, hz * 0.997) + b.Next(Wave::Saw, hz * 1.003) + 0.5f * c.Next(Wave::Triangle, hz * 2.0);
        return f.Low(v, 1300.0, 0.5f) * Adsr(t, 0.25, 0.3, 0.8f, seconds, 0.45) * 0.35f;
    });
}

Samples Arp(double midi) {
    double hz = NoteHz(midi);
    Osc a;
    return Render(0.3, [&](double t, std::size_t) { return a.Next(Wave::Pulse25, hz) * Pluck(t, 0.002, 0.06); });
}

Samples Kick() {
    Osc a;
    return Render(0.35, [&](double t, std::size_t) {
        double hz = 45.0 + 110.0 * Exp(-t / 0.03);
        return a.Next(Wave::Sine, hz) * Pluck(t, 0.001, 0.12);
    });
}

Samples Snare(std::uint32_t seed) {
    Osc a;
    Noise n(seed);
    Svf f;
    return Render(0.25, [&](double t, std::size_t) {
        float body = a.Next(Wave::Triangle, 190.0 * (1.0 + 0.5 * Exp(-t / 0.01))) * Pluck(t, 0.001, 0.04);
        float rattle = f.Band(n.Next(), 2200, 0.6f) * Pluck(t, 0.001, 0.07);
        return 0.6f * body + 1.2f * rattle;
    });
}

Samples Hat(std::uint32_t seed) {
    Noise n(seed);
    Svf f;
    return Render(0.08, [&](double t, std::size_t) { return f.High(n.Next(), 7000, 0.4f) * Pluck(t, 0.0005, 0.018); });
}

// The melody of one four-bar phrase: two two-bar halves of the rhythm, with scale steps chosen
// from the phrase letter's seed. Strong beats land on chord tones of the bar they fall in.
void PlayPhrase(const Song& s, Samples& lead, const Clock& clock, int first_bar, char letter) {
    std::uint32_t seed = s.seed * 131u + static_cast<std::uint32_t>(letter);
    int lift = letter == 'B' ? 2 : letter == 'C' ? 4 : 0;  // later sections climb higher
    int step = 2 + lift;                                   // scale steps above the tonic
    int count = 0;
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < 32; ++i) {
            if (s.lead_rhythm[i] != 'x') continue;
            int bar = first_bar + half * 2 + i / kStepsPerBar;
            int chord = s.progression[static_cast<std::size_t>(bar) % s.progression.size()];
            float r = Chance(seed, static_cast<std::uint32_t>(count + half * 7));
            if (i % 8 == 0) {
                // Nearest chord tone (root, third or fifth in any octave) to where the line is.
                int best = step, best_d = 99;
                for (int k = -7; k <= 16; ++k) {
                    int rel = ((k - chord) % 7 + 7) % 7;
                    if (rel != 0 && rel != 2 && rel != 4) continue;
                    int d = std::abs(k - step) * 2 + (r < 0.5f ? (k > step) : (k < step));
                    if (d < best_d) best_d = d, best = k;
                }
                step = best;
            } else {
                int moves[] = {-2, -1, -1, 1, 1, 2, 3, -3};
                step += moves[static_cast<int>(r * 7.99f)];
            }
            step = std::clamp(step, lift, 9 + lift);
            ++count;
            long at = static_cast<long>(first_bar + half * 2) * kStepsPerBar + i;
            double seconds = HeldSteps(s.lead_rhythm, i) * clock.step_seconds * 0.92;
            MixInto(lead, Lead(s.lead, StepNote(s, s.tonic, step), seconds, s.lead_cutoff),
                    clock.StartSample(at), 1.0f, true);
        }
    }
}

Samples RenderSong(const Song& s) {
    Clock clock{60.0 / s.bpm / 4.0};
    long total_steps = static_cast<long>(s.bars) * kStepsPerBar;
    Samples mix(static_cast<std::size_t>(clock.StartSample(total_steps)), 0.0f);
    Samples lead(mix.size(), 0.0f);
    const Samples kick = Kick(), snare = Snare(s.seed), hat = Hat(s.seed + 1);
    for (int bar = 0; bar < s.bars; ++bar) {
        int degree = s.progression[static_cast<std::size_t>(bar) % s.progression.size()];
        long bar_step = static_cast<long>(bar) * kStepsPerBar;
        int root = StepNote(s, s.tonic - 24, degree);
        // Chords: a soft pad of the bar's triad.
        for (int k = 0; k < 3; ++k)
            MixInto(mix, Pad(StepNote(s, s.tonic - 12, degree + 2 * k), 16 * clock.step_seconds),
                    clock.StartSample(bar_step), 0.10f, true);
        // Bass line.
        for (int i = 0; i < kStepsPerBar; ++i) {
            char c = s.bass[i];
            if (c != 'r' && c != 'f' && c != 'o') continue;
            int note = c == 'r' ? root : c == 'f' ? StepNote(s, s.tonic - 24, degree + 4) : root + 12;
            MixInto(mix, Bass(note, HeldSteps(s.bass, i) * clock.step_seconds * 0.9),
                    clock.StartSample(bar_step + i), 0.32f, true);
        }
        // Arpeggio of the triad over two octaves, in sixteenths.
        if (s.arp)
            for (int i = 0; i < kStepsPerBar; ++i) {
                int k = degree + 2 * (i % 6 < 3 ? i % 6 : 6 - i % 6) ;
                MixInto(mix, Arp(StepNote(s, s.tonic, k)), clock.StartSample(bar_step + i), 0.06f, true);
            }
        // Drums; the last bar of every eight rolls into the next phrase.
        bool fill = bar % 8 == 7;
        for (int i = 0; i < kStepsPerBar; ++i) {
            int at = clock.StartSample(bar_step + i);
            if (s.kick[i] == 'x') MixInto(mix, kick, at, 0.55f * s.drums, true);
            if (s.snare[i] == 'x' || (fill && i >= 12)) MixInto(mix, snare, at, 0.28f * s.drums, true);
            if (s.hat[i] == 'x') MixInto(mix, hat, at, (i % 4 == 2 ? 0.16f : 0.10f) * s.drums, true);
        }
    }
    for (int p = 0; p * 4 < s.bars; ++p) PlayPhrase(s, lead, clock, p * 4, s.form[p]);
    Echo(lead, clock.step_seconds * 3, 0.3f, 0.25f, true);
    MixInto(mix, lead, 0, 0.22f, true);
    // Tame the peaks gently, then bring the loop to its level. Notes that ring past the end
    // were wrapped into the head above, so the last sample leads straight into the first.
    Normalize(mix, 1.2f);
    SoftClip(mix);
    Normalize(mix, kMusicPeak);
    return mix;
}

}  // namespace

std::vector<Sound> MakeMusic() {
    std::vector<Sound> out;
    for (const Song& s : kSongs) out.push_back({s.name, RenderSong(s)});
    return out;
}

}  // namespace assetgen
