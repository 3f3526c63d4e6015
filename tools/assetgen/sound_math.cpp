// The sound generator's own elementary functions: range reduction by exact steps (floor,
// frexp, ldexp) and Taylor series in nested form, each a few ulps from exact and the same bits
// on every machine.
#include "tools/assetgen/sound_math.h"

#include <cmath>
#include <limits>

namespace assetgen {

namespace {

// ln 2 and pi / 2 in parts whose leading ones end in zero bits, so that k times them is exact
// for the k the generator meets (Cody and Waite's reduction).
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kPiOver2Hi = 1.57079632673412561417e+00;
constexpr double kPiOver2Mid = 6.07710050650619224932e-11;
constexpr double kPiOver2Lo = 2.02226624879595063154e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kInvLn10 = 4.34294481903251827651e-01;
constexpr double kSqrtHalf = 7.07106781186547524401e-01;

// sin r and cos r for |r| <= pi / 4, to r^19 and r^20: the first term left out is under 2^-60.
double SinNear(double r) {
    const double r2 = r * r;
    double p = 1.0;
    for (int n = 19; n >= 3; n -= 2) p = 1.0 - r2 * p / (n * (n - 1));
    return r * p;
}

double CosNear(double r) {
    const double r2 = r * r;
    double p = 1.0;
    for (int n = 20; n >= 2; n -= 2) p = 1.0 - r2 * p / (n * (n - 1));
    return p;
}

// x = k pi/2 + r with |r| <= pi/4 + a rounding; the quadrant is k mod 4.
double Reduce(double x, int* quadrant) {
    const double k = std::floor(x * kTwoOverPi + 0.5);
    *quadrant = static_cast<int>(std::fmod(k, 4.0) + (k < 0 ? 4.0 : 0.0)) & 3;
    return ((x - k * kPiOver2Hi) - k * kPiOver2Mid) - k * kPiOver2Lo;
}

}  // namespace

double Sin(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    int q = 0;
    const double r = Reduce(x, &q);
    switch (q) {
        case 0: return SinNear(r);
        case 1: return CosNear(r);
        case 2: return -SinNear(r);
        default: return -CosNear(r);
    }
}

double Cos(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    int q = 0;
    const double r = Reduce(x, &q);
    switch (q) {
        case 0: return CosNear(r);
        case 1: return -SinNear(r);
        case 2: return -CosNear(r);
        default: return SinNear(r);
    }
}

double Exp(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.78) return std::numeric_limits<double>::infinity();
    if (x < -745.2) return 0.0;
    const double k = std::floor(x * kInvLn2 + 0.5);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln 2 / 2
    // e^r to r^16: the first term left out is under 2^-60.
    double p = 1.0;
    for (int n = 16; n >= 1; --n) p = 1.0 + r * p / n;
    return std::ldexp(p, static_cast<int>(k));
}

double Log(double x) {
    if (std::isnan(x) || x < 0.0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0.0) return -std::numeric_limits<double>::infinity();
    if (std::isinf(x)) return x;
    int e = 0;
    double m = std::frexp(x, &e);  // x = m 2^e, m in [0.5, 1)
    if (m < kSqrtHalf) {
        m *= 2.0;
        --e;
    }
    // ln m = 2 atanh s, s = (m - 1) / (m + 1), |s| <= 0.172: odd powers to s^25.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double p = 1.0 / 25.0;
    for (int n = 23; n >= 1; n -= 2) p = 1.0 / n + s2 * p;
    const double ln_m = 2.0 * s * p;
    return e * kLn2Hi + (e * kLn2Lo + ln_m);
}

double Log10(double x) { return Log(x) * kInvLn10; }

double Pow(double base, double exponent) {
    if (base == 0.0) return exponent > 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    return Exp(exponent * Log(base));
}

double Tanh(double x) {
    if (std::isnan(x)) return x;
    const double a = std::fabs(x);
    if (a > 20.0) return std::copysign(1.0, x);  // 1 within a double's precision
    // 1 - 2 / (e^2a + 1): no cancellation except near 0, where it is a few ulps of 1 off.
    return std::copysign(1.0 - 2.0 / (Exp(2.0 * a) + 1.0), x);
}

}  // namespace assetgen
