// The rules' sine, cosine and arc tangent: the same bits on every compiler and platform.
#pragma once

// The system's maths library rounds these differently from one platform to the next, and a
// compiler folds a call with a constant argument to yet another answer, so the rules (and
// anything else that moves a replay) call these instead: plain IEEE arithmetic with no
// library call, within one unit in the last place of the exact value.

// Radians in. Accurate for |x| < 2^28; beyond that (no rule comes near) the answer stays
// within [-1, 1] but loses accuracy. Infinity and NaN give NaN.
double Sine(double x);
double Cosine(double x);

// The angle of (x, y) in radians, -pi..pi, with the usual signed-zero and infinity cases:
// atan2(+-0, -0) is +-pi, atan2(+-0, +0) is +-0, atan2(y, +-0) is +-pi/2 for y != 0.
double ArcTangent2(double y, double x);
