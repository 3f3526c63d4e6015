// The rules' sine, cosine and arc tangent in plain double arithmetic, without the maths library.
#include "game/game_math.h"

#include <cmath>
#include <cstdint>

// Every step below is one IEEE operation with round-to-nearest, so any compiler that neither
// fuses a * b + c nor reassociates (the build's -ffp-contract=off, no fast-math) gets the same
// bits, at run time or when it folds a constant argument. The leading terms are carried in two
// doubles (about 106 bits) so that the one final rounding dominates the error.

namespace {

// The unevaluated sum hi + lo; |lo| is at most half an ulp of hi once normalised.
struct Wide {
    double hi;
    double lo;
};

// a + b as the rounded sum and its exact rounding error.
Wide TwoSum(double a, double b) {
    const double s = a + b;
    const double b_part = s - a;
    const double a_part = s - b_part;
    return {s, (a - a_part) + (b - b_part)};
}

// The same when |a| >= |b| or a is zero.
Wide QuickTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a * b as the rounded product and its exact error (Dekker's split into 26-bit halves, whose
// products are exact). Needs |a|, |b| under 2^995 and no underflow in the error terms.
Wide Halves(double a) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double c = kSplitter * a;
    const double hi = c - (c - a);
    return {hi, a - hi};
}

Wide TwoProduct(double a, double b) {
    const double p = a * b;
    const Wide x = Halves(a);
    const Wide y = Halves(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

Wide AddWide(Wide w, double b) {
    const Wide s = TwoSum(w.hi, b);
    return QuickTwoSum(s.hi, s.lo + w.lo);
}

Wide SubtractWide(Wide a, Wide b) {
    const Wide s = TwoSum(a.hi, -b.hi);
    return QuickTwoSum(s.hi, (s.lo + a.lo) - b.lo);
}

Wide DivideWide(Wide n, Wide d) {
    const double q = n.hi / d.hi;
    const Wide p = TwoProduct(q, d.hi);
    // n.hi - p.hi is exact: the two are within a factor of two.
    const double remainder = (((n.hi - p.hi) - p.lo) + n.lo) - q * d.lo;
    return QuickTwoSum(q, remainder / d.hi);
}

// Horner's rule over a table of coefficients, constant term first.
template <int N>
double Series(const double (&coefficients)[N], double z) {
    double sum = coefficients[N - 1];
    for (int i = N - 2; i >= 0; --i) sum = sum * z + coefficients[i];
    return sum;
}

// ---- sine and cosine ----

constexpr double kQuarterPi = 0x1.921fb54442d18p-1;  // pi/4 rounded down
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kTwoPi = 0x1.921fb54442d18p+2;      // only for folding huge arguments
constexpr double kReduceLimit = 0x1p28;              // |x| below this is reduced exactly
constexpr double kRoundingShift = 0x1.8p52;          // adding it rounds to a whole number
constexpr double kTinySine = 0x1p-26;                // below it sin x rounds to x
constexpr double kTinyCosine = 0x1p-27;              // below it cos x rounds to 1

// pi/2 as a sum of pieces of 24 bits, so k * piece is exact for |k| < 2^29, and the rest.
constexpr double kHalfPiPieces[] = {
    0x1.921fb6p+0, -0x1.777a5cp-25, -0x1.ee59dap-50, 0x1.98a2ep-77, 0x1.b839a2p-104,
    0x1.48127044533e6p-130,
};

// 1/6 in two parts: the cube's term is carried wide.
constexpr double kSixth = 0x1.5555555555555p-3;
constexpr double kSixthLow = 0x1.5555555555555p-57;

// sin r = r - r^3/3! + r^5 (1/5! - r^2/7! + ...): the bracket in powers of r^2. With |r| <= pi/4
// the first term left out, r^21/21!, is below 2^-72.
constexpr double kSineTail[] = {
    1.0 / 120.0,           -1.0 / 5040.0,           1.0 / 362880.0,
    -1.0 / 39916800.0,     1.0 / 6227020800.0,      -1.0 / 1307674368000.0,
    1.0 / 355687428096000.0, -1.0 / 121645100408832000.0,
};
// cos r = 1 - r^2/2 + r^4 (1/4! - r^2/6! + ...), likewise; the first left out is r^20/20!.
constexpr double kCosineTail[] = {
    1.0 / 24.0,            -1.0 / 720.0,            1.0 / 40320.0,
    -1.0 / 3628800.0,      1.0 / 479001600.0,       -1.0 / 87178291200.0,
    1.0 / 20922789888000.0, -1.0 / 6402373705728000.0,
};

// sin(r.hi + r.lo) for |r| up to a hair over pi/4.
double SineNear(Wide r) {
    const Wide square = TwoProduct(r.hi, r.hi);
    Wide cube = TwoProduct(r.hi, square.hi);
    cube.lo += r.hi * square.lo;
    Wide third_term = TwoProduct(cube.hi, kSixth);
    third_term.lo += cube.lo * kSixth + cube.hi * kSixthLow;
    const double z = square.hi;
    const double tail = r.hi * z * z * Series(kSineTail, z);
    // sin(hi + lo) = sin hi + lo cos hi, with cos hi close enough to 1 - hi^2/2.
    const double low_part = r.lo - r.lo * z * 0.5;
    const Wide s = TwoSum(r.hi, -third_term.hi);
    return s.hi + (((s.lo - third_term.lo) + low_part) + tail);
}

// cos(r.hi + r.lo) for |r| up to a hair over pi/4.
double CosineNear(Wide r) {
    const Wide square = TwoProduct(r.hi, r.hi);
    const Wide s = QuickTwoSum(1.0, -0.5 * square.hi);
    const double z = square.hi;
    const double tail = z * z * Series(kCosineTail, z);
    // cos(hi + lo) = cos hi - lo sin hi, with sin hi close enough to hi.
    const double low_part = -r.hi * r.lo;
    return s.hi + (((s.lo - 0.5 * square.lo) + low_part) + tail);
}

// x = k pi/2 + r with |r| <= pi/4 (a hair over); the quadrant is k mod 4.
struct Reduced {
    Wide r;
    int quadrant;
};

Reduced ReduceByHalfPi(double x) {
    const double k = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;
    Wide r{x, 0.0};
    for (const double piece : kHalfPiPieces) r = AddWide(r, -(k * piece));
    return {r, static_cast<int>(static_cast<std::int64_t>(k) & 3)};
}

// Folds arguments past the exact range into -2pi..2pi: fmod is exact on every platform, but
// 2pi is rounded, so the answer drifts as |x| grows.
double Fold(double x) { return std::fabs(x) < kReduceLimit ? x : std::fmod(x, kTwoPi); }

// ---- arc tangent ----

constexpr Wide kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr Wide kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr double kTinyRatio = 0x1p-27;  // below it atan t rounds to t
constexpr double kHugeSide = 0x1p500;   // sides are scaled into 2^-500..2^500 before the wide
constexpr double kTinySide = 0x1p-500;  // product, so it neither overflows nor underflows
constexpr double kScaleDown = 0x1p-600;
constexpr double kScaleUp = 0x1p600;

// atan(i/8), i = 0..8: the ratio is taken to within 1/16 of one of them.
constexpr double kEighths = 8.0;
constexpr Wide kArcTangentOfEighths[] = {
    {0.0, 0.0},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// atan u = u + u^3 (-1/3 + u^2/5 - ...): the bracket in powers of u^2. With |u| <= 1/16 the
// first term left out, u^19/19, is below 2^-72 of u.
constexpr double kArcTangentTail[] = {
    -1.0 / 3.0, 1.0 / 5.0, -1.0 / 7.0, 1.0 / 9.0, -1.0 / 11.0, 1.0 / 13.0, -1.0 / 15.0, 1.0 / 17.0,
};

// atan(t.hi + t.lo) for t in [2^-27, 1].
Wide ArcTangentUnit(Wide t) {
    const int step = static_cast<int>(t.hi * kEighths + 0.5);
    Wide u = t;
    if (step > 0) {
        // atan t = atan c + atan u, with u = (t - c) / (1 + t c) and |u| <= 1/16.
        const double c = step / kEighths;
        const Wide numerator = AddWide(TwoSum(t.hi, -c), t.lo);
        const Wide product = TwoProduct(t.hi, c);
        Wide denominator = TwoSum(1.0, product.hi);
        denominator = QuickTwoSum(denominator.hi, denominator.lo + (product.lo + t.lo * c));
        u = DivideWide(numerator, denominator);
    }
    const double square = u.hi * u.hi;
    const double tail = u.hi * square * Series(kArcTangentTail, square);
    const Wide base = kArcTangentOfEighths[step];
    const Wide s = TwoSum(base.hi, u.hi);
    return QuickTwoSum(s.hi, ((s.lo + base.lo) + u.lo) + tail);
}

// atan(num / den) for 0 < num <= den, both finite.
Wide ArcTangentOfRatio(double num, double den) {
    const double t = num / den;
    if (t < kTinyRatio) return {t, 0.0};
    if (den > kHugeSide) {
        num *= kScaleDown;
        den *= kScaleDown;
    } else if (den < kTinySide) {
        num *= kScaleUp;
        den *= kScaleUp;
    }
    // What the division left over: num - t den is exact, t being within an ulp of num / den.
    const Wide p = TwoProduct(t, den);
    const double t_low = ((num - p.hi) - p.lo) / den;
    return ArcTangentUnit({t, t_low});
}

}  // namespace

double Sine(double x) {
    if (!std::isfinite(x)) return x - x;
    if (std::fabs(x) < kTinySine) return x;
    if (std::fabs(x) <= kQuarterPi) return SineNear({x, 0.0});
    const Reduced reduced = ReduceByHalfPi(Fold(x));
    switch (reduced.quadrant) {
        case 0: return SineNear(reduced.r);
        case 1: return CosineNear(reduced.r);
        case 2: return -SineNear(reduced.r);
        default: return -CosineNear(reduced.r);
    }
}

double Cosine(double x) {
    if (!std::isfinite(x)) return x - x;
    if (std::fabs(x) < kTinyCosine) return 1.0;
    if (std::fabs(x) <= kQuarterPi) return CosineNear({x, 0.0});
    const Reduced reduced = ReduceByHalfPi(Fold(x));
    switch (reduced.quadrant) {
        case 0: return CosineNear(reduced.r);
        case 1: return -SineNear(reduced.r);
        case 2: return -CosineNear(reduced.r);
        default: return SineNear(reduced.r);
    }
}

double ArcTangent2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double a = std::fabs(y);
    const double b = std::fabs(x);
    // The angle of (b, a) in the first quadrant, then mirrored.
    Wide angle;
    if (a == 0.0) {
        angle = {0.0, 0.0};
    } else if (std::isinf(a)) {
        angle = std::isinf(b) ? kArcTangentOfEighths[8] : kHalfPi;
    } else if (b == 0.0) {
        angle = kHalfPi;
    } else if (std::isinf(b)) {
        angle = {0.0, 0.0};
    } else if (a > b) {
        angle = SubtractWide(kHalfPi, ArcTangentOfRatio(b, a));
    } else {
        angle = ArcTangentOfRatio(a, b);
    }
    if (std::signbit(x)) angle = SubtractWide(kPi, angle);
    const double result = angle.hi + angle.lo;
    return std::signbit(y) ? -result : result;
}
