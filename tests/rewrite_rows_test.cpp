/*
 * Checks the angle rule, the turn about the origin and the offset on single points, then
 * rewrite_rows on whole texts. The table rows carry a transform, its parameters, an input and the
 * expected text; run_over_memory feeds the input through and collects status, output and warnings.
 * The output is compared as text, so number format and line ends count as well as values.
 */
#include "rewrite_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "stream_run.h"

namespace {

// The loops the angle rule stands for, for angles where they end quickly.
double stepped_angle(double a)
{
    // Each step is a rounded subtraction, and normalise_angle must match the result exactly, not
    // just nearly. 1000000.5 takes 2777 steps and ends at 280.5.
    while (a >= 360)
        a -= 360;
    while (a < 0)
        a += 360;
    return a;
}

TEST(NormaliseAngle, EndsWhereTheStepsOf360End)
{
    // The list covers both signs of zero, exact multiples of 360 and values just beside them,
    // where a wrong comparison or a lost sign would show.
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
    // Beyond 2^53 neighbouring doubles are at least 2 apart, so these values test only that the
    // result stays in range.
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
    // Exact, because the sine of 90 degrees comes out as 1; x above keeps a tiny remainder from
    // the cosine.
    EXPECT_EQ(p.y, 100);
    EXPECT_EQ(p.a, 90);
    point q{1, 2, 350};
    rotate_point(q, rotation_by(20));
    // 350 + 20 is 370, one step past the end, so it wraps to 10.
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

TEST(RewriteRows, OverStreams)
{
    struct row {
        const char* name;
        point_transform transform;
        placement_params params;
        std::string input;
        std::string want;  // LF-ended here
    };
    // Cells that are rewritten get six decimals, and other cells pass through. When columns
    // coincide, one value is written: with all three on column 1, 2 becomes 7 from dx, and dy is
    // not added. An angle of 10 turned by -30 is -20 and is written as 340. The last input gives
    // its length, since a plain literal would stop at the NUL.
    const row rows[] = {
        {"offset", point_transform::offset, {3, 4, 5, 100, 200, 45}, "id\tP1\t1.5\t-2\t90\tnote\n",
         "id\tP1\t101.500000\t198.000000\t90.000000\tnote\n"},
        {"no number reads as 0", point_transform::offset, {1, 2, 3, 1, 1, 0}, "x\t8mm\t\n",
         "1.000000\t9.000000\t0.000000\n"},
        {"x wins over y, y over a", point_transform::offset, {1, 1, 1, 5, 7, 0}, "2\tz\n",
         "7.000000\tz\n"},
        {"columns outside the line are not written", point_transform::offset, {4, 0, -1, 5, 7, 0},
         "a\tb\tc\n", "a\tb\tc\n"},
        {"non-finite and out of range", point_transform::offset, {1, 2, 3, 0, 0, 0},
         "inf\t-INF\tnan\n1e400\t1e-400\t-1e400\n", "inf\t-inf\tnan\ninf\t0.000000\t-inf\n"},
        {"CR LF, blank line ends it", point_transform::offset, {2, 3, 4, 1, 1, 1},
         "a\t1\t2\t3\r\n\r\nb\t4\t5\t6\r\n", "a\t2.000000\t3.000000\t3.000000\n"},
        {"rotation by 90", point_transform::rotation, {1, 2, 3, 0, 0, 90}, "100\t0\t0\n",
         "0.000000\t100.000000\t90.000000\n"},
        {"angle normalised", point_transform::rotation, {1, 2, 3, 0, 0, -30}, "0\t0\t10\n",
         "0.000000\t0.000000\t340.000000\n"},
        {"1e300 degrees", point_transform::rotation, {1, 2, 3, 0, 0, 1e300}, "1\t2\t3\n",
         "0.827164\t-2.077450\t0.000000\n"},
        {"a line with no field", point_transform::offset, {1, 2, 3, 0, 0, 0},
         std::string("\0x\n", 3), ""},
    };
    for (const row& r : rows) {
        rewrite_inputs inputs{"in.txt", "out.txt", r.transform, r.params};
        stream_run got = run_over_memory(rewrite_rows, inputs, r.input);
        EXPECT_EQ(got.status, 0) << r.name;
        // The expected texts end lines with LF, so crlf converts them before the comparison.
        EXPECT_EQ(got.out, crlf(r.want)) << r.name;
    }
}

TEST(RewriteRows, WarnsOfCellsOnceWithTheFirst)
{
    std::string input;
    for (int i = 0; i < 1000; ++i)
        input += "P\tX\t" + std::to_string(i) + "\n";
    rewrite_inputs inputs{"in.txt", "out.txt", point_transform::offset, {2, 3, 4, 0, 0, 0}};
    stream_run got = run_over_memory(rewrite_rows, inputs, input);
    // Bad cells are gathered into one warning for the whole run, however many lines hold them. The
    // missing angle in column 4 counts beside the "X", which makes two for each of the 1000 lines.
    ASSERT_EQ(got.warnings.size(), 1u);
    EXPECT_EQ(got.warnings[0].where, "in.txt");
    EXPECT_EQ(got.warnings[0].what,
              "2000 x, y or angle cells are not numbers, read as 0 or as their leading number; "
              "first: line 1, column 2, \"X\"");
}

}  // namespace
