// Warnings end to end: what each kind prints, that it changes nothing else, and the
// failures' one clear line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "workdir.h"

namespace {

// Runs the command-line program on small tables and compares its exit status, streams and files
// with exact expected text. Most tests build a table of rows and pass each one to a shared helper
// that expects status 0, while the failure tests expect status 1 and keep their own, shorter
// record. Expected text is written with LF line ends and goes through crlf or stderr_text just
// before the comparison. Streams are mostly compared whole, so an extra, missing or reordered
// warning fails as surely as a misspelt one.
const std::string points = "P001\tBASE\t1.5\t-2\t90\tok\nP002\tARM\t10\t20\t350\tok\n";

// The tables fill this by position, so a field added or moved here shifts the meaning of every row
// below.
struct row {
    const char* name;
    // Passed on unchanged. The word commands take paths and parameters as separate arguments,
    // while 1001, 2001 and 3001 take one comma-separated list.
    std::vector<std::string> args;
    std::string input;      // in.txt
    std::string want_out;   // standard output, LF-ended here
    std::string want_file;  // out.txt, LF-ended here
    // Empty is a claim too: the job must then print nothing at all on standard error.
    std::string warns;      // standard error, LF-ended here
};

// Runs one job that must succeed, with or without warnings. It uses EXPECT rather than ASSERT, so
// one mismatch hides neither the other checks nor the rows after it; the row's name in each
// message tells which row of the loop failed. It reads only in.txt and out.txt, so a job with
// other file names needs its own test.
void expect_job(const row& r)
{
    // Made anew for each row, so an out.txt left by one row cannot stand in for one the next row
    // failed to write.
    workdir dir;
    dir.write("in.txt", r.input);
    run_result run = dir.run(r.args);
    EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
    EXPECT_EQ(run.out, crlf(r.want_out)) << r.name << "\n" << dir.describe(run);
    EXPECT_EQ(run.err, stderr_text(r.warns)) << r.name << "\n" << dir.describe(run);
    // The table comes out with CRLF even when the input had bare LF, hence the conversion here and
    // none for in.txt below.
    EXPECT_EQ(dir.read("out.txt"), crlf(r.want_file)) << r.name << "\n" << dir.describe(run);
    // Compared raw: the input must keep its very bytes, whatever was warned of.
    EXPECT_EQ(dir.read("in.txt"), r.input) << r.name;
}

// The numbered commands print their banner on standard output and their warnings on standard
// error, so a warned job still shows the banner alone here.
const char* banner_1001 = "[1001] : File Token Convert\n";
const char* banner_2001 = "[2001] : Select Sidet\n";
const char* banner_3001 = "[3001] : Count Rowt\n";

TEST(CliWarnings, PlacementParameters)
{
    // The same values as in points, but not the same text: a cell named as x, y or angle is
    // rewritten with six decimals even when nothing moves, so 1.5 becomes 1.500000.
    const std::string same = "P001\tBASE\t1.500000\t-2.000000\t90.000000\tok\n"
                             "P002\tARM\t10.000000\t20.000000\t350.000000\tok\n";
    // With column_x read as 0, x stays as typed (1.5) while y goes from -2 to -1.000000.
    // 4294967299 is 2^32 + 3, so it wraps to 3 and the job gives the usual result. With da 1e308
    // both rows end at the angle 296, though they start from 90 and 350, because adding either to
    // 1e308 changes nothing in a double. The offset command does not turn, so the same da brings
    // no warning there.
    const row rows[] = {
        {"nothing moves", {"offset", "in.txt", "out.txt", "3,4,5,a,b,c"}, points, "", same,
         "placetab: 3,4,5,a,b,c: warning: 3 values are not numbers; first: dx \"a\", read as 0\n"},
        {"rotation by nan", {"rotation", "in.txt", "out.txt", "3,4,5,0,0,nan"}, points, "",
         "P001\tBASE\tnan\tnan\tnan\tok\nP002\tARM\tnan\tnan\tnan\tok\n",
         "placetab: 3,4,5,0,0,nan: warning: da \"nan\" is not finite; read as nan\n"},
        {"column x names no column", {"offset", "in.txt", "out.txt", "0,4,5,1,1,0"}, points, "",
         "P001\tBASE\t1.5\t-1.000000\t90.000000\tok\nP002\tARM\t10\t21.000000\t350.000000\tok\n",
         "placetab: 0,4,5,1,1,0: warning: column_x \"0\" is not a whole number from 1; read as "
         "0, which names no column\n"},
        {"white space is no mistake", {"offset", "in.txt", "out.txt", " 3, 4 ,5 , 0,0 ,0 "},
         points, "", same, ""},
        {"a column past the largest wraps", {"offset", "in.txt", "out.txt", "4294967299,4,5,0,0,0"},
         points, "", same,
         "placetab: 4294967299,4,5,0,0,0: warning: column_x \"4294967299\" is larger than "
         "2147483647, the largest column number, and wraps; read as 3\n"},
        {"rotation by more than radians hold", {"rotation", "in.txt", "out.txt", "3,4,5,0,0,1e308"},
         points, "",
         "P001\tBASE\tnan\tnan\t296.000000\tok\nP002\tARM\tnan\tnan\t296.000000\tok\n",
         "placetab: 3,4,5,0,0,1e308: warning: da \"1e308\" is too large to turn by; x and y are "
         "written as nan\n"},
        {"offset by such a da turns nothing", {"offset", "in.txt", "out.txt", "3,4,5,0,0,1e308"},
         points, "", same, ""},
    };
    for (const row& r : rows)
        expect_job(r);
}

TEST(CliWarnings, Lists)
{
    const std::string two = "a\tx\nb\ty\n";
    // Missing entries read as empty, so 2001 without column and value keeps both lines, whereas
    // column x read as 0 with the value a keeps none. In "1,a,b" the value is a alone, which picks
    // the first line. 4294967298 is 2^32 + 2 and so picks x in column 2. Counting by column 0 puts
    // both lines under one empty value, giving 2. White space around a column number is accepted
    // silently, but in VALUE it is compared, so " a" matches nothing.
    const row rows[] = {
        {"2001 without column and value", {"2001", "in.txt,out.txt"}, two, banner_2001, two,
         "placetab: in.txt,out.txt: warning: the list has 2 entries and 2001 reads 4 "
         "(INPUT,OUTPUT,COLUMN,VALUE); the missing ones read as empty\n"},
        {"2001 value with a comma", {"2001", "in.txt,out.txt,1,a,b"}, two, banner_2001, "a\tx\n",
         "placetab: in.txt,out.txt,1,a,b: warning: the list has 5 entries and 2001 reads 4 "
         "(INPUT,OUTPUT,COLUMN,VALUE); the rest are not read, so no entry can hold a comma\n"},
        {"2001 column not a number", {"2001", "in.txt,out.txt,x,a"}, two, banner_2001, "",
         "placetab: in.txt,out.txt,x,a: warning: COLUMN \"x\" is not a whole number from 1; read "
         "as 0; give --header to name columns by the header\n"},
        {"3001 too many", {"3001", "in.txt,out.txt,1,2"}, two, banner_3001, "a\t1\nb\t1\n",
         "placetab: in.txt,out.txt,1,2: warning: the list has 4 entries and 3001 reads 3 "
         "(INPUT,OUTPUT,COLUMN); the rest are not read, so no entry can hold a comma\n"},
        {"2001 column past the largest wraps", {"2001", "in.txt,out.txt,4294967298,x"}, two,
         banner_2001, "a\tx\n",
         "placetab: in.txt,out.txt,4294967298,x: warning: COLUMN \"4294967298\" is larger than "
         "2147483647, the largest column number, and wraps; read as 2\n"},
        {"3001 column 0", {"3001", "in.txt,out.txt,0"}, two, banner_3001, "\t2\n",
         "placetab: in.txt,out.txt,0: warning: COLUMN \"0\" is not a whole number from 1; read "
         "as 0\n"},
        {"1001 without separators is fine", {"1001", "in.txt,out.txt"}, "a,b\n", banner_1001,
         "a\tb\n", ""},
        {"1001 with all three", {"1001", "in.txt,out.txt,;"}, "a;b\n", banner_1001, "a\tb\n", ""},
        {"2001 with all four", {"2001", "in.txt,out.txt, 1 ,a"}, two, banner_2001, "a\tx\n", ""},
        // Entries are not trimmed: a space after a comma is part of the next entry.
        {"2001 value after a space", {"2001", "in.txt,out.txt,1, a"}, two, banner_2001, "",
         "placetab: in.txt,out.txt,1, a: warning: VALUE \" a\" begins with a space, which is "
         "part of it\n"},
        {"2001 value before a space", {"2001", "in.txt,out.txt,1,a "}, two, banner_2001, "",
         "placetab: in.txt,out.txt,1,a : warning: VALUE \"a \" ends with a space, which is "
         "part of it\n"},
        {"1001 a space among the separators is meant", {"1001", "in.txt,out.txt, "}, "a b\n",
         banner_1001, "a\tb\n", ""},
    };
    for (const row& r : rows)
        expect_job(r);
}

TEST(CliWarnings, SpacedPathsAreKeptAndNamed)
{
    // The file made is the one the entry names, space and all; the warning says so.
    const std::string two = "a\tx\nb\ty\n";
    // The output here is not out.txt, so expect_job cannot check it.
    workdir dir;
    dir.write("in.txt", two);
    // (Windows drops a space at the end of a file name, so only the start is tried here.)
    run_result run = dir.run({"3001", "in.txt, counts.txt,1"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(run.err, stderr_text("placetab: in.txt, counts.txt,1: warning: OUTPUT \" counts.txt"
                                   "\" begins with a space, which is part of it\n"))
        << dir.describe(run);
    // Read under the name with its leading space: a trimmed name would have made another file and
    // failed here. Column 1 holds a and b once each, hence the two counts of 1.
    EXPECT_EQ(dir.read(" counts.txt"), crlf("a\t1\nb\t1\n")) << dir.describe(run);
}

TEST(CliWarnings, CoordinateCells)
{
    const row rows[] = {
        {"a header line", {"offset", "in.txt", "out.txt", "3,4,5,1,1,0"},
         "Ref\tPart\tX\tY\tRot\nR1\tC1\t1\t2\t3\n", "",
         "Ref\tPart\t1.000000\t1.000000\t0.000000\nR1\tC1\t2.000000\t3.000000\t3.000000\n",
         "placetab: in.txt: warning: line 1 looks like a header; give --header to keep it\n"},
        {"a header line and a cell that is not a number",
         {"offset", "in.txt", "out.txt", "3,4,5,1,1,0"},
         "Ref\tPart\tX\tY\tRot\nR1\tC1\t1\t2\t3\nR2\tC2\t1\tn/a\t3\n", "",
         "Ref\tPart\t1.000000\t1.000000\t0.000000\nR1\tC1\t2.000000\t3.000000\t3.000000\n"
         "R2\tC2\t2.000000\t1.000000\t3.000000\n",
         "placetab: in.txt: warning: line 1 looks like a header; give --header to keep it\n"
         "placetab: in.txt: warning: an x, y or angle cell is not a number, read as 0 or as its "
         "leading number: line 3, column 4, \"n/a\"\n"},
        {"names above names are no header", {"offset", "in.txt", "out.txt", "1,2,3,0,0,0"},
         "X\tY\tA\nx\ty\ta\n", "",
         "0.000000\t0.000000\t0.000000\n0.000000\t0.000000\t0.000000\n",
         "placetab: in.txt: warning: 6 x, y or angle cells are not numbers, read as 0 or as "
         "their leading number; first: line 1, column 1, \"X\"\n"},
        {"no line has the columns: a table not TAB-separated",
         {"offset", "in.txt", "out.txt", "4,5,6,1,1,0"}, "R1,C1,1,2,3\nR2,C2\n", "",
         "R1,C1,1,2,3\nR2,C2\n",
         "placetab: in.txt: warning: no line has column 4, 5 or 6 (the widest has 1 field); is "
         "the table TAB-separated? 1001 converts one that is not\n"},
        {"a unit after a number", {"rotation", "in.txt", "out.txt", "1,2,3,0,0,0"},
         "1\t2mm\t3\n", "", "1.000000\t2.000000\t3.000000\n",
         "placetab: in.txt: warning: an x, y or angle cell is not a number, read as 0 or as its "
         "leading number: line 1, column 2, \"2mm\"\n"},
        {"a missing angle", {"offset", "in.txt", "out.txt", "1,2,3,0,0,0"}, "1\t2\t3\n4\t5\n", "",
         "1.000000\t2.000000\t3.000000\n4.000000\t5.000000\n",
         "placetab: in.txt: warning: an x, y or angle cell is not a number, read as 0 or as its "
         "leading number: line 2, column 3, missing\n"},
        {"a line without any of the columns", {"offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "note\n1\t2\t3\t4\n", "", "note\n1\t2.000000\t3.000000\t4.000000\n", ""},
        {"a cell named three times counts once", {"offset", "in.txt", "out.txt", "2,2,2,0,0,0"},
         "1\tx\n", "", "1\t0.000000\n",
         "placetab: in.txt: warning: an x, y or angle cell is not a number, read as 0 or as its "
         "leading number: line 1, column 2, \"x\"\n"},
        {"a typed escape in a cell stays apart from an ESC",
         {"offset", "in.txt", "out.txt", "1,2,3,0,0,0"}, "1\t\\x1b\t3\n", "",
         "1.000000\t0.000000\t3.000000\n",
         "placetab: in.txt: warning: an x, y or angle cell is not a number, read as 0 or as its "
         "leading number: line 1, column 2, \"\\\\x1b\"\n"},
        {"numbers with white space, signs, exponents and inf",
         {"offset", "in.txt", "out.txt", "1,2,3,0,0,0"}, " 1 \t-2.5e1\tinf\n", "",
         "1.000000\t-25.000000\tinf\n", ""},
    };
    for (const row& r : rows)
        expect_job(r);
}

TEST(CliWarnings, EndOfTable)
{
    const std::string early = "placetab: in.txt: warning: line 2 is empty and ends the table; "
                              "the lines after it were not read\n";
    // The warning depends on what follows the empty line. Further blank lines, CRLF ones included,
    // say nothing, but a line of spaces counts as data left unread. What stands behind a Ctrl-Z
    // does not count, as the input has already ended there.
    const row rows[] = {
        {"offset", {"offset", "in.txt", "out.txt", "1,2,3,0,0,0"}, "1\t2\t3\n\n4\t5\t6\n", "",
         "1.000000\t2.000000\t3.000000\n", early},
        {"1001", {"1001", "in.txt,out.txt,;"}, "a\n\r\n\n\nb\n", banner_1001, "a\n", early},
        {"2001", {"2001", "in.txt,out.txt,1,a"}, "a\n\na\n", banner_2001, "a\n", early},
        {"3001", {"3001", "in.txt,out.txt,1"}, "a\n\na\n", banner_3001, "a\t1\n", early},
        {"a line of spaces after it", {"2001", "in.txt,out.txt,1,a"}, "a\n\n  \n", banner_2001,
         "a\n", early},
        {"blank lines to the end", {"2001", "in.txt,out.txt,1,a"}, "a\n\n\r\n\n", banner_2001,
         "a\n", ""},
        {"a blank last line", {"2001", "in.txt,out.txt,1,a"}, "a\n\n", banner_2001, "a\n", ""},
        {"after the Ctrl-Z", {"2001", "in.txt,out.txt,1,a"}, "a\n\n\x1a" "b\n", banner_2001,
         "a\n", ""},
        {"an empty table", {"2001", "in.txt,out.txt,1,a"}, "\nb\n", banner_2001, "",
         "placetab: in.txt: warning: line 1 is empty and ends the table; the lines after it "
         "were not read\n"},
    };
    for (const row& r : rows)
        expect_job(r);
}

TEST(CliWarnings, DataAfterACtrlZ)
{
    // A Ctrl-Z ends the input; data after it is warned of, line ends alone are not (as
    // editors that end a file with Ctrl-Z write it).
    auto ctrl_z = [](int line) {
        // The number is that of the line the Ctrl-Z stands in, counted from 1, even when the data
        // comes many lines later.
        return "placetab: in.txt: warning: line " + std::to_string(line) +
               " holds a Ctrl-Z, which ends the input; the data after it was not read\n";
    };
    // Text before the Ctrl-Z on its line is still a row, so "a\na" followed by it gives two. The
    // literals are split after \x1a because a hex escape takes in every hex digit that follows,
    // and a or b would join it. The 10000 line ends keep the x far away, so a look at only the
    // next few bytes would miss it.
    const row rows[] = {
        {"a Ctrl-Z at the very end", {"2001", "in.txt,out.txt,1,a"}, "a\na\x1a", banner_2001,
         "a\na\n", ""},
        {"line ends after it", {"2001", "in.txt,out.txt,1,a"}, "a\n\x1a\r\n\r\n", banner_2001,
         "a\n", ""},
        {"data after it, mid-line", {"2001", "in.txt,out.txt,1,a"}, "a\na\x1a" "b\na\n",
         banner_2001, "a\na\n", ctrl_z(2)},
        {"data after it, at a line's start", {"3001", "in.txt,out.txt,1"}, "a\n\x1a" "a\n",
         banner_3001, "a\t1\n", ctrl_z(2)},
        {"data far after it", {"offset", "in.txt", "out.txt", "1,2,3,0,0,0"},
         "1\t2\t3\n\x1a" + std::string(10000, '\n') + "x", "", "1.000000\t2.000000\t3.000000\n",
         ctrl_z(2)},
        {"an empty line before it ends the table first", {"2001", "in.txt,out.txt,1,a"},
         "a\n\n\x1a" "b\n", banner_2001, "a\n", ""},
    };
    for (const row& r : rows)
        expect_job(r);
}

TEST(CliWarnings, NulBytes)
{
    const row rows[] = {
        {"two lines cut", {"2001", "in.txt,out.txt,1,a"}, std::string("a\0x\nb\nz\0\n", 9),
         banner_2001, "a\n",
         "placetab: in.txt: warning: 2 lines hold a NUL byte and were cut there; first: line 1\n"},
        {"one line cut", {"1001", "in.txt,out.txt,;"}, std::string("a\nb;\0c\n", 7), banner_1001,
         "a\nb\t\n",
         "placetab: in.txt: warning: a line has 2 fields, not the 1 of most lines: line 2\n"
         "placetab: in.txt: warning: a line holds a NUL byte and was cut there: line 2\n"},
        {"3001 too", {"3001", "in.txt,out.txt,1"}, std::string("a\0b\n", 4), banner_3001,
         "a\t1\n",
         "placetab: in.txt: warning: a line holds a NUL byte and was cut there: line 1\n"},
    };
    for (const row& r : rows)
        expect_job(r);
}

TEST(CliWarnings, CleanExamplesWarnNothing)
{
    // The macro must expand to a quoted string, since it is joined to the next literal at compile
    // time.
    const std::string source = PLACETAB_SOURCE_DIR "/examples/";
    workdir dir;
    for (const char* name : {"points.txt", "points.csv"}) {
        // Binary mode keeps the line ends as they are in the example.
        std::ifstream file(source + name, std::ios::binary);
        dir.write(name, std::string(std::istreambuf_iterator<char>(file), {}));
    }
    // The jobs share one directory, but each reads only the copied examples, so their order does
    // not matter.
    const std::vector<std::vector<std::string>> jobs = {
        {"offset", "points.txt", "-", "3,4,5,100.0,200.0,90.0"},
        {"rotation", "points.txt", "-", "3,4,5,0,0,90"},
        {"1001", "points.csv,converted.txt,;"},
        {"2001", "points.txt,selected.txt,2,ARM"},
        {"3001", "points.txt,counts.txt,2"},
    };
    for (const auto& args : jobs) {
        run_result run = dir.run(args);
        EXPECT_EQ(run.status, 0) << dir.describe(run);
        // Only the status and this silence are checked, not the tables the jobs produce.
        EXPECT_EQ(run.err, "") << dir.describe(run);
    }
}

TEST(CliWarnings, OneLineForAMillionTextCells)
{
    // Each line has four fields and the angle is column 5, so each gives exactly one bad cell: x
    // and y are the good numbers 2 and 3. A million lines, about 8 MB, must still end in one
    // warning with the full count and the first place.
    std::string input;
    for (int i = 0; i < 1000000; ++i)
        input += "P\tX\t2\t3\n";
    workdir dir;
    dir.write("in.txt", input);
    run_result run = dir.run({"offset", "in.txt", "out.txt", "3,4,5,0,0,0"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(run.err, stderr_text("placetab: in.txt: warning: 1000000 x, y or angle cells are "
                                   "not numbers, read as 0 or as their leading number; first: "
                                   "line 1, column 5, missing\n"));
}

TEST(CliFailures, OneClearLine)
{
    // Has no output fields: a failure is judged by its status, its error text and an untouched
    // input.
    struct failure {
        const char* name;
        std::vector<std::string> args;
        std::string want_err;  // LF-ended here
    };
    // 106 characters in four fields. The message quotes the first 77 and adds "...", 80 in all,
    // yet still counts the fields of the whole string.
    const std::string long_params = "1,2,3," + std::string(100, '9');
    // Windows takes no control byte in a file name.
    const std::string bad_name = testing_windows_build() ? "Invalid argument" : "No such file or directory";
    // Control bytes in a path are shown as \n or \x1b, which keeps the message on one line and
    // stops the terminal from acting on them. A slash at the end makes the path a folder: newname/
    // does not exist, while in.txt/ names a file that does, so the two errors differ.
    const failure rows[] = {
        {"empty paths", {"1001", ""}, "placetab: input file: no file name given\n"},
        {"empty output", {"2001", "in.txt,,1,a"}, "placetab: output file: no file name given\n"},
        {"empty input of offset", {"offset", "", "out.txt", "1,2,3,0,0,0"},
         "placetab: input file: no file name given\n"},
        {"no such folder", {"offset", "in.txt", "newname/", "1,2,3,0,0,0"},
         "placetab: newname/: No such file or directory\n"},
        {"a file is no folder", {"offset", "in.txt", "in.txt/", "1,2,3,0,0,0"},
         "placetab: in.txt/: Not a directory\n"},
        {"a line feed in a path", {"2001", "no\nsuch.txt,out.txt,1,a"},
         "placetab: no\\nsuch.txt: " + bad_name + "\n"},
        {"an escape in a path", {"offset", "no\x1b[2Jsuch", "out.txt", "1,2,3,0,0,0"},
         "placetab: no\\x1b[2Jsuch: " + bad_name + "\n"},
        {"a long rejected string", {"offset", "in.txt", "out.txt", long_params},
         "placetab: \"" + long_params.substr(0, 77) +
             "...\": placement parameters need six comma-separated fields, got 4 "
             "(column_x,column_y,column_a,dx,dy,da)\n"},
    };
    for (const failure& r : rows) {
        workdir dir;
        // A good table is always there, so the error comes from the arguments under test.
        // Parameters 1,2,3 fit its three columns.
        dir.write("in.txt", "1\t2\t3\n");
        run_result run = dir.run(r.args);
        EXPECT_EQ(run.status, 1) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, stderr_text(r.want_err)) << r.name << "\n" << dir.describe(run);
        // Matters most for the row that gives in.txt/ as its output, where the input itself could
        // be overwritten.
        EXPECT_EQ(dir.read("in.txt"), "1\t2\t3\n") << r.name;
    }
}

TEST(CliFailures, RejectedParametersOnAFullConsole)
{
    workdir dir;
    dir.write("in.txt", "1\t2\t3\n");
    // On Linux each write to /dev/full fails for lack of space. The run must still report the
    // rejected parameters, with no second line about the failed write.
    run_result run = dir.run({"offset", "in.txt", "out.txt", "1,2"}, "/dev/full");
    EXPECT_EQ(run.status, 1) << dir.describe(run);
    EXPECT_EQ(run.err,
              stderr_text("placetab: \"1,2\": placement parameters need six comma-separated "
                          "fields, got 2 (column_x,column_y,column_a,dx,dy,da)\n"))
        << dir.describe(run);
}

}  // namespace
