// Row selection "2001" end to end.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "text_compare.h"
#include "workdir.h"

namespace {

// Runs the program's "2001" job on small tables and checks what it leaves: exit status, standard
// error, the banner on standard output and the bytes of out.txt. One test walks a table of rows,
// each in a workdir of its own, so no output carries over to the next row. The other test puts
// cells of 3000 bytes through the same job.
const std::string banner_2001 = "[2001] : Select Sidet\r\n";

TEST(CliSelectRows, SelectsMatchingLines)
{
    struct row {
        const char* name;
        std::string column, value;
        std::string input;
        std::string want;  // LF-ended here, CR LF in the file
        std::string warns = "";  // standard error, LF-ended here
    };
    // Folding ASCII byte by byte would make 83 50 equal 83 70, as 0x50 is 'P' and 0x70 is 'p';
    // that row wants only the exact pair. Literals such as "\xc3\x89" "A" are split because a hex
    // escape would take the A as another digit.
    const row rows[] = {
        {"T selects T and t, not TOP", "2", "T", "1\tT\n2\tt\n3\tTOP\n4\tT\tz\n",
         "1\tT\n2\tt\n4\tT\tz\n"},
        {"no match gives an empty file", "1", "none", "a\nb\n", ""},
        {"blank line ends the selection", "1", "a", "a\n\na\n", "a\n", "placetab: in.txt: warning: line 2 is empty and ends the table; the lines after it were not read\n"},
        {"short line after a match is not selected", "2", "x", "1\tx\n2\n3\tx\n",
         "1\tx\n3\tx\n"},
        {"empty value selects lines without the column", "3", "", "a\tb\nc\td\te\nf\tg\t\n",
         "a\tb\nf\tg\t\n"},
        {"lines kept as read", "1", "k", "k\t a , b \r\nk\t\t\n", "k\t a , b \nk\t\t\n"},
        {"column 0 matches only the empty value", "0", "a", "a\n", "",
         "placetab: in.txt,out.txt,0,a: warning: COLUMN \"0\" is not a whole number from 1; read as 0\n"},
        {"Shift-JIS value does not fold a second byte", "1", "\x83\x70",
         "\x83\x50\n\x83\x70\n", "\x83\x70\n"},
        {"ASCII in a Shift-JIS line still folds", "2", "Ab", "\x83\x70\taB\n", "\x83\x70\taB\n"},
        // A field is read on its own, not by the line it was cut from.
        {"UTF-8 field on a Shift-JIS line equals its bytes", "1", "\xc3\x89" "A",
         "\xc3\x89" "A\t\x83\x70\n", "\xc3\x89" "A\t\x83\x70\n"},
        {"UTF-8 field on a Shift-JIS line folds", "1", "\xc3\x89" "a",
         "\xc3\x89" "A\t\x83\x70\n\xc3\x89" "B\n", "\xc3\x89" "A\t\x83\x70\n"},
        {"small a after a UTF-8 lead-like byte", "1", "\xe3\x81\x81" "a",
         "\xe3\x81\x81" "A\t\x83\x70\n\xe3\x81\x81" "a\n",
         "\xe3\x81\x81" "A\t\x83\x70\n\xe3\x81\x81" "a\n"},
        {"Shift-JIS field on a UTF-8-looking line keeps its pair", "2", "\x89" "a",
         "x\t\x89" "A\n", ""},
    };
    skipped_rows skipped;
    for (const row& r : rows) {
        if (!argument_reaches_program(r.value)) {
            skipped.add(r.name, "its VALUE cannot reach the program");
            continue;
        }
        workdir dir;
        dir.write("in.txt", r.input);
        // The job takes one argument split at commas, so an empty value leaves it ending in a
        // comma: "in.txt,out.txt,3,".
        run_result run = dir.run({"2001", "in.txt,out.txt," + r.column + "," + r.value});
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, stderr_text(r.warns)) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.out, banner_2001) << r.name;
        // Both line ends come out as CR LF: "lines kept as read" feeds one line with CR LF and one
        // with LF.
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
    EXPECT_EQ(dir.read("out.txt"), "a\t" + wide + "\r\nA\t" + wide + "x\r\n");
}

}  // namespace
