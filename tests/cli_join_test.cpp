// join: a second table's columns added to the rows its keys name, as a command and as a
// step of a job; designators on two rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workdir.h"

namespace {

const char* const board =
    "Ref\tPosX\tPosY\tRot\tSide\r\n"
    "R1\t1\t2\t0\ttop\r\n"
    "r2\t3\t4\t90\tbottom\r\n"
    "FID1\t5\t5\t0\ttop\r\n"
    "C1\t1\t1\t0\tbottom\r\n"
    "C3\t7\r\n";

// What each BOM below joins to the board: the BOM's columns but its key, a row without a
// partner empty, a short row made as long as the header first.
const char* const joined =
    "Ref\tPosX\tPosY\tRot\tSide\tValue\tPartNo\r\n"
    "R1\t1\t2\t0\ttop\t10k\tC25804\r\n"
    "r2\t3\t4\t90\tbottom\t10k\tC25804\r\n"
    "FID1\t5\t5\t0\ttop\t\t\r\n"
    "C1\t1\t1\t0\tbottom\t100n, X7R\tC1525\r\n"
    "C3\t7\t\t\t\t100n, X7R\tC1525\r\n";

// The BOM forms follow public exports: festlv/mso5000-logic-probe
// probe-pcb/outputs/jlc/bom.csv (a house BOM: the designators quoted as one list per part
// number, the key not the first column) and KiCad's grouped CSV export.
TEST(CliJoin, EachFormOfBomJoinsTheSame)
{
    struct row {
        const char* name;
        std::string bom;
        std::string key;  // other_key
    };
    const row rows[] = {
        {"CSV, quoted lists, a range, a mark",
         "\xEF\xBB\xBF\"Reference\",\"Value\",\"PartNo\"\r\n\"R1, R2\",10k,C25804\r\n"
         "\"C1-C3\",\"100n, X7R\",C1525\r\n",
         "Reference"},
        {"TAB-separated, spaces between, the key in the middle, by number",
         "Value\tDesignator\tPartNo\n10k\tR1 R2\tC25804\n\"100n, X7R\"\tC1;C2;C3\tC1525\n", "2"},
        {"UTF-16 by its mark, a record over two lines, an empty line",
         utf16le("Ref,Value,PartNo\r\nR1,10k,C25804\r\n\r\nr2,10k,C25804\r\n"
                 "\"C1,C2,\r\nC3\",\"100n, X7R\",C1525\r\n"),
         "ref"},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("board.txt", board);
        dir.write("bom.csv", r.bom);
        run_result run = dir.run({"--header", "join", "board.txt", "out.txt", "Ref,bom.csv," + r.key});
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(dir.exists("out.txt") ? dir.read("out.txt") : "", joined) << r.name;
    }
}

TEST(CliJoin, WhatHasNoPartnerIsCountedEachWayOrFails)
{
    const std::string bom = "Ref,Value,PartNo\nR1,10k,C1\nR2,1k,C2\nC1,1u,C3\nU7,MCU,C4\nU8,MCU,C4\n";
    struct row {
        std::vector<std::string> options;
        int status;
        std::string err;
    };
    const std::string rows_alone = "2 rows have no partner in bom.csv; first: line 4, key \"FID1\"";
    const std::string keys_alone = "2 designators are on no row of board.txt; first: line 5, key \"U7\"";
    const row rows[] = {
        {{}, 0,
         "placetab: board.txt: warning: " + rows_alone + "\nplacetab: bom.csv: warning: " + keys_alone + "\n"},
        {{"--must-match", "rows"}, 1, "placetab: board.txt: " + rows_alone + "\n"},
        {{"--must-match=other"}, 1, "placetab: bom.csv: " + keys_alone + "\n"},
        {{"--must-match", "both"}, 1, "placetab: board.txt: " + rows_alone + "\n"},
        {{"--must-match", "all"}, 1,
         "placetab: --must-match: takes rows, other or both: the side whose keys must all have "
         "partners; got \"all\"\n"},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("board.txt", board);
        dir.write("bom.csv", bom);
        dir.write("out.txt", "before");
        std::vector<std::string> args = {"--header"};
        args.insert(args.end(), r.options.begin(), r.options.end());
        args.insert(args.end(), {"join", "board.txt", "out.txt", "Ref,bom.csv,Ref"});
        run_result run = dir.run(args);
        EXPECT_EQ(run.status, r.status) << dir.describe(run);
        EXPECT_EQ(lf_lines(run.err), r.err);
        if (r.status != 0) {
            EXPECT_EQ(dir.read("out.txt"), "before");  // a failed join leaves OUTPUT as it was
        }
    }
    // Only join matches keys.
    workdir dir;
    dir.write("board.txt", board);
    run_result run = dir.run({"--must-match", "rows", "offset", "board.txt", "out.txt", "2,3,4,0,0,0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lf_lines(run.err), "placetab: --must-match: only join matches keys; offset matches none\n");
}

TEST(CliJoin, BadSecondTablesFailBeforeAnyOutputNamingTheLine)
{
    struct row {
        const char* name;
        std::string bom;
        std::string list;
        std::string err;
    };
    const row rows[] = {
        {"a designator on two records", "Ref,Value\nR1,1k\nC1,1u\n\"R3, R1\",2k\n", "Ref,bom.csv,Ref",
         "placetab: bom.csv: designator \"R1\" is named on line 2 and again on line 4: a key names one record\n"},
        {"a range that names it again", "Ref,Value\nR1-R4,1k\nR3,2k\n", "Ref,bom.csv,Ref",
         "placetab: bom.csv: designator \"R3\" is named on line 2 and again on line 3: a key names one record\n"},
        {"a range too long", "Ref,Value\nR1-R20000,1k\n", "Ref,bom.csv,Ref",
         "placetab: bom.csv: line 2: the range \"R1-R20000\" names more than 10000 designators\n"},
        {"no such name", "Reference,Value\nR1,1k\n", "Ref,bom.csv,Designator",
         "placetab: bom.csv: no column is named \"Designator\"; the header's names: \"Reference\", \"Value\"\n"},
        {"no such number", "Ref,Value\nR1,1k\n", "Ref,bom.csv,3",
         "placetab: bom.csv: has no column 3: its header has 2\n"},
        {"a record wider than its header", "Ref,Value\nR1,1k,,\nR2,1k,x\n", "Ref,bom.csv,Ref",
         "placetab: bom.csv: line 3 has 3 fields, the header 2\n"},
        {"a quote not closed", "Ref,Value\nR1,\"1k\n", "Ref,bom.csv,Ref",
         "placetab: bom.csv: a quote opened on line 2 is not closed\n"},
        {"UTF-16 without the mark it needs", std::string("R\0e\0f\0,\0V\0\r\0\n\0R\0" "1\0,\0x\0\r\0\n\0", 24),
         "Ref,bom.csv,Ref",
         "placetab: bom.csv: looks like UTF-16 without a byte-order mark (a NUL at every other byte): "
         "save it as UTF-8, or as UTF-16 with its mark\n"},
        {"no header", "", "Ref,bom.csv,Ref",
         "placetab: bom.csv: holds no header line: a joined table names its columns\n"},
        {"no OTHER", "", "Ref,,Ref", "placetab: Ref,,Ref: join takes column_key,OTHER,other_key\n"},
        {"not there", "", "Ref,none.csv,Ref", ""},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("board.txt", board);
        dir.write("bom.csv", r.bom);
        dir.write("out.txt", "before");
        run_result run = dir.run({"--header", "join", "board.txt", "out.txt", r.list});
        EXPECT_EQ(run.status, 1) << r.name;
        if (!r.err.empty())
            EXPECT_EQ(lf_lines(run.err), r.err) << r.name;
        else
            EXPECT_EQ(run.err.rfind("placetab: none.csv: ", 0), 0u) << run.err;
        EXPECT_EQ(dir.read("out.txt"), "before") << r.name;
    }
}

// A designator on two rows is warned of, naming both lines, however the table is cut for
// the cores: the rows are far apart in a table of several chunks.
TEST(CliJoin, ADesignatorOnTwoRowsNamesBoth)
{
    std::string table = "Ref\tX\tY\r\n", bom = "Ref,Part\n";
    const int rows = 200000;
    for (int i = 1; i <= rows; ++i) {
        table += "R" + std::to_string(i) + "\t1.000000\t2.000000\r\n";
        bom += "R" + std::to_string(i) + ",P" + std::to_string(i % 7) + "\n";
    }
    table += "R17\t3\t3\r\nR5\t4\t4\r\nR17\t5\t5\r\n";
    workdir dir;
    dir.write("board.txt", table);
    dir.write("bom.csv", bom);
    run_result run = dir.run({"--header", "join", "board.txt", "out.txt", "Ref,bom.csv,Ref"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(lf_lines(run.err), "placetab: board.txt: warning: 3 rows have the designator of a row before them; "
                       "first: line 200002, as line 18\n");
    std::string out = dir.read("out.txt");
    EXPECT_TRUE(out.ends_with("\r\nR17\t5\t5\tP3\r\n"));
    EXPECT_NE(out.find("R199999\t1.000000\t2.000000\tP" + std::to_string(199999 % 7) + "\r\n"),
              std::string::npos);
}

TEST(CliJoin, AsAStepOfAJob)
{
    workdir dir;
    dir.make_folder("jobs");
    dir.write("board.txt", board);
    dir.write("jobs/bom.csv", "Ref,Value,PartNo\nR1,10k,C25804\nr2,10k,C25804\nC1,100n,C1525\nC3,1u,C1\n");
    // The BOM is taken from the job file's folder; the columns it adds are named for the
    // steps after it.
    dir.write("jobs/board.job", "join Ref,bom.csv,Ref\n--where PartNo=C25804 --where Side=top keep\n");
    run_result run = dir.run({"--header", "job", "jobs/board.job", "board.txt", "out.txt"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(dir.read("out.txt"), "Ref\tPosX\tPosY\tRot\tSide\tValue\tPartNo\r\nR1\t1\t2\t0\ttop\t10k\tC25804\r\n");
    EXPECT_EQ(lf_lines(run.err), "placetab: jobs/board.job:1: board.txt: warning: a row has no partner in "
                       "jobs/bom.csv: line 4, key \"FID1\"\n");
    // The same bytes as the commands on files of their own.
    run = dir.run({"--header", "job", "-e", "join Ref,jobs/bom.csv,Ref", "board.txt", "step.txt"});
    EXPECT_EQ(run.status, 0);
    run = dir.run({"--header", "join", "board.txt", "command.txt", "Ref,jobs/bom.csv,Ref"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir.read("step.txt"), dir.read("command.txt"));
    // A --must-match on the step fails the job at its end, OUTPUT as it was.
    dir.write("jobs/strict.job", "--must-match rows join Ref,bom.csv,Ref\n");
    run = dir.run({"--header", "job", "jobs/strict.job", "board.txt", "out.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lf_lines(run.err), "placetab: jobs/strict.job:1: board.txt: a row has no partner in jobs/bom.csv: "
                       "line 4, key \"FID1\"\n");
    // The BOM is one of the job's inputs: never its output.
    run = dir.run({"--header", "job", "jobs/board.job", "board.txt", "jobs/bom.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(dir.read("jobs/bom.csv").find("Ref,Value"), std::string::npos);
}

}  // namespace

namespace {

// Every command that knows the designators' column warns of one on two rows, naming both
// lines (ASCII case ignored, an empty designator none); offset, rotation, mirror and turn
// know it from --ref, and say nothing without it.
TEST(CliDesignators, EachCommandThatKnowsThemWarnsOfOneOnTwoRows)
{
    const std::string table = "Ref\tX\tY\tRot\tSide\r\nR1\t1\t2\t0\ttop\r\n\t1\t1\t0\ttop\r\n"
                              "C1\t3\t3\t0\ttop\r\n\t2\t2\t0\ttop\r\nr1\t4\t4\t0\ttop\r\nC1\t5\t5\t0\ttop\r\n";
    const std::string two = "rows have the designator of a row before them; first: line 6, as line 2\n";
    struct row {
        std::vector<std::string> args;
        std::string err;  // after "placetab: in.txt: warning: "; empty: no warning
    };
    const row rows[] = {
        {{"--ref", "Ref", "offset", "in.txt", "out.txt", "X,Y,Rot,1,1,0"}, "2 " + two},
        {{"--ref", "1", "rotation", "in.txt", "out.txt", "X,Y,Rot,0,0,90"}, "2 " + two},
        {{"--ref=Ref", "mirror", "in.txt", "out.txt", "X,Y,Rot,0,0,0"}, "2 " + two},
        {{"--ref", "Ref", "turn", "in.txt", "out.txt", "Rot,Side,rules.txt"}, "2 " + two},
        {{"panel", "in.txt", "out.txt", "X,Y,Ref,1,1,0,0"}, "2 " + two},
        {{"write", "in.txt", "out.txt", "tsv,Ref,X,Y,Rot,Side"}, "2 " + two},
        {{"job", "-e", "offset X,Y,Rot,1,1,0; --ref Ref mirror X,Y,Rot,0,0,0", "in.txt", "out.txt"},
         "2 " + two},
        {{"offset", "in.txt", "out.txt", "X,Y,Rot,1,1,0"}, ""},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", table);
        dir.write("rules.txt", "*\t90\n");
        std::vector<std::string> args = {"--header"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        run_result run = dir.run(args);
        EXPECT_EQ(run.status, 0) << dir.describe(run);
        std::string where = r.args[0] == "job" ? "placetab: step 2: in.txt: warning: " : "placetab: in.txt: warning: ";
        EXPECT_EQ(lf_lines(run.err), r.err.empty() ? "" : where + r.err) << r.args[0] << " " << r.args[1];
    }
    // --ref is for the commands that do not know the column otherwise.
    workdir dir;
    dir.write("in.txt", table);
    run_result run = dir.run({"--header", "--ref", "Ref", "keep", "in.txt", "out.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("placetab: --ref: only offset, rotation, mirror and turn take --ref", 0), 0u)
        << run.err;
    run = dir.run({"--header", "--ref", "Part", "offset", "in.txt", "out.txt", "X,Y,Rot,1,1,0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("placetab: in.txt: no column is named \"Part\"", 0), 0u) << run.err;
}

}  // namespace

namespace {

// 3001 --quantities: each value's count against the quantities a BOM gives it, summed over
// its records, ASCII case ignored; what differs warned of at the BOM, the counts unchanged.
TEST(CliQuantities, CountsAgainstTheBomsQuantities)
{
    const std::string table = "Ref\tX\tY\tRot\tPart\r\nR1\t1\t1\t0\tC25804\r\nR2\t1\t1\t0\tc25804\r\n"
                              "R3\t1\t1\t0\tC25804\r\nC1\t1\t1\t0\tC1525\r\nU1\t1\t1\t0\tC99\r\n";
    const std::string bom = "Designator,PartNo,Qty\n\"R1,R2\",C25804,2\nR3,C25804,1\n\"C1,C2\",C1525,2\nJ1,C5,1\n";
    workdir dir;
    dir.write("in.txt", table);
    dir.write("bom.csv", bom);
    run_result run = dir.run({"--header", "--quantities", "bom.csv,PartNo,Qty", "3001", "in.txt,out.txt,Part"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(dir.read("out.txt"), "C25804\t3\r\nC1525\t1\r\nC99\t1\r\n");
    EXPECT_EQ(lf_lines(run.err), "placetab: bom.csv: warning: \"C1525\": 1 counted; the quantity on line 4 is 2\n"
                       "placetab: bom.csv: warning: \"C5\": 0 counted; the quantity on line 5 is 1\n"
                       "placetab: bom.csv: warning: \"C99\": 1 counted, on no record\n");
    // A quantity that is not a number, a BOM without the column, OUTPUT that cannot be read
    // back: each fails before anything is counted.
    struct row {
        std::string option, output, err;
    };
    const row rows[] = {
        {"bom.csv,PartNo,Designator", "out.txt", "placetab: bom.csv: line 2: the quantity \"R1,R2\" is not a number\n"},
        {"bom.csv,PartNo,Count", "out.txt",
         "placetab: bom.csv: no column is named \"Count\"; the header's names: \"Designator\", \"PartNo\", \"Qty\"\n"},
        {"bom.csv,Qty", "out.txt",
         "placetab: --quantities: --quantities takes OTHER,key,quantity: the BOM, its column of the values "
         "counted, and its quantities\n"},
    };
    for (const row& r : rows) {
        dir.write("out.txt", "before");
        run = dir.run({"--header", "--quantities", r.option, "3001", "in.txt," + r.output + ",Part"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(lf_lines(run.err), r.err);
        EXPECT_EQ(dir.read("out.txt"), "before");
    }
    if (testing_windows_build())
        GTEST_SKIP() << "/dev/null is a Linux device";
    run = dir.run({"--header", "--quantities", "bom.csv,PartNo,Qty", "3001", "in.txt,/dev/null,Part"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lf_lines(run.err), "placetab: /dev/null: --quantities reads the counts back from OUTPUT: give a file, "
                       "not a device or a pipe\n");
}

}  // namespace
