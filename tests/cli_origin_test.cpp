// offset --origin and mirror's dx "width": the origin and the board's width taken from the
// table's own rows, as a command and as a step of a job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workdir.h"

namespace {

// Runs the command on small tables in temporary folders and compares what it writes, byte for
// byte, with tables worked out by hand. One test covers results, one covers refusals, and the last
// covers a table too large to spell out. The first two share this board, whose header line lets
// the parameters name columns instead of numbering them. TP1 has no numeric x or y, so it shows
// how such cells are treated: left out of a minimum or maximum, yet written as 0 moved like the
// rest.
const char* const board =
    "Ref\tX\tY\tRot\tSide\r\n"
    "R1\t11\t12\t0\ttop\r\n"
    "FID1\t10\t10\t0\ttop\r\n"
    "C1\t15\t20\t90\tbottom\r\n"
    "TP1\tx\t-\t0\tbottom\r\n"
    "C2\t30\t5\t0\tbottom\r\n";

TEST(CliOrigin, TheOriginAndTheWidthFromTheRows)
{
    // A case's args end with input, output and parameters, in that order, because the job variant
    // below cuts off exactly those three.
    struct row {
        const char* name;
        std::vector<std::string> args;
        std::string out;  // the data rows written
    };
    // New value = old - origin + dx: R1 with FID1 at 10,10 gives 11-10+1=2 and 12-10+2=4. Among
    // the bottom rows the minimum is 15,5, x from C1 and y from C2, so the origin need not be any
    // one part's position; rows not chosen keep their original text. With scale 2, the minimum
    // 10,5 becomes 20,10, and R1 lands on 22-20=2, 24-10=14. Mirroring uses 15+30=45, so C1 goes
    // to 45-15=30 and C2 to 45-30=15.
    const row rows[] = {
        {"a row's designator, case ignored; dx and dy added after",
         {"--origin", "fid1", "offset", "in.txt", "-", "X,Y,Rot,1,2,0"},
         "R1\t2.000000\t4.000000\t0.000000\ttop\r\nFID1\t1.000000\t2.000000\t0.000000\ttop\r\n"
         "C1\t6.000000\t12.000000\t90.000000\tbottom\r\nTP1\t-9.000000\t-8.000000\t0.000000\tbottom\r\n"
         "C2\t21.000000\t-3.000000\t0.000000\tbottom\r\n"},
        {"the lower-left of the rows --where chooses; cells not numbers left out of it",
         {"--where", "Side=bottom", "--origin", "min", "offset", "in.txt", "-", "X,Y,Rot,0,0,0"},
         "R1\t11\t12\t0\ttop\r\nFID1\t10\t10\t0\ttop\r\n"
         "C1\t0.000000\t15.000000\t90.000000\tbottom\r\nTP1\t-15.000000\t-5.000000\t0.000000\tbottom\r\n"
         "C2\t15.000000\t0.000000\t0.000000\tbottom\r\n"},
        {"--scale first: the origin in the new unit",
         {"--scale", "2", "--origin", "MIN", "offset", "in.txt", "-", "X,Y,Rot,0,0,0"},
         "R1\t2.000000\t14.000000\t0.000000\ttop\r\nFID1\t0.000000\t10.000000\t0.000000\ttop\r\n"
         "C1\t10.000000\t30.000000\t90.000000\tbottom\r\nTP1\t-20.000000\t-10.000000\t0.000000\tbottom\r\n"
         "C2\t40.000000\t0.000000\t0.000000\tbottom\r\n"},
        {"mirror's dx: the least and the most x of the rows chosen",
         {"--where", "Side=bottom", "mirror", "in.txt", "-", "X,Y,Rot,WIDTH,0,0"},
         "R1\t11\t12\t0\ttop\r\nFID1\t10\t10\t0\ttop\r\n"
         "C1\t30.000000\t20.000000\t90.000000\tbottom\r\nTP1\t45.000000\t0.000000\t180.000000\tbottom\r\n"
         "C2\t15.000000\t5.000000\t180.000000\tbottom\r\n"},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", board);
        std::vector<std::string> args = {"--header"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        run_result run = dir.run(args);
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.out, "Ref\tX\tY\tRot\tSide\r\n" + r.out) << r.name;
        // The same as a step of a job.
        std::vector<std::string> step(r.args.begin(), r.args.end() - 3);
        // Builds one step such as "--origin fid1 offset X,Y,Rot,1,2,0": the options stay with the
        // step, while the file names move to the job's own arguments.
        std::string line;
        for (const std::string& word : step)
            line += word + " ";
        line += r.args.back();
        run = dir.run({"--header", "job", "-e", line, "in.txt", "-"});
        EXPECT_EQ(run.out, "Ref\tX\tY\tRot\tSide\r\n" + r.out) << r.name << " as a step";
    }
}

TEST(CliOrigin, AnOriginThatCannotBeHadFails)
{
    struct row {
        std::vector<std::string> args;
        std::string err;
    };
    const row rows[] = {
        {{"--origin", "FID9", "offset", "in.txt", "out.txt", "X,Y,Rot,0,0,0"},
         "placetab: in.txt: no row has the designator \"FID9\" in column 1: --origin takes the origin "
         "from that row\n"},
        {{"--ref", "Side", "--origin", "top", "offset", "in.txt", "out.txt", "X,Y,Rot,0,0,0"},
         "placetab: in.txt: the designator \"top\" is on line 2 and line 3: --origin takes the origin "
         "from one row\n"},
        {{"--where", "Side=none", "--origin", "min", "offset", "in.txt", "out.txt", "X,Y,Rot,0,0,0"},
         "placetab: in.txt: no row with x and y as numbers to take the origin or the width from\n"},
        {{"--pass-comments", "--origin", "min", "offset", "in.txt", "out.txt", "X,Y,Rot,0,0,0"},
         "placetab: --origin: takes the origin from the rows, so it holds them until it is known: "
         "comments cannot stay in their places; give --skip-comments\n"},
        {{"--origin", "min", "rotation", "in.txt", "out.txt", "X,Y,Rot,0,0,0"},
         "placetab: --origin: only offset takes the origin from the rows; rotation takes none\n"},
        {{"job", "-e", "--origin FID9 offset X,Y,Rot,0,0,0", "in.txt", "out.txt"},
         "placetab: step 1: in.txt: no row has the designator \"FID9\" in column 1: --origin takes "
         "the origin from that row\n"},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", board);
        // Known content put here first shows that a refused command neither replaces nor empties
        // an existing output.
        dir.write("out.txt", "before");
        std::vector<std::string> args = {"--header"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        run_result run = dir.run(args);
        EXPECT_EQ(run.status, 1) << dir.describe(run);
        EXPECT_EQ(lf_lines(run.err), r.err);
        EXPECT_EQ(dir.read("out.txt"), "before");
    }
}

// The rows are held across the chunks of a table read on all cores: the origin in the last
// row moves the first, and the bytes are those of the origin typed.
TEST(CliOrigin, TheSameBytesAsTheOriginTyped)
{
    std::string table;
    for (int i = 0; i < 120000; ++i)
        table += "P" + std::to_string(i) + "\t" + std::to_string(i % 1000) + ".25\t" +
                 std::to_string(i % 77) + "\t0\r\n";
    // Subtracting this origin adds 3.5 and 7, so dx 0.5 and dy 0 equal a typed 4 and 7; P0's x of
    // 0.25 becomes 4.25 either way.
    table += "ORIGIN\t-3.5\t-7\t0\r\n";
    workdir dir;
    dir.write("in.txt", table);
    run_result run = dir.run({"--origin", "ORIGIN", "offset", "in.txt", "out.txt", "2,3,4,0.5,0,0"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    run = dir.run({"offset", "in.txt", "typed.txt", "2,3,4,4,7,0"});
    EXPECT_EQ(run.status, 0);
    // Compared as a plain truth value, so a mismatch doesn't print two tables of 120001 rows.
    EXPECT_TRUE(dir.read("out.txt") == dir.read("typed.txt"));
}

}  // namespace
