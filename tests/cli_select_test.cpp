// Row selection "2001" end to end.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "text_compare.h"
#include "cases/select.h"
#include "workdir.h"

namespace {

// Runs the "2001" job over the shared rows of select_cases() and over lines of about 3000 bytes,
// comparing exit status, standard error and out.txt. A row's column and value go into the job's
// argument, its input into in.txt.
const std::string banner_2001 = "[2001] : Select Sidet\r\n";

TEST(CliSelectRows, SelectsMatchingLines)
{
    skipped_rows skipped;
    for (const select_case& r : select_cases()) {
        // Checked before the run, since a value changed on its way in would test another
        // selection; the skips are reported after the loop.
        if (!argument_reaches_program(r.value)) {
            skipped.add(r.name, "its VALUE cannot reach the program");
            continue;
        }
        workdir dir;
        dir.write("in.txt", r.input);
        run_result run = dir.run({"2001", "in.txt,out.txt," + r.column + "," + r.value});
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, stderr_text(r.warns)) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.out, banner_2001) << r.name;
        EXPECT_EQ(dir.read("out.txt"), crlf(r.want)) << r.name;
    }
    skipped.report();
}

TEST(CliSelectRows, SelectsLongLinesWhole)
{
    std::string wide(3000, 'w');
    std::string input = "a\t" + wide + "\nb\t" + wide + "\n" + "A\t" + wide + "x\n";
    workdir dir;
    dir.write("in.txt", input);
    run_result run = dir.run({"2001", "in.txt,out.txt,1,a"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(run.err, "") << dir.describe(run);
    // The b line is gone and both others are whole, each now ended by CR LF.
    EXPECT_EQ(dir.read("out.txt"), "a\t" + wide + "\r\nA\t" + wide + "x\r\n");
}

}  // namespace
