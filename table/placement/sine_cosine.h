#pragma once

// Sine and cosine of x (radians), the same bits on every build: exact argument reduction
// for every finite x, evaluation in double-double arithmetic of plain double operations.
// NaN for x not finite. The error before the final rounding, bounded by its parts (the
// reduced angle exact to 106 bits, the Taylor remainder below 2^-110, a few double-double
// steps of 2^-104 each), is below 2^-100 of the result: the result is the correctly
// rounded one unless the exact value lies within 2^-100 of it from a halfway point between
// two doubles. This is an estimate from the parts, not a machine-checked proof; the MPFR
// test finds no such angle among millions, near multiples of pi/2 included.
struct sine_cosine {
    double sin;
    double cos;
};
sine_cosine sin_cos(double x);
