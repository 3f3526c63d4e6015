// The sound generator's own sine, cosine, exponential, logarithms, power and tanh: plain
// arithmetic with no float contraction, so that the same samples come out on every machine.
// The system's maths library rounds its last bit differently from one platform to the next.
#pragma once

namespace assetgen {

double Sin(double x);
double Cos(double x);
double Exp(double x);
double Log(double x);    // natural; -inf at 0, NaN below
double Log10(double x);
double Pow(double base, double exponent);  // base > 0, or 0 with exponent > 0
double Tanh(double x);

}  // namespace assetgen
