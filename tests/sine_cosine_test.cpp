/*
 * Checks sin_cos bit for bit against a table of known doubles, then checks that the infinities and
 * NaN give NaN for both results.
 */
#include "sine_cosine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

TEST(SineCosine, EdgesAndKnownValues)
{
    struct row {
        double x;
        double want_sin;
        double want_cos;
    };
    const row rows[] = {
        {0.0, 0.0, 1.0},
        {-0.0, -0.0, 1.0},
        {1e-300, 1e-300, 1.0},
        {-0x1p-28, -0x1p-28, 1.0},
        {1.5707963267948966, 1.0, 6.123233995736766e-17},
        {3.141592653589793, 1.2246467991473532e-16, -1.0},
        {-3.141592653589793, -1.2246467991473532e-16, -1.0},
        {1e22, -0.8522008497671888, 0.523214785395139},
        {1e300, -0.8178819121159085, -0.5753861119575491},
    };
    for (const row& r : rows) {
        sine_cosine got = sin_cos(r.x);
        // Bytes are compared because == takes -0.0 for 0.0: the second row asks that the sine of
        // -0.0 keep its sign.
        EXPECT_EQ(std::memcmp(&got.sin, &r.want_sin, sizeof got.sin), 0)
            << "sin " << r.x << ": " << got.sin;
        EXPECT_EQ(std::memcmp(&got.cos, &r.want_cos, sizeof got.cos), 0)
            << "cos " << r.x << ": " << got.cos;
    }
    for (double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        sine_cosine got = sin_cos(x);
        // An equality check could not be used here, since NaN compares unequal even to itself.
        EXPECT_TRUE(std::isnan(got.sin) && std::isnan(got.cos)) << x;
    }
}

}  // namespace
