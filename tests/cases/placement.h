/*
 * Holds a table of inputs and wanted results for three commands that rewrite the x, y and angle
 * columns of a TAB-separated table, with an exact remainder that works out the wanted angle where
 * the input angle is huge. The wanted values follow three sums: offset adds dx and dy and leaves
 * the angle's value alone, rotation turns the point about the origin and adds da, and mirror gives
 * dx - x, y + dy and 180 - a + da. Rotation and mirror bring a finite angle to 0 or more and below
 * 360. The table is built on the first call and shared after that.
 */
#pragma once

// offset, rotation and mirror, case by case: run over memory streams and through the
// program on both builds.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The remainder by 360 of a whole a of 2^53 or more, in exact integer arithmetic (a is
// m * 2^k with m whole): where steps of 360 end, which no loop of them reaches in time.
inline std::uint64_t whole_remainder_360(double a)
{
    // The argument has to be finite and positive: the case for -3e18 passes 3e18 and subtracts the
    // result from 360, since converting a negative double to an unsigned type is undefined. Below
    // 2^52 the shift count would be negative, the loop would not run, and the result would be the
    // remainder of m instead of a.
    int exponent;
    // frexp gives a fraction from 0.5 to below 1 with a = fraction * 2^exponent. For 3e18 the
    // exponent is 62 and the fraction about 0.65.
    double fraction = std::frexp(a, &exponent);
    // A double has 53 significant bits, so scaling by 2^53 leaves a whole number from 2^52 to
    // below 2^53. Nothing is rounded, and it fits the 64-bit type.
    auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    std::uint64_t r = m % 360;
    // Each step doubles the number that r stands for, so after exponent - 53 steps r is the
    // remainder of m * 2^(exponent - 53), which is a. For 2^53, m is 2^52 with remainder 16, and
    // one doubling gives 32. r stays below 360, so r * 2 stays below 720 and cannot overflow, even
    // over the 944 steps that 1e300 takes.
    for (int k = exponent - 53; k > 0; --k)
        r = r * 2 % 360;
    // The result lies from 0 to 359. For 3e18 it is 120, so the case for -3e18 wants 360 - 120 =
    // 240. The mirror case takes % 360 after its subtraction, because a remainder of 0 would
    // otherwise give 360, which is outside the range of written angles.
    return r;
}

// The rows are brace-initialized in the order of these fields, so a new field belongs at the end
// with a default; anywhere else it would shift the strings of the existing rows into the wrong
// fields.
struct rewrite_case {
    const char* name;
    const char* command;  // "offset", "rotation" or "mirror"
    // Six entries: the columns of x, y and the angle, counted from 1, then dx, dy and da. When two
    // columns are the same, x wins over y and y over the angle: "1,1,1,5,7,0" turns a cell of 2
    // into 2 + 5 = 7, not 9. A column number that names no field of a line leaves that line's
    // fields as they are.
    std::string params;
    // Raw bytes of the table, so line ends, a missing final line feed, empty fields and NUL bytes
    // are part of what a case tries. A cell that is not a number counts as its leading number or
    // 0: with dx and dy of 1, "x" becomes 1.000000 and "8mm" becomes 9.000000.
    std::string input;
    // Rewritten cells have six decimals even when the value did not change, while other fields
    // keep their text. The sign of a zero counts: -0 plus -0 is wanted as -0.000000, but 0 plus -0
    // as 0.000000. Infinite and NaN cells come out as inf, -inf or nan.
    std::string want;        // LF-ended here, CR LF in the file
    // Empty means that no warning is wanted. A warning about the parameters starts with the
    // parameter text instead of the file name and comes before those about the table. One bad cell
    // and several have different wording; with several, the count comes first and the first cell's
    // place last.
    std::string warns = "";  // standard error, LF-ended here; the input's lines start
                             // "placetab: in.txt:"
};

// Being inline, the function can be defined in a header that several sources include, and they all
// share its one static vector.
inline const std::vector<rewrite_case>& rewrite_cases()
{
    // Angles are easy to check by hand: with da -0.5, mirror turns 540 into 180 - 540 - 0.5 =
    // -360.5, which two steps of 360 bring to 359.5. An input holding a NUL is built with an
    // explicit length, as in std::string("\0x\n", 3), because the constructor without one would
    // stop at the NUL and leave an empty string.
    static const std::vector<rewrite_case> cases = {
        {"worked example", "offset", "3,4,5,100,200,45", "id\tP1\t1.5\t-2\t90\tnote\n",
         "id\tP1\t101.500000\t198.000000\t90.000000\tnote\n"},
        {"columns 6 7 8", "offset", "6,7,8,100.0,200.0,90.0", "a\tb\tc\td\te\t1\t2\t3\n",
         "a\tb\tc\td\te\t101.000000\t202.000000\t3.000000\n"},
        {"no number reads as 0", "offset", "1,2,3,1,1,0", "x\t8mm\t\n",
         "1.000000\t9.000000\t0.000000\n",
         "placetab: in.txt: warning: 3 x, y or angle cells are not numbers, read as 0 or as "
         "their leading number; first: line 1, column 1, \"x\"\n"},
        {"x wins over y, y over a", "offset", "1,1,1,5,7,0", "2\tz\n", "7.000000\tz\n"},
        {"columns named last to first", "offset", "5,3,1,10,20,0", "1\t2\t3\t4\t5\tq\n",
         "1.000000\t2\t23.000000\t4\t15.000000\tq\n"},
        {"y wins over a", "offset", "9,2,2,5,7,0", "2\t3\n", "2\t10.000000\n",
         "placetab: in.txt: warning: an x, y or angle cell is not a number, read as 0 or as its "
         "leading number: line 1, column 9, missing\n"},
        {"columns outside the line are not written", "offset", "4,0,-1,5,7,0", "a\tb\tc\n",
         "a\tb\tc\n",
         "placetab: 4,0,-1,5,7,0: warning: 2 column numbers are not whole numbers from 1; "
         "first: column_y \"0\", read as 0, which names no column\n"
         "placetab: in.txt: warning: no line has column 4 (the widest has 3 fields); is the "
         "table TAB-separated? 1001 converts one that is not\n"},
        {"short line reads its own fields only", "offset", "2,3,4,1,1,0",
         "a\t10\t20\t30\nb\n", "a\t11.000000\t21.000000\t30.000000\nb\n"},
        {"empty fields kept", "offset", "2,3,4,0,0,0", "\t\t\t\t\n",
         "\t0.000000\t0.000000\t0.000000\t\n",
         "placetab: in.txt: warning: 3 x, y or angle cells are not numbers, read as 0 or as "
         "their leading number; first: line 1, column 2, \"\"\n"},
        {"non-finite values", "offset", "1,2,3,1,1,0", "inf\t-INF\tnan\n",
         "inf\t-inf\tnan\n"},
        {"beyond the range of a double", "offset", "1,2,3,0,0,0", "1e400\t1e-400\t-1e400\n",
         "inf\t0.000000\t-inf\n"},
        {"CR LF table", "offset", "2,3,4,1,1,1", "a\t1\t2\t3\r\nb\t4\t5\t6\r\n",
         "a\t2.000000\t3.000000\t3.000000\nb\t5.000000\t6.000000\t6.000000\n"},
        {"no final line feed", "offset", "1,2,3,1,1,1", "1\t2\t3", "2.000000\t3.000000\t3.000000\n"},
        {"rotation of (100, 0) by 90", "rotation", "1,2,3,0,0,90", "100\t0\t0\n",
         "0.000000\t100.000000\t90.000000\n"},
        {"angle 350 + 20", "rotation", "1,2,3,0,0,20", "0\t0\t350\n",
         "0.000000\t0.000000\t10.000000\n"},
        {"angle 10 - 30", "rotation", "1,2,3,0,0,-30", "0\t0\t10\n",
         "0.000000\t0.000000\t340.000000\n"},
        {"angle -720 + 0", "rotation", "1,2,3,0,0,0", "0\t0\t-720\n",
         "0.000000\t0.000000\t0.000000\n"},
        {"rotation ignores dx and dy", "rotation", "1,2,3,50,60,180", "1\t2\t0\n",
         "-1.000000\t-2.000000\t180.000000\n"},
        {"huge angle ends", "rotation", "1,2,3,0,0,0", "0\t0\t1e300\n",
         "0.000000\t0.000000\t" + std::to_string(whole_remainder_360(1e300)) + ".000000\n"},
        {"huge angles end where the steps of 360 would", "rotation", "1,2,3,0,0,0",
         "0\t0\t1.2345e300\n0\t0\t-3e18\n",
         "0.000000\t0.000000\t" + std::to_string(whole_remainder_360(1.2345e300)) +
             ".000000\n0.000000\t0.000000\t" + std::to_string(360 - whole_remainder_360(3e18)) +
             ".000000\n"},
        {"non-finite angle written as it is", "rotation", "1,2,3,0,0,10", "0\t0\tinf\n",
         "0.000000\t0.000000\tinf\n"},
        {"non-finite and out of range in one table", "offset", "1,2,3,0,0,0",
         "inf\t-INF\tnan\n1e400\t1e-400\t-1e400\n", "inf\t-inf\tnan\ninf\t0.000000\t-inf\n"},
        {"CR LF, a blank line ends it", "offset", "2,3,4,1,1,1", "a\t1\t2\t3\r\n\r\nb\t4\t5\t6\r\n",
         "a\t2.000000\t3.000000\t3.000000\n",
         "placetab: in.txt: warning: line 2 is empty and ends the table; the lines after it were "
         "not read\n"},
        {"1e300 degrees", "rotation", "1,2,3,0,0,1e300", "1\t2\t3\n", "0.827164\t-2.077450\t0.000000\n"},
        {"mirror: x from dx, y plus dy, 180 - a + da", "mirror", "1,2,3,10,5,0", "3\t4\t90\n",
         "7.000000\t9.000000\t90.000000\n"},
        {"mirror: angles at the edges", "mirror", "1,2,3,0,0,0",
         "0\t0\t0\n0\t0\t180\n0\t0\t360\n0\t0\t-0\n0\t0\t-180\n0\t0\t539.5\n",
         "0.000000\t0.000000\t180.000000\n0.000000\t0.000000\t0.000000\n"
         "0.000000\t0.000000\t180.000000\n0.000000\t0.000000\t180.000000\n"
         "0.000000\t0.000000\t0.000000\n0.000000\t0.000000\t0.500000\n"},
        {"mirror: da brought in too", "mirror", "1,2,3,0,0,180", "-1.5\t2\t0\n1\t1\t90\n",
         "1.500000\t2.000000\t0.000000\n-1.000000\t1.000000\t270.000000\n"},
        {"mirror: angles and a da in their digits, on and past the ends", "mirror", "2,3,4,0,0,-0.5",
         "p\t0\t0\t0\nq\t1\t1\t180.5\nq\t1\t1\t-179.5\nq\t1\t1\t540\nq\t1\t1\t359.999999\n"
         "q\t1\t1\t-539.5\nq\t1\t1\t-180.5\nq\t1\t1\t1e1\n",
         "p\t0.000000\t0.000000\t179.500000\nq\t-1.000000\t1.000000\t359.000000\n"
         "q\t-1.000000\t1.000000\t359.000000\nq\t-1.000000\t1.000000\t359.500000\n"
         "q\t-1.000000\t1.000000\t179.500001\nq\t-1.000000\t1.000000\t359.000000\n"
         "q\t-1.000000\t1.000000\t0.000000\nq\t-1.000000\t1.000000\t169.500000\n"},
        {"rotation: angles and a da in their digits, on and past the ends", "rotation", "2,3,4,0,0,-0.5",
         "p\t0\t0\t0\nq\t0\t0\t-359.5\nq\t0\t0\t0.5\nq\t0\t0\t-360.5\nq\t0\t0\t719.999999\n"
         "q\t0\t0\t359.5\nq\t0\t0\t-0\nq\t0\t0\t1e1\n",
         "p\t0.000000\t0.000000\t359.500000\nq\t0.000000\t0.000000\t0.000000\n"
         "q\t0.000000\t0.000000\t0.000000\nq\t0.000000\t0.000000\t359.000000\n"
         "q\t0.000000\t0.000000\t359.499999\nq\t0.000000\t0.000000\t359.000000\n"
         "q\t0.000000\t0.000000\t359.500000\nq\t0.000000\t0.000000\t9.500000\n"},
        {"mirror: a very large angle", "mirror", "1,2,3,0,0,0", "0\t0\t1.2345e300\n",
         "0.000000\t0.000000\t" + std::to_string((360 - whole_remainder_360(1.2345e300)) % 360) +
             ".000000\n"},
        {"mirror: an angle that is not finite", "mirror", "1,2,3,0,0,0", "0\t0\tinf\n",
         "0.000000\t0.000000\t-inf\n"},
        // Decimals of up to seven digits and six places are added in their digits, the rest
        // (and every row of another dx) as doubles: both give the doubles' bytes, signed
        // zeros, carries and the limits of the digits' path among them.
        {"offset: decimals added as doubles add them", "offset", "1,2,3,0.5,-0.000001,0",
         "-0.5\t0.000001\t-0\n-0\t-0\t1.5\n9999999.999999\t-9999999.999999\t12.5\n"
         "12345678.25\t1.1234567\t1e1\n.5\t5.\t+7\n",
         "0.000000\t0.000000\t-0.000000\n0.500000\t-0.000001\t1.500000\n"
         "10000000.499999\t-10000000.000000\t12.500000\n12345678.750000\t1.123456\t10.000000\n"
         "1.000000\t4.999999\t7.000000\n"},
        {"offset: -0 and -0 make -0", "offset", "1,2,3,-0,-0,0", "-0\t0\t0\n",
         "-0.000000\t0.000000\t0.000000\n"},
        {"mirror: dx less x keeps the zeros' signs", "mirror", "1,2,3,-0,0.25,0",
         "0\t-0.25\t90\n-0\t1\t0\n",
         "-0.000000\t0.000000\t90.000000\n0.000000\t1.250000\t180.000000\n"},
        // Past line 1, a row of numbers is split only through the widest column and the
        // rest copied as one: more fields (empty ones, a last TAB), exactly as many, fewer,
        // and a cell that is no number, which take the whole split.
        {"rows past line 1 of every width", "offset", "2,3,4,1.5,-2,0",
         "h\t0\t0\t0\na\t1\t2\t3\tx\t\ty\t\nb\t1.25\t-2.5\t90\nc\t1\t2\nd\t1\tq\t3\tz\n"
         "e\t-1.5\t2\t45\nf\t1\t2\t3\t\n",
         "h\t1.500000\t-2.000000\t0.000000\na\t2.500000\t0.000000\t3.000000\tx\t\ty\t\n"
         "b\t2.750000\t-4.500000\t90.000000\nc\t2.500000\t0.000000\nd\t2.500000\t-2.000000\t3.000000\tz\n"
         "e\t0.000000\t0.000000\t45.000000\nf\t2.500000\t0.000000\t3.000000\t\n",
         "placetab: in.txt: warning: 2 x, y or angle cells are not numbers, read as 0 or as their "
         "leading number; first: line 4, column 4, missing\n"},
        {"mirror: rows past line 1 of every width", "mirror", "2,3,4,1.5,-2,0",
         "h\t0\t0\t0\na\t1\t2\t3\tx\t\ty\t\nb\t1.25\t-2.5\t90\nc\t1\t2\nd\t1\tq\t3\tz\n",
         "h\t1.500000\t-2.000000\t180.000000\na\t0.500000\t0.000000\t177.000000\tx\t\ty\t\n"
         "b\t0.250000\t-4.500000\t90.000000\nc\t0.500000\t0.000000\nd\t0.500000\t-2.000000\t177.000000\tz\n",
         "placetab: in.txt: warning: 2 x, y or angle cells are not numbers, read as 0 or as their "
         "leading number; first: line 4, column 4, missing\n"},
        {"rotation: rows past line 1 of every width", "rotation", "2,3,4,0,0,90",
         "h\t0\t0\t0\na\t1\t2\t3\tx\t\ty\t\nb\t1.25\t-2.5\t90\nc\t1\t2\nd\t1\tq\t3\tz\n"
         "e\t-1.5\t2\t45\nf\t1\t2\t3\t\n",
         "h\t0.000000\t0.000000\t90.000000\na\t-2.000000\t1.000000\t93.000000\tx\t\ty\t\n"
         "b\t2.500000\t1.250000\t180.000000\nc\t-2.000000\t1.000000\nd\t0.000000\t1.000000\t93.000000\tz\n"
         "e\t-2.000000\t-1.500000\t135.000000\nf\t-2.000000\t1.000000\t93.000000\t\n",
         "placetab: in.txt: warning: 2 x, y or angle cells are not numbers, read as 0 or as their "
         "leading number; first: line 4, column 4, missing\n"},
        {"a line with no field", "offset", "1,2,3,0,0,0", std::string("\0x\n", 3), "",
         "placetab: in.txt: warning: a line holds a NUL byte and was cut there: line 1\n"},
    };
    // The vector lives until the program ends, so callers may keep the reference or pointers to
    // its rows.
    return cases;
}
