// Rows chosen by a column's value, through the real program on both builds: "2001" and
// --where choose by the same rule, a --where that chooses nothing says so, and --scale
// converts the whole table whatever --where chooses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workdir.h"

namespace {

// One cell against one value: chosen or not, by "2001" and by --where alike.
TEST(CliWhere, SelectionAndWhereChooseByTheWholeFieldIgnoringAsciiCase)
{
    struct row {
        const char* name;
        std::string cell, value;
        bool chosen;
    };
    const row rows[] = {
        {"equal", "TOP", "TOP", true},
        {"ASCII case ignored", "top", "TOP", true},
        {"a prefix is not the field", "TOPSIDE", "TOP", false},
        {"a suffix is not the field", "BACKTOP", "TOP", false},
        {"the value longer than the field", "TO", "TOP", false},
        {"a space is part of the field", "TOP ", "TOP", false},
        {"Shift-JIS equal", "\x95\x5c\x96\xca", "\x95\x5c\x96\xca", true},
        // 0x83 0x41 and 0x83 0x61 are two katakana: their trail bytes are no letters.
        {"a Shift-JIS trail byte is not folded", "\x83\x41", "\x83\x61", false},
        {"an empty value chooses the empty field", "", "", true},
        {"an empty value is not a field's prefix", "TOP", "", false},
        {"a value with = in it", "a=b", "a=b", true},
        {"= is not a wildcard", "a=c", "a=b", false},
    };
    for (const row& r : rows) {
        if (!argument_reaches_program(r.value) || !argument_reaches_program(r.cell)) {
            // Under Wine an argument crosses through code page 932; these bytes cannot.
            continue;
        }
        workdir dir;
        // The row under test, then one the value never chooses, so a --where that chose no
        // row at all warns and this row's choice shows in the table.
        std::string table = "R1\t" + r.cell + "\t1\t2\t0\r\nR2\tnever\t1\t2\t0\r\n";
        dir.write("in.txt", table);
        std::string chosen = std::string("R1\t") + r.cell + "\t1\t2\t0\r\n";

        run_result selected = dir.run({"2001", "in.txt,out.txt,2," + r.value});
        EXPECT_EQ(selected.status, 0) << r.name << "\n" << dir.describe(selected);
        EXPECT_EQ(dir.read("out.txt"), r.chosen ? chosen : "") << r.name;

        run_result moved = dir.run({"--where", "2=" + r.value, "offset", "in.txt", "moved.txt",
                                    "3,4,5,10,0,0"});
        EXPECT_EQ(moved.status, 0) << r.name << "\n" << dir.describe(moved);
        std::string first = dir.read("moved.txt").substr(0, dir.read("moved.txt").find('\n') + 1);
        EXPECT_EQ(first, "R1\t" + r.cell + (r.chosen ? "\t11.000000\t2.000000\t0.000000\r\n"
                                                     : "\t1\t2\t0\r\n"))
            << r.name << "\n" << dir.describe(moved);
    }
}

// A --where that chooses no row leaves a table that looks done: each command that takes
// one says so, with the values the column holds.
TEST(CliWhere, ChoosingNoRowIsWarnedOf)
{
    const std::string table = "Ref\tX\tY\tRot\tSide\nR1\t1\t2\t0\ttop\nR2\t3\t4\t90\tbottom\n"
                              "R3\t5\t6\t0\tTOP\nR4\t7\t8\t0\t\n";
    const std::string none_is_b =
        "placetab: in.txt: warning: --where chose no row: no row has Side equal to \"B\"; the "
        "column holds \"top\", \"bottom\", \"\"\n";
    struct row {
        const char* name;
        std::vector<std::string> args;
        std::string warned;
    };
    const row rows[] = {
        {"offset", {"--header", "--where", "Side=B", "offset", "in.txt", "out.txt", "X,Y,Rot,1,0,0"},
         none_is_b},
        {"mirror", {"--header", "--where", "Side=B", "mirror", "in.txt", "out.txt", "2,3,4,0,0,0"},
         none_is_b},
        {"2001", {"--header", "--where", "Side=B", "2001", "in.txt,out.txt,Ref,R1"},
         none_is_b},
        {"3001", {"--header", "--where", "Side=B", "3001", "in.txt,out.txt,Ref"}, none_is_b},
        {"plot", {"--header", "--where", "Side=B", "plot", "in.txt", "out.txt", "X,Y,Rot"},
         none_is_b},
        {"by number", {"--header", "--where", "5=B", "offset", "in.txt", "out.txt", "2,3,4,1,0,0"},
         "placetab: in.txt: warning: --where chose no row: no row has 5 equal to \"B\"; the "
         "column holds \"top\", \"bottom\", \"\"\n"},
        {"a column no line has", {"--where", "9=top", "offset", "in.txt", "out.txt", "2,3,4,1,0,0"},
         "placetab: in.txt: warning: --where chose no row: no line has column 9\n"},
        {"a space typed after =",
         {"--header", "--where", "Side= top", "offset", "in.txt", "out.txt", "X,Y,Rot,1,0,0"},
         "placetab: --where: warning: VALUE \" top\" begins with a space, which is part of it\n"
         "placetab: in.txt: warning: --where chose no row: no row has Side equal to \" top\"; "
         "the column holds \"top\", \"bottom\", \"\"\n"},
        {"a row chosen: nothing to say",
         {"--header", "--where", "Side=BOTTOM", "offset", "in.txt", "out.txt", "X,Y,Rot,1,0,0"},
         ""},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", table);
        run_result run = dir.run(r.args);
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, stderr_text(r.warned)) << r.name << "\n" << dir.describe(run);
    }
}

// The values named are the table's first, on one core as on many.
TEST(CliWhere, TheValuesNamedAreTheTablesFirst)
{
    std::string table;
    for (int i = 0; i < 200000; ++i)
        table += "R" + std::to_string(i) + "\t1\t2\t0\tv" + std::to_string(i % 7) + "\n";
    workdir dir;
    dir.write("in.txt", table);
    run_result run = dir.run({"--where", "5=none", "offset", "in.txt", "out.txt", "2,3,4,1,0,0"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(run.err, stderr_text("placetab: in.txt: warning: --where chose no row: no row has 5 "
                                   "equal to \"none\"; the column holds \"v0\", \"v1\", \"v2\", "
                                   "\"v3\"\n"))
        << dir.describe(run);
}

// A unit belongs to the table: --scale converts x and y of every row, and --where chooses
// only the rows the transform moves.
TEST(CliWhere, ScaleConvertsEveryRowWhereChoosesTheMovedOnes)
{
    workdir dir;
    dir.write("in.txt", "Ref\tX\tY\tRot\tLayer\nR1\t100\t200\t0\tTop\nR2\t300\t400\t90\tBottom\n");
    run_result run = dir.run({"--header", "--where", "Layer=Bottom", "--scale", "mil:mm", "mirror",
                              "in.txt", "out.txt", "X,Y,Rot,0,0,0"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(dir.read("out.txt"), "Ref\tX\tY\tRot\tLayer\r\n"
                                   "R1\t2.540000\t5.080000\t0.000000\tTop\r\n"
                                   "R2\t-7.620000\t10.160000\t90.000000\tBottom\r\n");
}

// A unit to itself (--scale mm:mm) states the unit the cells are written in: 12.57mm reads
// as 12.57 unwarned, and only real junk is warned of; a mil table to mm as always.
TEST(CliWhere, AUnitToItselfStatesTheCellsUnit)
{
    struct row {
        const char* scale;
        std::string input, want, warned;
    };
    const row rows[] = {
        {"mm:mm", "R1\t12.57mm\t3.5mm\t90\n", "R1\t13.570000\t3.500000\t90.000000\r\n", ""},
        {"mm:mm", "R1\t12.57mm\tabc\t90\n", "R1\t13.570000\t0.000000\t90.000000\r\n",
         "placetab: in.txt: warning: an x, y or angle cell is not a number, read as 0 or as its "
         "leading number: line 1, column 3, \"abc\"\n"},
        {"mil:mm", "R1\t500mil\t1000mil\t0\n", "R1\t13.700000\t25.400000\t0.000000\r\n", ""},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", r.input);
        run_result run = dir.run({"--scale", r.scale, "offset", "in.txt", "out.txt", "2,3,4,1,0,0"});
        EXPECT_EQ(run.status, 0) << r.scale << "\n" << dir.describe(run);
        EXPECT_EQ(dir.read("out.txt"), r.want) << r.scale;
        EXPECT_EQ(run.err, stderr_text(r.warned)) << r.scale;
    }
}

}  // namespace

namespace {

// --where beyond one value: patterns of * and ? (the globs of turn), alternatives between
// |, != for every row but those, @FILE for a file of values; 2001 and a plain --where
// compare one value as always.
TEST(CliWhere, PatternsListsNegationAndFilesOfValues)
{
    const std::string table = "Ref\tX\tY\tRot\tVal\r\nFID1\t0\t0\t0\t-\r\nR1\t1\t2\t0\t10k\r\n"
                              "R2\t3\t4\t0\tDNP\r\nTP1\t5\t5\t0\t-\r\nC1\t6\t6\t0\t1u\r\nr*\t7\t7\t0\t-\r\n";
    struct row {
        const char* name;
        std::vector<std::string> where;  // each given as a --where of its own
        std::string kept;                // the designators keep writes, in order
    };
    const row rows[] = {
        {"a glob", {"Ref=R*"}, "R1 R2 r*"},
        {"? is one byte, case ignored", {"Ref=r?"}, "R1 R2 r*"},
        {"alternatives", {"Ref=FID*|TP1|c1"}, "FID1 TP1 C1"},
        {"!= is every other row", {"Val!=DNP"}, "FID1 R1 TP1 C1 r*"},
        {"!= with a pattern", {"Ref!=R?|FID*"}, "TP1 C1"},
        {"a file of values, comments left out", {"Ref=@dnp.txt"}, "R2 C1"},
        {"!= a file", {"Ref!=@dnp.txt"}, "FID1 R1 TP1 r*"},
        {"a plain value is one value", {"Val=-"}, "FID1 TP1 r*"},
        {"several --where all hold", {"Ref=R*|C*", "Val!=DNP"}, "R1 C1 r*"},
        {"by name and by number", {"1=FID*|TP*", "Val=-", "Rot=0"}, "FID1 TP1"},
        {"the same column twice", {"Ref=R*", "Ref!=R2"}, "R1 r*"},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", table);
        dir.write("dnp.txt", "\xEF\xBB\xBFR2\r\n# not placed\r\n\r\nC1\r\n");
        std::vector<std::string> args = {"--header"};
        for (const std::string& where : r.where)
            args.insert(args.end(), {"--where", where});
        args.insert(args.end(), {"keep", "in.txt", "out.txt"});
        run_result run = dir.run(args);
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        std::string kept, out = dir.exists("out.txt") ? dir.read("out.txt") : "";
        for (std::size_t at = out.find("\r\n") + 2; at < out.size(); at = out.find("\r\n", at) + 2)
        {
            if (!kept.empty())
                kept += ' ';
            kept += out.substr(at, out.find('\t', at) - at);
        }
        EXPECT_EQ(kept, r.kept) << r.name;
    }
    workdir dir;
    dir.write("in.txt", table);
    // 2001's VALUE is one value: its * is a byte like any other.
    run_result run = dir.run({"--header", "2001", "in.txt,out.txt,Ref,r*"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir.read("out.txt"), "Ref\tX\tY\tRot\tVal\r\nr*\t7\t7\t0\t-\r\n");
    // 3001 hands the library one value to count by: a pattern fails rather than count
    // by the letters.
    run = dir.run({"--header", "--where", "Ref=R*", "3001", "in.txt,out.txt,Val"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("3001 counts the rows of --where's one value"), std::string::npos) << run.err;
    // What chose nothing says so in its own words.
    run = dir.run({"--header", "--where", "Ref=X*|Y", "keep", "in.txt", "out.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("warning: --where chose no row: no row has Ref matching \"X*|Y\"; the column holds"),
              std::string::npos)
        << run.err;
    run = dir.run({"--header", "--where", "Rot!=0", "keep", "in.txt", "out.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("warning: --where chose no row: every row has Rot matching \"0\""),
              std::string::npos)
        << run.err;
    // A later --where that left no row names itself, among the rows the earlier chose.
    run = dir.run({"--header", "--where", "Ref=R*", "--where", "Val=1u", "drop", "in.txt", "out.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(lf_lines(run.err), "placetab: in.txt: warning: --where chose no row: no row has Val equal to \"1u\"; "
                       "the column holds \"10k\", \"DNP\", \"-\", of the rows the --where before it chose\n");
    EXPECT_EQ(dir.read("out.txt"), table);
    // Only rows that all choose are moved; 3001 counts by one.
    run = dir.run({"--header", "--where", "Ref=R*|C1", "--where", "Val!=DNP", "offset", "in.txt", "out.txt",
                   "X,Y,Rot,1,1,0"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(dir.read("out.txt").find("R1\t2.000000\t3.000000\t0.000000\t10k\r\nR2\t3\t4\t0\tDNP"),
              std::string::npos);
    run = dir.run({"--header", "--where", "Ref=R1", "--where", "Val=10k", "3001", "in.txt,out.txt,Val"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("placetab: --where: 3001 counts by one --where"), std::string::npos) << run.err;
    // A value no field can hold, and a file of no values, fail before anything is written.
    dir.write("out.txt", "kept");
    dir.write("empty.txt", "# nothing here\r\n\r\n");
    run = dir.run({"--header", "--where", "Ref=R1\tR2", "keep", "in.txt", "out.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lf_lines(run.err), "placetab: --where: no field can hold \"R1\\tR2\" (a TAB or a line end): it "
                                 "would choose no row\n");
    run = dir.run({"--header", "--where", "Ref!=@empty.txt", "keep", "in.txt", "out.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lf_lines(run.err), "placetab: empty.txt: the file of values holds no value: --where would "
                                 "choose no row, or every row\n");
    EXPECT_EQ(dir.read("out.txt"), "kept");
    // A file of values not there fails, naming it.
    run = dir.run({"--header", "--where", "Ref=@none.txt", "drop", "in.txt", "out.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("placetab: none.txt: ", 0), 0u) << run.err;
}

}  // namespace
