// The sound generator's own elementary functions against MPFR's exact values, over the ranges
// the synthesiser and the levelling use them on, and at their edges.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/assetgen/sound_math.h"

namespace {

enum class Fn { Sin, Cos, Exp, Log, Log10, Tanh };

double Exact(Fn fn, double x) {
    mpfr_t v;
    mpfr_init2(v, 200);
    mpfr_set_d(v, x, MPFR_RNDN);
    switch (fn) {
        case Fn::Sin: mpfr_sin(v, v, MPFR_RNDN); break;
        case Fn::Cos: mpfr_cos(v, v, MPFR_RNDN); break;
        case Fn::Exp: mpfr_exp(v, v, MPFR_RNDN); break;
        case Fn::Log: mpfr_log(v, v, MPFR_RNDN); break;
        case Fn::Log10: mpfr_log10(v, v, MPFR_RNDN); break;
        case Fn::Tanh: mpfr_tanh(v, v, MPFR_RNDN); break;
    }
    const double d = mpfr_get_d(v, MPFR_RNDN);
    mpfr_clear(v);
    return d;
}

double Ours(Fn fn, double x) {
    switch (fn) {
        case Fn::Sin: return assetgen::Sin(x);
        case Fn::Cos: return assetgen::Cos(x);
        case Fn::Exp: return assetgen::Exp(x);
        case Fn::Log: return assetgen::Log(x);
        case Fn::Log10: return assetgen::Log10(x);
        case Fn::Tanh: return assetgen::Tanh(x);
    }
    return 0;
}

struct RangeCase {
    Fn fn;
    const char* name;
    double from, to;
    double tolerance;  // relative; where the value passes through 0, of max(1, |value|)
    bool absolute;
};

// The synthesiser's phases reach a few thousand radians; gains and decays stay within e^±50.
const RangeCase kRanges[] = {
    {Fn::Sin, "sin", -3000.0, 3000.0, 1e-15, true},
    {Fn::Cos, "cos", -3000.0, 3000.0, 1e-15, true},
    {Fn::Exp, "exp", -50.0, 50.0, 1e-15, false},
    {Fn::Log, "log", 1e-9, 1e9, 1e-15, true},
    {Fn::Log10, "log10", 1e-9, 1e9, 1e-15, true},
    {Fn::Tanh, "tanh", -25.0, 25.0, 1e-15, true},
};

TEST(SoundMath, CloseToExactOverItsRanges) {
    for (const RangeCase& c : kRanges) {
        double worst = 0.0, at = 0.0;
        const int kSteps = 20011;  // prime, so the points fall off any period
        for (int i = 0; i <= kSteps; ++i) {
            const double x = c.fn == Fn::Log || c.fn == Fn::Log10
                                 ? c.from * std::pow(c.to / c.from, static_cast<double>(i) / kSteps)
                                 : c.from + (c.to - c.from) * i / kSteps;
            const double exact = Exact(c.fn, x);
            const double scale = c.absolute ? std::max(1.0, std::fabs(exact)) : std::fabs(exact);
            const double err = std::fabs(Ours(c.fn, x) - exact) / scale;
            if (err > worst) worst = err, at = x;
        }
        EXPECT_LE(worst, c.tolerance) << c.name << " is off by " << worst << " at " << at;
    }
}

TEST(SoundMath, EdgesAndSpecialValues) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(assetgen::Sin(0.0), 0.0);
    EXPECT_EQ(assetgen::Cos(0.0), 1.0);
    EXPECT_EQ(assetgen::Exp(0.0), 1.0);
    EXPECT_EQ(assetgen::Log(1.0), 0.0);
    EXPECT_EQ(assetgen::Log(0.0), -inf);
    EXPECT_TRUE(std::isnan(assetgen::Log(-1.0)));
    EXPECT_EQ(assetgen::Exp(1000.0), inf);
    EXPECT_EQ(assetgen::Exp(-1000.0), 0.0);
    EXPECT_EQ(assetgen::Tanh(30.0), 1.0);
    EXPECT_EQ(assetgen::Tanh(-30.0), -1.0);
    EXPECT_EQ(assetgen::Pow(0.0, 2.0), 0.0);
    // The levelling's decibels: 10^(-6/20) and 20 log10 of it back.
    EXPECT_NEAR(assetgen::Pow(10.0, -6.0 / 20.0), 0.50118723362727224, 1e-16);
    EXPECT_NEAR(20.0 * assetgen::Log10(assetgen::Pow(10.0, -6.0 / 20.0)), -6.0, 1e-14);
    // The notes: A4 an octave up.
    EXPECT_NEAR(assetgen::Pow(2.0, 1.0), 2.0, 4e-16);
}

}  // namespace
