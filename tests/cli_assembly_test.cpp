// What assembly needs, through the real binary on both builds: mirror, --where, --about,
// --scale, per-footprint angle rules (turn) and panels. Every expected byte was worked out
// by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table_words.h"
#include "workdir.h"

namespace {

// Both spellings of the bottom layer are here, so a --where that compared case would miss a row.
// U1's negative x and its angle of 270 make sign errors and angles that pass 360 show up in the
// wanted output.
const std::string board =
    "Ref\tX\tY\tRot\tLayer\tPkg\n"
    "C1\t10\t20\t90\ttop\tC_0402\n"
    "R1\t5\t6\t0\tbottom\tR_0603\n"
    "U1\t-3\t4\t270\tBottom\tSOT-23-5\n";

// Fields from err on have defaults, so a row for a job that succeeds in silence can stop after
// want. A row that needs its own input has to write out err and status first, as in "", 0,
// "25.4\t12.7\t0\n".
struct row {
    const char* name;
    std::vector<std::string> args;
    // Not compared when status is not 0; those rows leave it empty.
    std::string want;        // out.txt, LF-ended here
    std::string err = "";    // LF-ended
    int status = 0;
    std::string input = board;
    // When it is empty no rules.txt is written.
    std::string rules = "";  // rules.txt, when not empty
};

// Makes the full warning line for in.txt; messages about options or parameters do not name that
// file first and are spelled out in their rows.
std::string warned(const std::string& what)
{
    return "placetab: in.txt: warning: " + what + "\n";
}

// Runs each row in a working directory of its own, so no row sees another's files. The checks are
// EXPECT, which lets the remaining rows run after a failure, and each carries the row's name and a
// description of the run.
void run_rows(const std::vector<row>& rows)
{
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", r.input);
        // An out.txt is put there beforehand so that a failed job can be seen to leave it alone,
        // and a successful one to replace it.
        dir.write("out.txt", "kept\n");
        if (!r.rules.empty())
            dir.write("rules.txt", r.rules);
        run_result run = dir.run(r.args);
        std::string context = std::string(r.name) + "\n" + dir.describe(run);
        EXPECT_EQ(run.status, r.status) << context;
        EXPECT_EQ(run.err, stderr_text(r.err)) << context;
        // Output files end their lines with CR LF, so want is converted first. After a failure the
        // old text must still be there, with its bare LF.
        EXPECT_EQ(dir.read("out.txt"), r.status == 0 ? crlf(r.want) : "kept\n") << context;
    }
}

// This line and the three after it, joined in order, equal board. A wanted output can then be put
// together from the lines a job must leave untouched and the few it rewrites.
const std::string header = "Ref\tX\tY\tRot\tLayer\tPkg\n";
const std::string c1 = "C1\t10\t20\t90\ttop\tC_0402\n";
const std::string r1 = "R1\t5\t6\t0\tbottom\tR_0603\n";
const std::string u1 = "U1\t-3\t4\t270\tBottom\tSOT-23-5\n";

TEST(CliAssembly, MirrorAndRowsChosenByAColumn)
{
    // With "2,3,4,100,-1,90", R1 at (5, 6, 0) goes to 100 - 5 = 95, 6 - 1 = 5 and 180 - 0 + 90 =
    // 270. U1's angle is 180 - 270 + 90 = 0. With all three at 0, U1's angle is 180 - 270 = -90,
    // written as 270.
    run_rows({
        {"mirror the bottom side by name, case ignored", {"--header", "--where", "Layer=BOTTOM",
                                                          "mirror", "in.txt", "out.txt",
                                                          "X,Y,Rot,0,0,0"},
         header + c1 + "R1\t-5.000000\t6.000000\t180.000000\tbottom\tR_0603\n"
                       "U1\t3.000000\t4.000000\t270.000000\tBottom\tSOT-23-5\n"},
        {"mirror about x = 100, y moved, the angle turned too", {"--header", "--where", "5=bottom",
                                                                 "mirror", "in.txt", "out.txt",
                                                                 "2,3,4,100,-1,90"},
         header + c1 + "R1\t95.000000\t5.000000\t270.000000\tbottom\tR_0603\n"
                       "U1\t103.000000\t3.000000\t0.000000\tBottom\tSOT-23-5\n"},
        {"offset the top side only", {"--header", "--where", "Layer=top", "offset", "in.txt",
                                      "out.txt", "X,Y,Rot,1,1,0"},
         header + "C1\t11.000000\t21.000000\t90.000000\ttop\tC_0402\n" + r1 + u1},
        {"a row that no --where chooses is not read", {"--where", "5=top", "offset", "in.txt",
                                                        "out.txt", "2,3,4,1,1,0"},
         "Ref\tX\tY\tRot\tLayer\tPkg\nC1\t11.000000\t21.000000\t90.000000\ttop\tC_0402\n" + r1 + u1},
        {"3001 counts the rows chosen", {"--header", "--where", "Layer=bottom", "3001",
                                         "in.txt,out.txt,Pkg"},
         "R_0603\t1\nSOT-23-5\t1\n"},
        {"2001 chooses by both", {"--header", "--where", "Layer=bottom", "2001",
                                  "in.txt,out.txt,Ref,u1"},
         header + u1},
        {"--where by name needs the header", {"--where", "Layer=top", "offset", "in.txt",
                                              "out.txt", "2,3,4,0,0,0"},
         "", "placetab: --where: COLUMN \"Layer\" is neither a column number from 1 nor, with "
             "--header, a name of the header\n", 1},
        {"--where with a name the header lacks", {"--header", "--where", "Side=top", "mirror",
                                                  "in.txt", "out.txt", "X,Y,Rot,0,0,0"},
         "", "placetab: in.txt: no column is named \"Side\"; the header's names: \"Ref\", \"X\", "
             "\"Y\", \"Rot\", \"Layer\", \"Pkg\"\n", 1},
        {"--where takes COLUMN=VALUE", {"--where", "Layer", "offset", "in.txt", "out.txt",
                                        "2,3,4,0,0,0"},
         "", "placetab: --where: takes COLUMN=VALUE; got \"Layer\"\n", 1},
        {"1001 takes no --where", {"--where", "1=a", "1001", "in.txt,out.txt,"}, "",
         "placetab: --where: 1001 converts every line: it takes no --where\n", 1},
    });
}

// The turn comes before the shift. R1 at (5, 6) lies (-5, -14) from the point (10, 20); a quarter
// turn makes that (14, -5), so it lands on (24, 15), and adding 1 and 1 gives (25, 16). C1 sits on
// the point itself and only shifts.
TEST(CliAssembly, RotationAboutAPointAndScales)
{
    // Cells are scaled before the command's own sum, so dx and dy are in the output's unit: 25.4
    // under mm:in is 1, and dx 1 makes it 2. Likewise scale 2 with mirror gives 10 - 2 * 3 = 4. A
    // cell with a foreign unit keeps its leading number, so 0.5mm under in:mm becomes 0.5 * 25.4 =
    // 12.7, with a warning. The command names in the last message come from table_words instead of
    // being typed in.
    run_rows({
        {"rotation about (10, 20), then dx and dy", {"--header", "--about", "10,20", "rotation",
                                                     "in.txt", "out.txt", "X,Y,Rot,1,1,90"},
         header + "C1\t11.000000\t21.000000\t180.000000\ttop\tC_0402\n"
                  "R1\t25.000000\t16.000000\t90.000000\tbottom\tR_0603\n"
                  "U1\t27.000000\t8.000000\t0.000000\tBottom\tSOT-23-5\n"},
        {"--about only for rotation", {"--about", "1,2", "offset", "in.txt", "out.txt",
                                       "2,3,4,0,0,0"},
         "", "placetab: --about: only rotation turns about a point\n", 1},
        {"--about takes two numbers", {"--about", "1", "rotation", "in.txt", "out.txt",
                                       "2,3,4,0,0,0"},
         "", "placetab: --about: takes X,Y, the point to turn about; got \"1\"\n", 1},
        {"mil to mm, the unit read", {"--scale", "mil:mm", "offset", "in.txt", "out.txt",
                                      "1,2,3,0,0,0"},
         "44.348400\t2.540000\t0.000000\n", "", 0, "1746mil\t100MIL\t0\n"},
        {"inches to mm, other units warned of", {"--scale", "in:mm", "offset", "in.txt",
                                                 "out.txt", "1,2,3,0,0,0"},
         "25.400000\t12.700000\t0.000000\n",
         warned("an x, y or angle cell is not a number, read as 0 or as its leading number: "
                "line 1, column 2, \"0.5mm\""),
         0, "1in\t0.5mm\t0\n"},
        {"mm to mil", {"--scale", "mm:mil", "offset", "in.txt", "out.txt", "1,2,3,0,0,0"},
         "1000.000000\t-100.000000\t0.000000\n", "", 0, "25.4mm\t-2.54\t0\n"},
        {"mm to inches, then moved", {"--scale", "mm:in", "offset", "in.txt", "out.txt",
                                      "1,2,3,1,0,0"},
         "2.000000\t0.500000\t0.000000\n", "", 0, "25.4\t12.7\t0\n"},
        {"a number, before the mirror", {"--scale", "2", "mirror", "in.txt", "out.txt",
                                         "1,2,3,10,0,0"},
         "4.000000\t-2.000000\t180.000000\n", "", 0, "3\t-1\t0\n"},
        {"--scale of no known unit", {"--scale", "cm:mm", "offset", "in.txt", "out.txt",
                                      "1,2,3,0,0,0"},
         "", "placetab: --scale: takes a number, or mil:mm, in:mm, mm:mil or mm:in (mm:mm states the cells' unit); got "
             "\"cm:mm\"\n", 1},
        {"--scale moves no 3001 row", {"--scale", "2", "3001", "in.txt,out.txt,1"}, "",
         "placetab: --scale: only " + table_words(&command_row::takes_scale) + " scale x and y\n", 1},
    });
}

// turn adds the degrees of the first matching rule to the angle and rewrites no other cell, so X
// and Y keep their text. U1 goes from 270 to 270 + 180 = 450, written as 90, and R1 from 0 to -90,
// written as 270.
TEST(CliAssembly, AngleRulesByFootprint)
{
    // The order matters: "*" matches every key, so ahead of the others it would give U1 270.5. The
    // comment, the empty line and the single CR LF ending check that such lines do not disturb the
    // rules around them.
    const std::string rules = "# the house's angles, first match wins\n"
                              "sot-23*\t180\n"
                              "\n"
                              "R_06??\t-90\r\n"
                              "*\t0.5\n";
    run_rows({
        {"the first rule that matches, case ignored, globs", {"--header", "turn", "in.txt",
                                                              "out.txt", "Rot,Pkg,rules.txt"},
         header + "C1\t10\t20\t90.500000\ttop\tC_0402\n"
                  "R1\t5\t6\t270.000000\tbottom\tR_0603\n"
                  "U1\t-3\t4\t90.000000\tBottom\tSOT-23-5\n",
         "", 0, board, rules},
        {"rows no rule matches are copied and counted", {"--header", "turn", "in.txt", "out.txt",
                                                         "4,6,rules.txt"},
         header + c1 + "R1\t5\t6\t270.000000\tbottom\tR_0603\n" + u1,
         warned("2 rows match no rule, so their angles are as they were; first: line 2, key "
                "\"C_0402\""),
         0, board, "R_0603\t-90\n"},
        {"only the rows --where chooses", {"--header", "--where", "Layer=top", "turn", "in.txt",
                                           "out.txt", "Rot,Pkg,rules.txt"},
         header + "C1\t10\t20\t90.500000\ttop\tC_0402\n" + r1 + u1, "", 0, board, rules},
        {"a rules line without its TAB fails the job, naming it", {"turn", "in.txt", "out.txt",
                                                                   "4,6,rules.txt"},
         "", "placetab: rules.txt: line 2 is not PATTERN<TAB>DEGREES (a glob, a TAB, a finite "
             "number): \"SOT-23 180\"\n",
         1, board, "# ok\nSOT-23 180\n"},
        {"degrees that are not a number", {"turn", "in.txt", "out.txt", "4,6,rules.txt"}, "",
         "placetab: rules.txt: line 1 is not PATTERN<TAB>DEGREES (a glob, a TAB, a finite "
         "number): \"R*\\tninety\"\n",
         1, board, "R*\tninety\n"},
        {"turn takes three entries", {"turn", "in.txt", "out.txt", "4,6"}, "",
         "placetab: 4,6: turn takes column_a,column_key,RULES\n", 1},
    });
}

// A rules file is read as a table is: its mark, UTF-16 by its mark, what follows a NUL
// never held; a failure names the rules file.
TEST(CliAssembly, RulesAreReadAsTablesAre)
{
    using namespace std::string_literals;
    const std::string table = "R1\t1\t2\t0\tC0603\n";
    // Read back raw, so it carries the CR LF that run_rows would have added.
    const std::string turned = "R1\t1\t2\t90.000000\tC0603\r\n";
    // Hides the file's own row type inside this test, so these rows cannot go to run_rows and the
    // loop below checks them itself.
    struct row {
        const char* name;
        std::string rules;
        // Holds the message without "placetab: " in front and without its line end; both are added
        // when it is compared.
        std::string err;  // empty: the job is done, its row turned
    };
    // The s suffix keeps NUL bytes, which a plain literal made into a string would be cut at. The
    // UTF-16 text is split between "9\0" and "0\0" because \0 followed by the digit 0 would be
    // read as one octal escape.
    const row rows[] = {
        {"a UTF-8 mark before the first rule", "\xef\xbb\xbf" "C*\t90\n", ""},
        {"UTF-16 by its mark", "\xff\xfe" "C\0*\0\t\0" "9\0" "0\0\r\0\n\0"s, ""},
        {"CR LF, a comment and an empty line", "# house\r\n\r\nC*\t90\r\n", ""},
        {"a NUL in a rule", "C*\t90\0junk\n"s, "rules.txt: line 1 holds a NUL byte, so it is not a rule"},
        {"a line that is no rule", "C*\t90\nX\n",
         "rules.txt: line 2 is not PATTERN<TAB>DEGREES (a glob, a TAB, a finite number): \"X\""},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", table);
        dir.write("rules.txt", r.rules);
        run_result run = dir.run({"turn", "in.txt", "out.txt", "4,5,rules.txt"});
        if (r.err.empty()) {
            EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
            EXPECT_EQ(dir.read("out.txt"), turned) << r.name;
        } else {
            EXPECT_EQ(run.status, 1) << r.name << "\n" << dir.describe(run);
            EXPECT_EQ(run.err, stderr_text("placetab: " + r.err + "\n")) << r.name;
            // No out.txt was written beforehand here, so a refused rules file must not have
            // created one either.
            EXPECT_FALSE(dir.exists("out.txt")) << r.name;
        }
    }
    // GTEST_SKIP returns from the test, so this part has to stay last: the rows above have already
    // run by then.
    if (testing_windows_build())
        GTEST_SKIP() << "/dev/zero is a Linux device";
    // A rules file of NUL bytes without end: refused at its first line, in little memory.
    workdir dir;
    dir.write("in.txt", table);
    const std::vector<std::string> job = {"turn", "in.txt", "out.txt", "4,5,/dev/zero"};
#ifdef PLACETAB_SANITIZED
    // A sanitizer's shadow memory does not fit under the limit: the job runs without it.
    run_result run = dir.run(job);
#else
    // The limit is 200,000,000 bytes of address space. The device gives no line feed, so a reader
    // that gathered the whole line before judging it would run out of memory instead of printing
    // the message expected below.
    run_result run = dir.run_under({"prlimit", "--as=200000000"}, job);
#endif
    EXPECT_EQ(run.status, 1) << dir.describe(run);
    // Compared with a bare LF and without stderr_text, since the Windows build has already left
    // the test.
    EXPECT_EQ(run.err, "placetab: /dev/zero: line 1 holds a NUL byte, so it is not a rule\n");
}

// Boards are numbered from 1 along a row and then up the rows, and the number becomes the suffix
// of the reference. With 2 columns, 2 rows and pitches 100 and 50, board 4 is one step along both
// ways, so C1 at (1, 2) becomes C1_4 at (101, 52). The angle column is not among the parameters
// and keeps its text.
TEST(CliAssembly, Panels)
{
    const std::string two = "Ref\tX\tY\tRot\nC1\t1\t2\t90\nR1\t-1\t0.5\t0\n";
    // A single board still gets its suffix and six decimals. The size limit is on the product: 101
    // * 100 = 10100 boards is over 10000, though neither number is by itself.
    run_rows({
        {"board by board, row by row, the header once", {"--header", "panel", "in.txt",
                                                         "out.txt", "X,Y,Ref,2,2,100,50"},
         "Ref\tX\tY\tRot\n"
         "C1_1\t1.000000\t2.000000\t90\nR1_1\t-1.000000\t0.500000\t0\n"
         "C1_2\t101.000000\t2.000000\t90\nR1_2\t99.000000\t0.500000\t0\n"
         "C1_3\t1.000000\t52.000000\t90\nR1_3\t-1.000000\t50.500000\t0\n"
         "C1_4\t101.000000\t52.000000\t90\nR1_4\t99.000000\t50.500000\t0\n",
         "", 0, two},
        {"one board is the table, references suffixed", {"panel", "in.txt", "out.txt",
                                                         "2,3,1,1,1,0,0"},
         "C1_1\t1.000000\t2.000000\nU1_1\t-2.000000\t0.000000\n", "", 0, "C1\t1\t2\nU1\t-2\t0\n"},
        {"no column of boards", {"panel", "in.txt", "out.txt", "2,3,1,0,2,10,10"}, "",
         "placetab: 2,3,1,0,2,10,10: COLUMNS and ROWS are whole numbers from 1; got \"0\"\n", 1,
         two},
        {"more boards than a job writes", {"panel", "in.txt", "out.txt", "2,3,1,101,100,10,10"},
         "", "placetab: 2,3,1,101,100,10,10: a panel of 10100 boards is more than the 10000 a job "
             "writes\n",
         1, two},
        {"panel takes seven entries", {"panel", "in.txt", "out.txt", "2,3,1,2,2,10"}, "",
         "placetab: 2,3,1,2,2,10: panel takes column_x,column_y,column_ref,COLUMNS,ROWS,"
         "PITCH_X,PITCH_Y\n",
         1, two},
    });
}

}  // namespace

namespace {

// A panel whose designators cannot be made unique says so: refused when column_ref is a
// column written as a number, warned of when no line has it.
TEST(CliAssembly, PanelsThatCannotTellTheirBoardsApart)
{
    struct row {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // The third parameter is column_ref. In "X,Y,Y" the name Y stands for column 3 of the header,
    // and the message gives that number, not the name. A clash with x or y refuses the job only
    // when there is more than one board; a column that no line has still lets the job finish, with
    // a warning.
    const row rows[] = {
        {"column_ref is column_x", {"panel", "in.txt", "out.txt", "2,3,2,2,1,10,0"}, 1,
         "placetab: 2,3,2,2,1,10,0: column_ref 2 is column_x or column_y, whose cells are "
         "written as numbers: the boards' designators would not be told apart\n"},
        {"column_ref is column_y by name", {"--header", "panel", "in.txt", "out.txt", "X,Y,Y,1,2,0,10"}, 1,
         "placetab: X,Y,Y,1,2,0,10: column_ref 3 is column_x or column_y, whose cells are "
         "written as numbers: the boards' designators would not be told apart\n"},
        {"no line has column_ref", {"panel", "in.txt", "out.txt", "2,3,9,2,1,10,0"}, 0,
         "placetab: in.txt: warning: no line has column_ref 9, so no designator was given its "
         "board's suffix: the boards' parts cannot be told apart\n"},
        {"one board: nothing to tell apart", {"panel", "in.txt", "out.txt", "2,3,2,1,1,0,0"}, 0, ""},
    };
    for (const row& r : rows) {
        workdir dir;
        // A header line is written only for jobs that announce one; otherwise it would be placed
        // as a part. Every row must have at least one argument for args[0] to exist.
        dir.write("in.txt", r.args[0] == "--header" ? "Ref\tX\tY\nR1\t1\t2\n" : "R1\t1\t2\n");
        run_result run = dir.run(r.args);
        EXPECT_EQ(run.status, r.status) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, stderr_text(r.err)) << r.name << "\n" << dir.describe(run);
        // A refused panel must leave no output file behind.
        if (r.status != 0) {
            EXPECT_FALSE(dir.exists("out.txt")) << r.name;
        }
    }
}

}  // namespace
