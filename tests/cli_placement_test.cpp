// offset and rotation end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "cases/placement.h"
#include "workdir.h"

namespace {

// One job to run and what it must print and write. A row that leaves warns out expects an empty
// standard error.
struct row {
    const char* name;
    const char* command;
    std::string params;
    std::string input;
    std::string want;  // LF-ended here, CR LF in the file
    std::string warns = "";  // standard error, LF-ended here
};

void expect_rewrites(const row& r)
{
    // A workdir for each row, so an out.txt left by one row cannot pass for the next one's.
    workdir dir;
    dir.write("in.txt", r.input);
    run_result run = dir.run({r.command, "in.txt", "out.txt", r.params});
    EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
    EXPECT_EQ(run.out, "") << r.name;
    // Compared whole: a warning the row does not list fails it just as a missing one does.
    EXPECT_EQ(run.err, stderr_text(r.warns)) << r.name;
    EXPECT_EQ(dir.read("out.txt"), crlf(r.want)) << r.name << "\n" << dir.describe(run);
}

TEST(CliRewriteRows, OffsetAndRotation)
{
    for (const rewrite_case& c : rewrite_cases())
        expect_rewrites({c.name, c.command, c.params, c.input, c.want, c.warns});
}

TEST(CliRewriteRows, RotationGivesTheSameBytesOnEveryBuild)
{
    // Correctly rounded sine and cosine, however large the angle; the 32-bit C library's
    // reduction with a short pi gave other bytes in these rows.
    const std::string table = "1\t2\t3\n1000000000000000\t0\t0\n1234.5678\t-987.125\t0\n";
    // A turn by 90 sends (1, 2) to (-2, 1) and the angle 3 to 93. The point at 1e15 keeps an x of
    // 0.061232, as 90 degrees in radians is no exact double. In the -1e22 rows the 3 is lost in
    // the sum, so all three angles come out as 80.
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
    for (const char* word : {"offset", "rotation"}) {
        workdir dir;
        dir.write("in.txt", "1\t2\t3\n4\t5\t6\n");
        // Zero amounts leave the values alone under both words, so one expected text serves both;
        // the six decimals are the only change.
        run_result run = dir.run({word, "in.txt", "-", "1,2,3,0,0,0"});
        EXPECT_EQ(run.status, 0) << dir.describe(run);
        EXPECT_EQ(run.err, "") << dir.describe(run);
        EXPECT_EQ(run.out, crlf("1.000000\t2.000000\t3.000000\n4.000000\t5.000000\t6.000000\n"))
            << dir.describe(run);
        EXPECT_FALSE(dir.exists("-")) << "a file named - was created";
    }
}

TEST(CliRewriteRows, DashLeavesAFileNamedDashAlone)
{
    workdir dir;
    dir.write("in.txt", "1\t2\t3\n");
    // Written before the run, so a job that opened "-" by name for writing would change these
    // bytes.
    dir.write("-", "the user's own file\n");
    run_result run = dir.run({"offset", "in.txt", "-", "1,2,3,1,0,0"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(run.err, "") << dir.describe(run);
    EXPECT_EQ(dir.read("-"), "the user's own file\n");
}

TEST(CliRewriteRows, LongLinesAndFieldsWhole)
{
    // The line is over 10000 bytes long, so a fixed buffer of a smaller size would cut or split
    // it. The offset makes 1 and 2 into 2 and 3, and the angle stays 3.
    std::string wide(5000, 'w');
    std::string input = wide + "\t1\t2\t3\t" + wide + "\n";
    expect_rewrites({"long", "offset", "2,3,4,1,1,0", input,
                     wide + "\t2.000000\t3.000000\t3.000000\t" + wide + "\n"});
}

}  // namespace
