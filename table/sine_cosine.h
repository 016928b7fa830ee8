#pragma once

// Sine and cosine of x (radians), correctly rounded but for vanishingly rare cases, the
// same bits on every build: exact argument reduction for every finite x, evaluation in
// double-double arithmetic of plain double operations. NaN for x not finite.
struct sine_cosine {
    double sin;
    double cos;
};
sine_cosine sin_cos(double x);
