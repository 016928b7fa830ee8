// offset and rotation end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "workdir.h"

namespace {

// One run of the program with everything expected from it. The name only labels failure messages,
// and params reaches the program as a single comma-separated argument.
struct row {
    const char* name;
    const char* command;
    std::string params;
    std::string input;
    std::string want;  // LF-ended here, CR LF in the file
    // The default lets a row leave this out, which means no warning is expected. Warnings are
    // compared in full, so an extra or reworded one fails the row.
    std::string warns = "";  // standard error, LF-ended here
};

// Each call builds its own workdir. The checks are EXPECT, not ASSERT, so a wrong status still
// lets the streams and the file be compared.
void expect_rewrites(const row& r)
{
    workdir dir;
    dir.write("in.txt", r.input);
    run_result run = dir.run({r.command, "in.txt", "out.txt", r.params});
    // Rows that expect warnings must end with status 0 too: a bad cell or column number does not
    // fail the run.
    EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
    EXPECT_EQ(run.out, "") << r.name;
    EXPECT_EQ(run.err, stderr_text(r.warns)) << r.name;
    // The input goes in with the line ends the row gives, while the output must have CR LF
    // whichever they were and even if the last line had none.
    EXPECT_EQ(dir.read("out.txt"), crlf(r.want)) << r.name << "\n" << dir.describe(run);
}

// The params are the x, y and angle columns counted from 1, then dx, dy and an angle. With
// 3,4,5,100,200,45 offset turns 1.5 and -2 into 101.500000 and 198.000000; the angle cell stays
// 90, so the 45 has no effect. Where columns coincide one value is written: 1,1,1,5,7,0 on a cell
// of 2 gives x 2 + 5 = 7, not y 2 + 7 = 9.
TEST(CliRewriteRows, Offset)
{
    // Rotation is about the origin, with positive angles taking (100, 0) to (0, 100), and adds its
    // angle to the cell. A finite sum is brought into 0 up to 360: 350 + 20 gives 10, 10 - 30
    // gives 340. Repeated subtraction would never finish on 1e300, since taking 360 from it leaves
    // the same double.
    const row rows[] = {
        {"worked example", "offset", "3,4,5,100,200,45", "id\tP1\t1.5\t-2\t90\tnote\n",
         "id\tP1\t101.500000\t198.000000\t90.000000\tnote\n"},
        {"columns 6 7 8", "offset", "6,7,8,100.0,200.0,90.0", "a\tb\tc\td\te\t1\t2\t3\n",
         "a\tb\tc\td\te\t101.000000\t202.000000\t3.000000\n"},
        {"no number reads as 0", "offset", "1,2,3,1,1,0", "x\t8mm\t\n",
         "1.000000\t9.000000\t0.000000\n",
         "placetab: in.txt: warning: 3 x, y or angle cells are not numbers, read as 0 or as "
         "their leading number; first: line 1, column 1, \"x\"\n"},
        {"x wins over y, y over a", "offset", "1,1,1,5,7,0", "2\tz\n", "7.000000\tz\n"},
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
         "0.000000\t0.000000\t" + [] { char b[400]; std::snprintf(b, sizeof b, "%f", std::fmod(1e300, 360.0)); return std::string(b); }() + "\n"},
        {"non-finite angle written as it is", "rotation", "1,2,3,0,0,10", "0\t0\tinf\n",
         "0.000000\t0.000000\tinf\n"},
    };
    for (const row& r : rows)
        expect_rewrites(r);
}

TEST(CliRewriteRows, RotationGivesTheSameBytesOnEveryBuild)
{
    // Correctly rounded sine and cosine, however large the angle; the 32-bit C library's
    // reduction with a short pi gave other bytes in these rows.
    const std::string table = "1\t2\t3\n1000000000000000\t0\t0\n1234.5678\t-987.125\t0\n";
    // Near 1e15 neighbouring doubles are 0.125 apart, so a last-bit difference shows in the six
    // decimals. The 0.061232 under 90 degrees is 1e15 times the cosine of the double nearest pi/2,
    // about 6.1e-17; snapping it to zero would change the bytes. Only the angle column shows the
    // reduced angle: -1e22 degrees writes 80, yet the points are not those of a turn by 80.
    const row rows[] = {
        {"1e300 degrees", "rotation", "1,2,3,0,0,1e300", table,
         "0.827164\t-2.077450\t0.000000\n"
         "-665547424946190.500000\t-746355562146819.500000\t0.000000\n"
         "-1558.409654\t-264.448043\t0.000000\n"},
        {"90 degrees of a large point", "rotation", "1,2,3,0,0,90", table,
         "-2.000000\t1.000000\t93.000000\n0.061232\t1000000000000000.000000\t90.000000\n"
         "987.125000\t1234.567800\t90.000000\n"},
        {"33.3 degrees", "rotation", "1,2,3,0,0,33.3", table,
         "-0.262238\t2.220638\t36.300000\n"
         "835807361368270.250000\t549022817998131.812500\t33.300000\n"
         "1573.815005\t-147.240449\t33.300000\n"},
        {"-1e22 degrees", "rotation", "1,2,3,0,0,-1e22", table,
         "-1.059050\t-1.969369\t80.000000\n"
         "-999557482768501.875000\t29746237434271.355469\t80.000000\n"
         "-1204.658228\t1023.411927\t80.000000\n"},
        {"a tenth of a degree", "rotation", "1,2,3,0,0,0.1", table,
         "0.996508\t2.001742\t3.100000\n"
         "999998476913287.750000\t1745328365898.308838\t0.100000\n"
         "1236.288777\t-984.968770\t0.100000\n"},
    };
    for (const row& r : rows)
        expect_rewrites(r);
}

TEST(CliRewriteRows, DashIsStandardOutput)
{
    // A shift by 0 and a turn by 0 give the same text, so one expected string serves both
    // commands.
    for (const char* word : {"offset", "rotation"}) {
        workdir dir;
        dir.write("in.txt", "1\t2\t3\n4\t5\t6\n");
        run_result run = dir.run({word, "in.txt", "-", "1,2,3,0,0,0"});
        EXPECT_EQ(run.status, 0) << dir.describe(run);
        EXPECT_EQ(run.err, "") << dir.describe(run);
        EXPECT_EQ(run.out, crlf("1.000000\t2.000000\t3.000000\n4.000000\t5.000000\t6.000000\n"))
            << dir.describe(run);
        // Taking the dash for a path would leave such a file behind.
        EXPECT_FALSE(dir.exists("-")) << "a file named - was created";
    }
}

TEST(CliRewriteRows, DashLeavesAFileNamedDashAlone)
{
    workdir dir;
    dir.write("in.txt", "1\t2\t3\n");
    // The file exists before the run, so opening the dash as an output path would overwrite it.
    dir.write("-", "the user's own file\n");
    run_result run = dir.run({"offset", "in.txt", "-", "1,2,3,1,0,0"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(run.err, "") << dir.describe(run);
    EXPECT_EQ(dir.read("-"), "the user's own file\n");
}

TEST(CliRewriteRows, LongLinesAndFieldsWhole)
{
    // The line is over 10000 characters long, with a wide field on each side of the numbers, so a
    // shorter fixed buffer would cut or split it.
    std::string wide(5000, 'w');
    std::string input = wide + "\t1\t2\t3\t" + wide + "\n";
    expect_rewrites({"long", "offset", "2,3,4,1,1,0", input,
                     wide + "\t2.000000\t3.000000\t3.000000\t" + wide + "\n"});
}

}  // namespace
