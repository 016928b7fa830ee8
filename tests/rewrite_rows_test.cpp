#include "rewrite_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The loops the angle rule stands for, for angles where they end quickly.
double stepped_angle(double a)
{
    while (a >= 360)
        a -= 360;
    while (a < 0)
        a += 360;
    return a;
}

TEST(NormaliseAngle, EndsWhereTheStepsOf360End)
{
    const double angles[] = {0.0, -0.0, 10.0, 370.0, 360.0, 720.0, -720.0, -30.0, -360.0,
                             359.999999, -1e-300, -1e-14, 12345.678, -98765.4321, 1e6 + 0.5};
    for (double a : angles) {
        double got = normalise_angle(a);
        double want = stepped_angle(a);
        EXPECT_EQ(got, want) << "angle " << a;
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << "angle " << a;
    }
}

TEST(NormaliseAngle, IsBoundedForAnyValue)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(normalise_angle(inf), inf);
    EXPECT_EQ(normalise_angle(-inf), -inf);
    EXPECT_TRUE(std::isnan(normalise_angle(std::numeric_limits<double>::quiet_NaN())));
    for (double a : {1e300, -1e300, 1e20, -1e20, 9007199254740993.0}) {
        double got = normalise_angle(a);
        EXPECT_GE(got, 0.0) << a;
        EXPECT_LE(got, 360.0) << a;
    }
    EXPECT_EQ(normalise_angle(-1e-300), 360.0);  // -1e-300 + 360 rounds to 360
}

TEST(RotatePoint, TurnsAboutTheOrigin)
{
    point p{100, 0, 0};
    rotate_point(p, rotation_by(90));
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_EQ(p.y, 100);
    EXPECT_EQ(p.a, 90);
    point q{1, 2, 350};
    rotate_point(q, rotation_by(20));
    EXPECT_EQ(q.a, 10);
}

TEST(OffsetPoint, AddsOnlyToXAndY)
{
    point p{1.5, -2, 90};
    placement_params params{1, 2, 3, 100, 200, 45};
    offset_point(p, params);
    EXPECT_EQ(p.x, 101.5);
    EXPECT_EQ(p.y, 198);
    EXPECT_EQ(p.a, 90);
}

}  // namespace
