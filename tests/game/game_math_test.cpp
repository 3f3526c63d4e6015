// The rules' sine, cosine and arc tangent: within one ulp of MPFR's exact values over the angles
// and distances the rules use and well beyond, and the exact answers at zeros, axes and infinities.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "game/game_math.h"
#include "game/player/geometry.h"

namespace {

constexpr double kMaxUlps = 1.0;
constexpr mpfr_prec_t kExactBits = 256;

// The worst input seen and its error in units in the last place of the exact value.
struct Worst {
    bool pair = false;
    double y = 0.0;
    double x = 0.0;
    double ulps = 0.0;
    std::size_t count = 0;
};

std::string Describe(const Worst& w) {
    std::ostringstream out;
    out << std::hexfloat << "worst at ";
    if (w.pair) out << "y=" << w.y << " ";
    out << "x=" << w.x << std::defaultfloat << ": " << w.ulps << " ulp over " << w.count << " inputs";
    return out.str();
}

// |got - exact| in ulps of exact, the ulp of a subnormal being 2^-1074.
double UlpError(double got, const mpfr_t exact) {
    if (std::isnan(got)) return std::numeric_limits<double>::infinity();
    if (mpfr_zero_p(exact)) return got == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    mpfr_t diff;
    mpfr_init2(diff, kExactBits);
    mpfr_sub_d(diff, exact, got, MPFR_RNDN);
    mpfr_abs(diff, diff, MPFR_RNDN);
    // exact = m 2^e with m in [1/2, 1), so its ulp is 2^(e - 53).
    const long ulp_exponent = std::max<long>(mpfr_get_exp(exact) - 53, -1074);
    mpfr_mul_2si(diff, diff, -ulp_exponent, MPFR_RNDN);
    const double ulps = mpfr_get_d(diff, MPFR_RNDU);
    mpfr_clear(diff);
    return ulps;
}

using OneArgument = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

Worst WorstOfOne(const std::vector<double>& inputs, double (*ours)(double), OneArgument exact_fn) {
    Worst worst;
    mpfr_t exact;
    mpfr_init2(exact, kExactBits);
    for (const double x : inputs) {
        mpfr_set_d(exact, x, MPFR_RNDN);
        exact_fn(exact, exact, MPFR_RNDN);
        const double ulps = UlpError(ours(x), exact);
        if (ulps > worst.ulps || worst.count == 0) worst = {false, 0.0, x, ulps, worst.count};
        ++worst.count;
    }
    mpfr_clear(exact);
    return worst;
}

Worst WorstOfTwo(const std::vector<std::pair<double, double>>& inputs) {
    Worst worst;
    mpfr_t exact, y, x;
    mpfr_inits2(kExactBits, exact, y, x, static_cast<mpfr_ptr>(nullptr));
    for (const auto& [yv, xv] : inputs) {
        mpfr_set_d(y, yv, MPFR_RNDN);
        mpfr_set_d(x, xv, MPFR_RNDN);
        mpfr_atan2(exact, y, x, MPFR_RNDN);
        const double ulps = UlpError(ArcTangent2(yv, xv), exact);
        if (ulps > worst.ulps || worst.count == 0) worst = {true, yv, xv, ulps, worst.count};
        ++worst.count;
    }
    mpfr_clears(exact, y, x, static_cast<mpfr_ptr>(nullptr));
    return worst;
}

// Inputs from a fixed seed; mt19937_64's output is the same on every standard library.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : engine_(seed) {}
    double Unit() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }  // [0, 1)
    double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Any finite double of either sign with a biased exponent in [lo, hi] (0 gives subnormals).
    double WithExponent(int lo, int hi) {
        const std::uint64_t bits = engine_();
        const std::uint64_t exponent =
            static_cast<std::uint64_t>(lo) + (bits >> 1) % static_cast<std::uint64_t>(hi - lo + 1);
        return std::bit_cast<double>((bits & 0x800FFFFFFFFFFFFFull) | (exponent << 52));
    }
    float Coordinate(float range) { return static_cast<float>(Between(-range, range)); }

private:
    std::mt19937_64 engine_;
};

double Next(double x, int ulps) {
    for (; ulps > 0; --ulps) x = std::nextafter(x, std::numeric_limits<double>::infinity());
    for (; ulps < 0; ++ulps) x = std::nextafter(x, -std::numeric_limits<double>::infinity());
    return x;
}

// The double nearest k pi/2, from MPFR.
double NearestHalfPiMultiple(long k) {
    mpfr_t v;
    mpfr_init2(v, kExactBits);
    mpfr_const_pi(v, MPFR_RNDN);
    mpfr_mul_si(v, v, k, MPFR_RNDN);
    mpfr_div_2ui(v, v, 1, MPFR_RNDN);
    const double d = mpfr_get_d(v, MPFR_RNDN);
    mpfr_clear(v);
    return d;
}

// ---- the angle sets ----

// Whole degrees as the rules turn them into radians; headings and volleys reach past 360.
std::vector<double> RuleAngles() {
    std::vector<double> xs;
    for (int degrees = -1080; degrees <= 1080; ++degrees) xs.push_back(DegreesToRadians(degrees));
    return xs;
}

std::vector<double> DenseAngles() {
    std::vector<double> xs;
    constexpr int kSteps = 400000;
    constexpr double kSpan = 4.0 * 3.141592653589793;
    for (int i = 0; i <= kSteps; ++i) xs.push_back(-kSpan + 2.0 * kSpan * i / kSteps);
    Draws draws(1);
    for (int i = 0; i < 200000; ++i) xs.push_back(draws.Between(-2.0 * kSpan, 2.0 * kSpan));
    return xs;
}

// Where the reduction cancels most: next to multiples of pi/2, up to the exact range's end.
std::vector<double> NearHalfPiMultiples() {
    std::vector<double> xs;
    std::vector<long> ks;
    for (long k = -4096; k <= 4096; ++k) ks.push_back(k);
    Draws draws(2);
    for (int i = 0; i < 20000; ++i) ks.push_back(static_cast<long>(draws.Unit() * 0x1p27) + 4097);
    for (const long k : ks) {
        const double nearest = NearestHalfPiMultiple(k);
        for (int step = -2; step <= 2; ++step) xs.push_back(Next(nearest, step));
    }
    return xs;
}

// Every binade from 2^-1074 to 2^27 (biased exponents 0..1050).
std::vector<double> AllMagnitudes() {
    std::vector<double> xs;
    Draws draws(3);
    for (int i = 0; i < 200000; ++i) xs.push_back(draws.WithExponent(0, 1050));
    for (const double edge : {0x1p-26, 0x1p-27, 0x1.921fb54442d18p-1, 0x1.921fb54442d19p-1,
                              0x1p28 - 1.0, 5e-324})
        for (int step = -2; step <= 2; ++step) xs.push_back(Next(edge, step));
    return xs;
}

struct AngleSet {
    const char* name;
    std::vector<double> (*make)();
};

const AngleSet kAngleSets[] = {
    {"rule_angles", RuleAngles},
    {"dense", DenseAngles},
    {"near_half_pi_multiples", NearHalfPiMultiples},
    {"all_magnitudes", AllMagnitudes},
};

class SineCosineTest : public ::testing::TestWithParam<AngleSet> {};

TEST_P(SineCosineTest, WithinOneUlpOfExact) {
    const std::vector<double> xs = GetParam().make();
    const Worst sine = WorstOfOne(xs, Sine, mpfr_sin);
    EXPECT_LE(sine.ulps, kMaxUlps) << "sine " << Describe(sine);
    const Worst cosine = WorstOfOne(xs, Cosine, mpfr_cos);
    EXPECT_LE(cosine.ulps, kMaxUlps) << "cosine " << Describe(cosine);
}

INSTANTIATE_TEST_SUITE_P(Sets, SineCosineTest, ::testing::ValuesIn(kAngleSets),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- arc tangent sets ----

using Pairs = std::vector<std::pair<double, double>>;

// dy, dx as the rules form them: differences of float field positions, the ship's and the
// targets' truncated, shots and items a little off the field.
Pairs FieldOffsets() {
    Pairs pairs;
    for (int dy = -128; dy <= 128; ++dy)
        for (int dx = -128; dx <= 128; ++dx) pairs.emplace_back(dy, dx);
    Draws draws(4);
    const auto offset = [&draws] {
        const float target = static_cast<float>(static_cast<int>(draws.Coordinate(1024.0f)));
        return draws.Coordinate(1024.0f) - target;
    };
    for (int i = 0; i < 300000; ++i) {
        const float dy = offset();
        pairs.emplace_back(dy, offset());
    }
    return pairs;
}

// Ratios just either side of the table's steps i/8 +- 1/16, where the reduction changes step.
Pairs RatioSteps() {
    Pairs pairs;
    Draws draws(5);
    for (int sixteenth = 0; sixteenth <= 16; ++sixteenth)
        for (int i = 0; i < 4000; ++i) {
            const double x = draws.Between(0.5, 4096.0);
            const double ratio = sixteenth / 16.0 + draws.Between(-0x1p-20, 0x1p-20);
            pairs.emplace_back(x * ratio, x);
            pairs.emplace_back(x, -x * ratio);
        }
    return pairs;
}

// Every pair of binades, subnormals and the largest doubles included.
Pairs AnyMagnitudes() {
    Pairs pairs;
    Draws draws(6);
    for (int i = 0; i < 200000; ++i) {
        const double y = draws.WithExponent(0, 2046);
        pairs.emplace_back(y, draws.WithExponent(0, 2046));
    }
    for (int i = 0; i < 100000; ++i) {
        const double x = draws.WithExponent(0, 2046);
        pairs.emplace_back(x * draws.Between(0.5, 2.0), x);  // close magnitudes, wide range
    }
    return pairs;
}

struct PairSet {
    const char* name;
    Pairs (*make)();
};

const PairSet kPairSets[] = {
    {"field_offsets", FieldOffsets},
    {"ratio_steps", RatioSteps},
    {"any_magnitudes", AnyMagnitudes},
};

class ArcTangentTest : public ::testing::TestWithParam<PairSet> {};

TEST_P(ArcTangentTest, WithinOneUlpOfExact) {
    const Worst worst = WorstOfTwo(GetParam().make());
    EXPECT_LE(worst.ulps, kMaxUlps) << "arc tangent " << Describe(worst);
}

INSTANTIATE_TEST_SUITE_P(Sets, ArcTangentTest, ::testing::ValuesIn(kPairSets),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- exact answers ----

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPiNearest = 0x1.921fb54442d18p+1;
constexpr double kHalfPiNearest = 0x1.921fb54442d18p+0;
constexpr double kQuarterPiNearest = 0x1.921fb54442d18p-1;
constexpr double kThreeQuarterPiNearest = 0x1.2d97c7f3321d2p+1;

// Same bits, so the sign of zero counts; any NaN matches any NaN.
bool SameBits(double got, double want) {
    if (std::isnan(want)) return std::isnan(got);
    return std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(want);
}

struct ArcTangentCase {
    double y, x, want;
};

const ArcTangentCase kArcTangentCases[] = {
    {+0.0, +0.0, +0.0},       {-0.0, +0.0, -0.0},        {+0.0, -0.0, kPiNearest},
    {-0.0, -0.0, -kPiNearest}, {+0.0, 5.0, +0.0},         {-0.0, 5.0, -0.0},
    {+0.0, -5.0, kPiNearest}, {-0.0, -5.0, -kPiNearest}, {7.0, +0.0, kHalfPiNearest},
    {7.0, -0.0, kHalfPiNearest}, {-7.0, +0.0, -kHalfPiNearest}, {-7.0, -0.0, -kHalfPiNearest},
    {3.0, 3.0, kQuarterPiNearest}, {-3.0, -3.0, -kThreeQuarterPiNearest},
    {kInf, kInf, kQuarterPiNearest}, {kInf, -kInf, kThreeQuarterPiNearest},
    {-kInf, -kInf, -kThreeQuarterPiNearest}, {kInf, 1.0, kHalfPiNearest},
    {-kInf, -1.0, -kHalfPiNearest}, {1.0, kInf, +0.0}, {-1.0, kInf, -0.0},
    {1.0, -kInf, kPiNearest}, {-1.0, -kInf, -kPiNearest}, {kNaN, 1.0, kNaN}, {1.0, kNaN, kNaN},
    {5e-324, 4.0, +0.0},  // a quarter of the smallest subnormal rounds to zero
};

TEST(ArcTangentEdges, ZerosAxesAndInfinitiesGiveTheExactAnswers) {
    for (const ArcTangentCase& c : kArcTangentCases)
        EXPECT_TRUE(SameBits(ArcTangent2(c.y, c.x), c.want))
            << std::hexfloat << "atan2(" << c.y << ", " << c.x << ") = " << ArcTangent2(c.y, c.x)
            << ", want " << c.want;
}

struct OneArgumentCase {
    double x, sine, cosine;
};

const OneArgumentCase kOneArgumentCases[] = {
    {+0.0, +0.0, 1.0},
    {-0.0, -0.0, 1.0},
    {5e-324, 5e-324, 1.0},
    {-0x1p-30, -0x1p-30, 1.0},
    {kPiNearest, 0x1.1a62633145c07p-53, -1.0},  // sin of the double nearest pi is pi minus it
    {-kPiNearest, -0x1.1a62633145c07p-53, -1.0},
    {kInf, kNaN, kNaN},
    {-kInf, kNaN, kNaN},
    {kNaN, kNaN, kNaN},
};

TEST(SineCosineEdges, ZerosPiAndNonFiniteGiveTheExactAnswers) {
    for (const OneArgumentCase& c : kOneArgumentCases) {
        EXPECT_TRUE(SameBits(Sine(c.x), c.sine))
            << std::hexfloat << "sin(" << c.x << ") = " << Sine(c.x);
        EXPECT_TRUE(SameBits(Cosine(c.x), c.cosine))
            << std::hexfloat << "cos(" << c.x << ") = " << Cosine(c.x);
    }
}

TEST(SineCosineEdges, ArgumentsPastTheExactRangeStayWithinOne) {
    for (const double x : {0x1p28, -0x1p28, 1e10, -3e15, 0x1p60, 1e300, -1.7976931348623157e308}) {
        EXPECT_LE(std::fabs(Sine(x)), 1.0) << x;
        EXPECT_LE(std::fabs(Cosine(x)), 1.0) << x;
    }
}

}  // namespace
