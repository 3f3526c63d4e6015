// Where an effect sits between the speakers: the gains the kits give its left and right
// channels for the place the game hands them (PlaySoundHandle's `pan`).
#pragma once

namespace kit_core {

constexpr int kPanLeft = -100;  // the left edge of what the player sees
constexpr int kPanRight = 100;  // its right edge; 0: the middle

// Radians either side of the middle that the edges turn the sound by: at an edge the far
// speaker is about 4.8 dB under the near one, so nothing sits hard in one ear.
constexpr double kPanAngle = 3.14159265358979323846 / 12.0;

struct PanGains {
    float left;
    float right;
};

// The two gains for `pan` (clamped to kPanLeft..kPanRight). Their squares always sum to 2, so
// an effect is exactly as loud to a meter (and to the ear) wherever it sits, as loud as in the
// middle, where both are exactly 1 and the samples pass untouched.
PanGains GainsForPan(int pan);

}  // namespace kit_core
