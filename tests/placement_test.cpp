/*
 * Checks the arithmetic on a point and then the rewriting of whole rows that uses it. Angles are
 * compared with plain steps of 360, a turn about a centre with a separate long double computation,
 * and the angle worked out in decimal digits with the printed doubles. The row tests parse or
 * build the parameters, run rewrite_rows over text in memory and compare status, output and
 * warnings.
 */
#include "placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "cases/placement.h"
#include "placement_params.h"
#include "stream_run.h"
#include "text_values.h"

namespace {

// The loops the angle rule stands for, for angles where they end quickly.
double stepped_angle(double a)
{
    // Ends only for moderate angles: infinity less 360 is still infinity, and at 1e20 a step of
    // 360 is lost in rounding.
    while (a >= 360)
        a -= 360;
    // Runs after the loop above, so a sum that rounds up to 360 is not stepped down again: -1e-14
    // gives 360, not 0.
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
        // EXPECT_EQ takes 0.0 and -0.0 as equal, so the sign needs its own check: -0.0 must stay
        // negative, while -360 must end at a positive 0.
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << "angle " << a;
    }
}

TEST(NormaliseAngle, IsBoundedForAnyValue)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(normalise_angle(inf), inf);
    EXPECT_EQ(normalise_angle(-inf), -inf);
    EXPECT_TRUE(std::isnan(normalise_angle(std::numeric_limits<double>::quiet_NaN())));
    // Steps of 360 would take too long here or never end, so only the range is checked. The upper
    // end is included because a tiny negative remainder plus 360 can round to 360.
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
    // The double nearest to pi/2 has a cosine of about 6e-17 rather than 0, so x needs a
    // tolerance, while the sine rounds to exactly 1 and y can be compared exactly.
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_EQ(p.y, 100);
    EXPECT_EQ(p.a, 90);
    point q{1, 2, 350};
    rotate_point(q, rotation_by(20));
    EXPECT_EQ(q.a, 10);
}

TEST(RotatePointAbout, AgreesWithAComputationOfItsOwn)
{
    // The point turned about (X, Y), then moved by dx and dy, in long double arithmetic.
    const long double pi = 3.141592653589793238462643383279502884L;
    for (double da : {30.0, 45.0, 90.0, 123.456, -77.0, 1e6})
        for (double about : {0.0, 10.5, -250.0})
            for (point start : {point{1, 2, 0}, point{-300.25, 120.5, 350}, point{0, 0, 10}}) {
                placement_params params{1, 2, 3, 0.5, -7, da};
                point p = start;
                rotate_point_about(p, rotation_by(da), about, -about, params);
                long double theta = static_cast<long double>(da) * pi / 180;
                // The centre is (about, -about), hence the plus in v. For about 10.5 and the point
                // (1, 2), u is -9.5 and v is 12.5.
                long double u = start.x - about, v = start.y + about;
                long double x = about + (std::cos(theta) * u - std::sin(theta) * v) + 0.5L;
                long double y = -about + (std::sin(theta) * u + std::cos(theta) * v) - 7;
                EXPECT_NEAR(p.x, static_cast<double>(x), 1e-9) << da << " about " << about;
                EXPECT_NEAR(p.y, static_cast<double>(y), 1e-9) << da << " about " << about;
                // The angle is only added and normalised, with no sine or cosine in it, so it must
                // agree exactly: 350 turned by 30 gives 20.
                EXPECT_EQ(p.a, normalise_angle(start.a + da)) << da;
            }
}

// Rotation's and mirror's angle in the digits, where it is taken, against the doubles of
// rotate_point and mirror_point printed: random angles and turns, and angles on and beside
// each end of the steps of 360, where the digits must give way to the doubles.
TEST(TurnedAngleExactly, PrintsAsTheDoublesOrLeavesThemTheAngle)
{
    // A fixed seed gives the same angles on every run, so a failure can be repeated.
    std::mt19937_64 random(1227);
    // Writes a count of millionths as a decimal with six places. The sign is put in separately,
    // because -5 / 1000000 is 0 and would lose it: -5 must become "-0.000005".
    auto text_of = [&](std::int64_t millionths) {
        char text[40];
        std::snprintf(text, sizeof text, "%s%lld.%06lld", millionths < 0 ? "-" : "",
                      static_cast<long long>(std::llabs(millionths) / 1000000),
                      static_cast<long long>(std::llabs(millionths) % 1000000));
        return std::string(text);
    };
    // Works the angle out both ways from the same two texts and compares the printed forms, but
    // only if the digits took the case. The ASSERT macros need a function returning void, so taken
    // goes back by reference.
    auto check = [&](const std::string& ta, const std::string& tda, bool mirrored, bool& taken) {
        exact_decimal a, da, turned;
        std::size_t used;
        ASSERT_TRUE(read_exact_decimal(ta.data(), ta, a, used)) << ta;
        ASSERT_TRUE(read_exact_decimal(tda.data(), tda, da, used)) << tda;
        point p{0, 0, real_value(ta)};
        if (mirrored)
            mirror_point(p, {1, 2, 3, 0, 0, real_value(tda)});
        else
            rotate_point(p, rotation_by(real_value(tda)));
        char ours[fixed_text_capacity], theirs[fixed_text_capacity];
        taken = turned_angle_exactly(a, da, mirrored, turned);
        if (taken) {
            ASSERT_EQ(std::string_view(ours, format_exact_decimal(turned, ours)),
                      std::string_view(theirs, format_fixed(p.a, theirs)))
                << (mirrored ? "mirror" : "rotation") << ": a " << ta << ", da " << tda;
        }
    };
    const std::int64_t unit = 1000000, ends[] = {-360 * unit, 0, 360 * unit, 720 * unit};
    for (int i = 0; i < 600000; ++i) {
        bool mirrored = i % 2 != 0;
        std::int64_t da = static_cast<std::int64_t>(random() % (2000 * unit)) - 1000 * unit;
        // A quarter of the rounds draw da from a far wider range, up to ten million degrees either
        // way. These indices are also among those that place a near an end below, so the sum still
        // falls near the limits.
        if (i % 8 < 2)
            da = static_cast<std::int64_t>(random() % (20000000 * unit)) - 10000000 * unit + 1;
        std::int64_t a = static_cast<std::int64_t>(random() % (1440 * unit)) - 720 * unit;
        std::int64_t end = ends[random() % 4], beside = static_cast<std::int64_t>(random() % 5) - 2;
        // Solves the sum for a. Mirrored with da 30, end 360 and beside one millionth, a is
        // -149.999999, and 180 - a + da is 359.999999.
        if (i % 4 < 2)  // the sum on an end, or a millionth or two beside it
            a = (mirrored ? 180 * unit + da - end : end - da) + beside;
        if (a <= -10000000 * unit || a >= 10000000 * unit)
            continue;
        bool taken;
        check(text_of(a), text_of(da), mirrored, taken);
        // A failed ASSERT inside the lambda leaves only the lambda, so the test has to stop itself
        // here.
        if (HasFatalFailure())
            return;
        std::int64_t sum = (mirrored ? 180 * unit - a : a) + da;
        bool on_end = sum == ends[0] || sum == ends[1] || sum == ends[2] || sum == ends[3];
        // The digits must take each sum strictly between -360 and 720 except 0 and 360 themselves:
        // 359.999999 is taken, 360 is left to the doubles. The check below goes both ways, so
        // declining a sum inside the range fails too.
        bool inside = sum > ends[0] && sum < ends[3] && !on_end;
        ASSERT_EQ(taken, inside) << (mirrored ? "mirror" : "rotation") << ": a " << text_of(a)
                                 << ", da " << text_of(da);
    }
    // -0 and a sign given, as a column holds them.
    for (const char* a : {"-0", "+180", "-180.5", "540", "-0.000001"})
        for (const char* da : {"0", "-0", "180"})
            for (bool mirrored : {false, true}) {
                // Not checked afterwards: for these texts only the agreement of the printed angles
                // counts, whether or not the digits take them.
                bool taken;
                check(a, da, mirrored, taken);
            }
}

TEST(OffsetPoint, AddsOnlyToXAndY)
{
    // da is 45 here to show that an offset ignores it: the angle stays 90.
    point p{1.5, -2, 90};
    placement_params params{1, 2, 3, 100, 200, 45};
    offset_point(p, params);
    EXPECT_EQ(p.x, 101.5);
    EXPECT_EQ(p.y, 198);
    EXPECT_EQ(p.a, 90);
}

TEST(RewriteRows, OverStreams)
{
    for (const rewrite_case& c : rewrite_cases()) {
        placement_params params;
        warning_list param_warnings;
        error_record err;
        ASSERT_EQ(parse_placement_params(c.params.c_str(), params, param_warnings, err), 0) << c.name;
        std::string word = c.command;
        // A command other than "offset" or "mirror" runs as a rotation, so a misspelt word in a
        // case would not be reported as such.
        point_transform transform = word == "offset"   ? point_transform::offset
                                    : word == "mirror" ? point_transform::mirror
                                                       : point_transform::rotation;
        placement_inputs inputs{transform, params};
        stream_run got = run_over_memory(rewrite_rows, inputs, c.input);
        EXPECT_EQ(got.status, 0) << c.name;
        EXPECT_EQ(got.out, crlf(c.want)) << c.name;
        EXPECT_EQ(printed(got.warnings), input_warnings(c.warns)) << c.name;
    }
}

TEST(RewriteRows, WarnsOfCellsOnceWithTheFirst)
{
    std::string input;
    for (int i = 0; i < 1000; ++i)
        input += "P\tX\t" + std::to_string(i) + "\n";
    // Columns 2, 3 and 4 hold x, y and the angle. In each line "X" is no number and column 4 is
    // missing, while column 3 is good, so 1000 lines give 2000 bad cells.
    placement_inputs inputs{point_transform::offset, {2, 3, 4, 0, 0, 0}};
    stream_run got = run_over_memory(rewrite_rows, inputs, input);
    ASSERT_EQ(got.warnings.size(), 1u);
    EXPECT_EQ(got.warnings[0].where, "in.txt");
    EXPECT_EQ(got.warnings[0].what,
              "2000 x, y or angle cells are not numbers, read as 0 or as their leading number; "
              "first: line 1, column 2, \"X\"");
}

}  // namespace
