// The sixteen sound effects, each built from oscillators, noise and filters on every call.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/sounds.h"

namespace assetgen {

namespace {

constexpr float kEffectPeak = 0.891f;  // -1 dBFS: where every effect starts before the mix levels it

double Lerp(double a, double b, double t) { return a + (b - a) * std::clamp(t, 0.0, 1.0); }
// Exponential glide from a to b over `time` seconds.
double Glide(double a, double b, double t, double time) {
    return a * Pow(b / a, std::clamp(t / time, 0.0, 1.0));
}

// Boss siren: a wailing two-tone alarm, three cycles.
Samples Siren() {
    Osc a, b;
    return Render(2.4, [&](double t, std::size_t) {
        double sweep = 0.5 - 0.5 * Cos(kTwoPi * t * 1.25);
        double hz = Lerp(520.0, 880.0, sweep);
        float v = 0.6f * a.Next(Wave::Square, hz) + 0.5f * b.Next(Wave::Saw, hz * 1.005);
        return v * Adsr(t, 0.05, 0.0, 1.0f, 2.15, 0.25) * 0.5f;
    });
}

// Menu blip: two quick rising square notes.
Samples Button() {
    Osc o;
    Svf f;
    return Render(0.14, [&](double t, std::size_t) {
        double hz = t < 0.045 ? 880.0 : 1320.0;
        float v = o.Next(Wave::Pulse25, hz);
        return f.Low(v, 5000, 0.5f) * Adsr(t, 0.002, 0.02, 0.7f, 0.1, 0.04);
    });
}

// Coin: the bright two-note "ka-ching" of a pickup worth points.
Samples Coin() {
    Osc o, p;
    return Render(0.45, [&](double t, std::size_t) {
        double hz = t < 0.07 ? NoteHz(83) : NoteHz(88);
        float env = t < 0.07 ? 1.0f : Pluck(t - 0.07, 0.002, 0.12);
        return (0.7f * o.Next(Wave::Square, hz) + 0.3f * p.Next(Wave::Sine, hz * 2.0)) * env;
    });
}

// Bomb launch: a thump, a rising whine and a rushing wave of noise.
Samples Launch() {
    Osc thump, whine;
    Noise n(3);
    Svf f;
    return Render(1.0, [&](double t, std::size_t) {
        float body = thump.Next(Wave::Sine, Glide(160, 40, t, 0.25)) * Pluck(t, 0.002, 0.12);
        float rise = whine.Next(Wave::Saw, Glide(180, 1400, t, 0.7)) * Adsr(t, 0.05, 0.0, 1.0f, 0.6, 0.35) * 0.25f;
        float rush = f.Band(n.Next(), Glide(300, 5000, t, 0.8), 0.35f) * Adsr(t, 0.15, 0.0, 1.0f, 0.55, 0.4);
        return body + rise + rush * 0.9f;
    });
}

// Shot hit: a tiny metallic tick with a short ring, so it carries without a sharp peak.
Samples HitTick() {
    Osc o, ring_a, ring_b;
    Noise n(4);
    Svf f;
    return Render(0.12, [&](double t, std::size_t) {
        float click = o.Next(Wave::Square, Glide(2400, 1200, t, 0.05)) * Pluck(t, 0.0005, 0.012);
        float hiss = f.High(n.Next(), 3000, 0.5f) * Pluck(t, 0.0005, 0.01);
        // Two inharmonic partials, as a struck plate rings.
        float ring = (ring_a.Next(Wave::Sine, 1870.0) + 0.6f * ring_b.Next(Wave::Sine, 2890.0)) *
                     Pluck(t, 0.002, 0.03);
        return click * 0.6f + hiss + ring * 0.35f;
    });
}

// Enemy destroyed: a crunchy mid-sized blast.
Samples EnemyBlast() {
    Osc o;
    Noise n(5);
    Svf f;
    return Render(0.55, [&](double t, std::size_t) {
        float boom = o.Next(Wave::Sine, Glide(140, 45, t, 0.3)) * Pluck(t, 0.002, 0.1);
        float crackle = f.Low(n.Next(), Glide(6000, 300, t, 0.45), 0.3f) * Pluck(t, 0.002, 0.14);
        return boom * 0.8f + crackle * 1.2f;
    });
}

// Ship hit: a harsh falling buzz with grit.
Samples ShipHit() {
    Osc o, p;
    Noise n(6);
    return Render(0.32, [&](double t, std::size_t) {
        double hz = Glide(420, 110, t, 0.3);
        float buzz = 0.6f * o.Next(Wave::Square, hz) + 0.4f * p.Next(Wave::Saw, hz * 1.5);
        float grit = n.Next() * 0.35f;
        return Tanh(2.0f * (buzz + grit)) * Adsr(t, 0.002, 0.1, 0.6f, 0.22, 0.1);
    });
}

// Player fire: a short bright zap.
Samples PlayerShot() {
    Osc o;
    Svf f;
    return Render(0.11, [&](double t, std::size_t) {
        float v = o.Next(Wave::Pulse25, Glide(1600, 420, t, 0.1));
        return f.Low(v, 6000, 0.5f) * Pluck(t, 0.001, 0.035);
    });
}

// Power-up: a quick rising arpeggio that ends on a held sparkle.
Samples PowerUp() {
    Osc o, p;
    const int notes[] = {72, 76, 79, 84, 88, 91};
    return Render(0.75, [&](double t, std::size_t) {
        int k = std::min(5, static_cast<int>(t / 0.055));
        double hz = NoteHz(notes[k]) * (1.0 + 0.01 * Sin(kTwoPi * 7.0 * t));
        float v = 0.65f * o.Next(Wave::Square, hz) + 0.35f * p.Next(Wave::Triangle, hz * 2.0);
        return v * Adsr(t, 0.003, 0.05, 0.8f, 0.45, 0.3);
    });
}

// Pickup: a soft two-step bell, rounder than the coin.
Samples Pickup() {
    Osc o, p;
    return Render(0.35, [&](double t, std::size_t) {
        double hz = t < 0.06 ? NoteHz(79) : NoteHz(86);
        float env = t < 0.06 ? Pluck(t, 0.002, 0.1) : Pluck(t - 0.06, 0.002, 0.09);
        return (0.75f * o.Next(Wave::Triangle, hz) + 0.25f * p.Next(Wave::Sine, hz * 3.0)) * env;
    });
}

// Dash: a swoosh of noise through a sweeping band.
Samples Dash() {
    Noise n(7);
    Svf f;
    return Render(0.32, [&](double t, std::size_t) {
        double centre = Glide(600, 4200, t, 0.22);
        float env = static_cast<float>(Sin(3.141592653589793 * std::clamp(t / 0.32, 0.0, 1.0)));
        return f.Band(n.Next(), centre, 0.25f) * env * env;
    });
}

// A big explosion: sub-bass drop, rolling noise and crackle. Used for the boss and the ship.
Samples BigBlast(double seconds, double start_hz, std::uint32_t seed, float crackle_amount) {
    Osc sub;
    Noise n(seed), c(seed + 100);
    Svf f, g;
    return Render(seconds, [&](double t, std::size_t) {
        float boom = sub.Next(Wave::Sine, Glide(start_hz, 30, t, 0.6)) * Pluck(t, 0.003, 0.35);
        float roll = f.Low(n.Next(), Glide(5000, 150, t, seconds * 0.8), 0.4f) * Pluck(t, 0.004, seconds * 0.3);
        float pop = c.Next();
        float crack = (std::fabs(pop) > 0.985f ? pop : 0.0f) * Pluck(t, 0.0, seconds * 0.25) * crackle_amount;
        return boom + roll * 1.5f + g.High(crack, 1500, 0.5f) * 3.0f;
    });
}

// Enemy fire: a descending "pew" made by frequency modulation, unlike the player's zap.
Samples EnemyShot() {
    Osc carrier, mod;
    return Render(0.2, [&](double t, std::size_t) {
        double hz = Glide(1800, 280, t, 0.18);
        double m = mod.Next(Wave::Sine, hz * 0.5) * 0.8;
        carrier.phase += m * hz / kSampleRate;
        if (carrier.phase < 0) carrier.phase += 1.0;
        if (carrier.phase >= 1.0) carrier.phase -= 1.0;
        return carrier.Next(Wave::Sine, hz) * Pluck(t, 0.002, 0.06);
    });
}

// Level-up chime: a bell arpeggio in E major with ringing partials.
Samples Chime() {
    const int notes[] = {76, 80, 83, 88};
    Samples out(static_cast<std::size_t>(SecondsToSamples(1.3)), 0.0f);
    for (int k = 0; k < 4; ++k) {
        double start = 0.09 * k;
        double hz = NoteHz(notes[k]);
        Osc a, b, c;
        Samples note = Render(1.3 - start, [&](double t, std::size_t) {
            return (0.6f * a.Next(Wave::Sine, hz) + 0.25f * b.Next(Wave::Sine, hz * 2.0) +
                    0.15f * c.Next(Wave::Sine, hz * 3.01)) * Pluck(t, 0.003, k == 3 ? 0.4 : 0.22);
        });
        MixInto(out, note, SecondsToSamples(start), 1.0f, false);
    }
    return out;
}

// Power-down: a wobbling, falling sigh.
Samples PowerDown() {
    Osc o;
    Svf f;
    return Render(0.7, [&](double t, std::size_t) {
        double hz = Glide(900, 160, t, 0.65) * (1.0 + 0.04 * Sin(kTwoPi * 12.0 * t));
        return f.Low(o.Next(Wave::Square, hz), 3000, 0.5f) * Adsr(t, 0.005, 0.1, 0.8f, 0.5, 0.2);
    });
}

Sound Finish(const char* name, Samples s) {
    FadeEnds(s, 0, 64);  // no click when a sound is cut at its end
    Normalize(s, kEffectPeak);
    return {name, std::move(s)};
}

}  // namespace

std::vector<Sound> MakeEffects() {
    std::vector<Sound> out;
    out.push_back(Finish("Siren1.mp3", Siren()));
    out.push_back(Finish("button02a.mp3", Button()));
    out.push_back(Finish("coin04.mp3", Coin()));
    out.push_back(Finish("launch01.mp3", Launch()));
    out.push_back(Finish("damage1.mp3", HitTick()));
    out.push_back(Finish("damage3.mp3", EnemyBlast()));
    out.push_back(Finish("damage6.mp3", ShipHit()));
    out.push_back(Finish("shoot01.mp3", PlayerShot()));
    out.push_back(Finish("powerup10.mp3", PowerUp()));
    out.push_back(Finish("powerup04.mp3", Pickup()));
    out.push_back(Finish("damage7.mp3", Dash()));
    out.push_back(Finish("explosion01.mp3", BigBlast(1.4, 110, 8, 1.0f)));
    out.push_back(Finish("explosion02.mp3", BigBlast(2.0, 80, 9, 1.6f)));
    out.push_back(Finish("laser02.mp3", EnemyShot()));
    out.push_back(Finish("Crrect_answer3.mp3", Chime()));
    out.push_back(Finish("powerdown03.mp3", PowerDown()));
    return out;
}

}  // namespace assetgen
