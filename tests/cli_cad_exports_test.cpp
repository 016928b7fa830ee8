// Tables shaped like the placement files CAD tools export, through the real binary: header
// lines, CSV quoting, a byte-order mark, space-aligned columns, and the options and
// warnings made for them. Every expected byte here was worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table_words.h"
#include "workdir.h"

namespace {

// Runs the placetab command line on small tables and compares exit status, standard output,
// standard error and the written file with literal text. Tables of rows go through expect_rows(),
// while the chained run, the refused command lines and the large table have loops of their own,
// since they need carried-over files, failing statuses or a pipe. warning() and no_line_has()
// build the expected standard error. The strings here are shared by the tests and initialised in
// the order they are defined, so bom has to stay above quoted_export, which is built from it.
const std::string bom = "\xEF\xBB\xBF";

// A quoted export: byte-order mark, CR LF, a comma and doubled quotes inside quotes,
// negative coordinates, a bottom side.
const std::string quoted_export =
    bom +
    "\"Ref\",\"Val\",\"Package\",\"PosX\",\"PosY\",\"Rot\",\"Side\"\r\n"
    "\"C1\",\"10uF\",\"C_0805\",157.33,-115.57,90,\"top\"\r\n"
    "\"U1\",\"74HC595D, 118\",\"SOIC-16 \"\"W\"\"\",150.5,-100.25,180,\"bottom\"\r\n"
    "\"R7\",\"4k7\",\"R_0603\",-12.7,8.89,270,\"top\"\r\n";

// The same as a TAB-separated table, as --csv 1001 converts it.
const std::string converted =
    "Ref\tVal\tPackage\tPosX\tPosY\tRot\tSide\r\n"
    "C1\t10uF\tC_0805\t157.33\t-115.57\t90\ttop\r\n"
    "U1\t74HC595D, 118\tSOIC-16 \"W\"\t150.5\t-100.25\t180\tbottom\r\n"
    "R7\t4k7\tR_0603\t-12.7\t8.89\t270\ttop\r\n";

// An unquoted export with a header, LF only, in the order of another tool.
const std::string plain_export =
    "Designator,Mid X,Mid Y,Rotation,Layer\n"
    "R1,10.5,-3,0,T\n"
    "C2,-7.25,4,90,B\n";

// A space-aligned .pos export with its comment preamble.
const std::string aligned_export =
    "### Footprint positions\n"
    "## Unit = mm, Angle = deg.\n"
    "# Ref     Val       Package          PosX       PosY       Rot  Side\n"
    "C1        10uF      C_0805      157.3300  -115.5700   90.0000  top\n"
    "  U1      74HC595D  SOIC-16     150.5000  -100.2500  180.0000  bottom  \n";

// Standard output is compared whole, so the banner's spelling and its CR LF are part of the
// expected bytes. The offset and rotation rows expect an empty string in its place.
const char* banner_1001 = "[1001] : File Token Convert\r\n";
const char* banner_2001 = "[2001] : Select Sidet\r\n";
const char* banner_3001 = "[3001] : Count Rowt\r\n";

// Builds one complete warning line, newline included, so that a row expecting two warnings can
// simply join two calls. The order of the calls is then the order in which the warnings have to
// appear.
std::string warning(const std::string& where, const std::string& what)
{
    return stderr_text("placetab: " + where + ": warning: " + what + "\n");
}

const std::string header_warning =
    warning("in.txt", "line 1 looks like a header; give --header to keep it");

// The caller passes the column list already worded, such as "2, 3 or 4", because the message names
// a repeated column once: arguments 2,2,4 give "2 or 4". widest counts TAB-separated fields, so a
// comma-separated line without a TAB counts as 1.
std::string no_line_has(const std::string& columns, int widest)
{
    // The singular is chosen for exactly 1: a widest of 1 gives "1 field", a widest of 2 would
    // give "2 fields".
    return warning("in.txt", "no line has column " + columns + " (the widest has " +
                                 std::to_string(widest) + (widest == 1 ? " field" : " fields") +
                                 "); is the table TAB-separated? 1001 converts one that is not");
}

// One run of the binary and all that it must leave behind. Rows are filled by position, and the
// last four members are all strings, so a swapped pair still compiles and shows up only as a
// failing comparison.
struct row {
    // Used only in failure messages, to tell which row of a table went wrong.
    const char* name;
    // Options come before the command word. The numbered commands take their files and settings as
    // one comma-joined argument, while offset and rotation take three separate ones; the last
    // comma in "in.txt,out.txt," leaves the separator list empty.
    std::vector<std::string> args;
    // Written as given, so a row decides for itself about line ends, a byte-order mark or a
    // missing last newline.
    std::string input;  // in.txt
    std::string out;    // standard output
    // Lines end in CR LF here even where the input has LF alone, since the commands write that
    // ending themselves.
    std::string file;   // out.txt
    // An empty string is a check too: it demands that the run gives no warning at all.
    std::string err;    // standard error
};

// Runs rows that must succeed, with or without warnings. The arguments of a row have to read
// in.txt and write out.txt, as those two names are fixed here. The checks are EXPECT and not
// ASSERT, so a wrong row reports all its differences and the rows after it still run.
void expect_rows(const std::vector<row>& rows)
{
    for (const row& r : rows) {
        // A new directory for each row keeps an out.txt of an earlier row from standing in for one
        // that this run failed to write.
        workdir dir;
        dir.write("in.txt", r.input);
        run_result run = dir.run(r.args);
        // A warning does not change the status: rows with text in err are held to 0 just like the
        // silent ones.
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.out, r.out) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, r.err) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(dir.read("out.txt"), r.file) << r.name << "\n" << dir.describe(run);
        // The input must come through the run unchanged, whatever the command wrote elsewhere.
        EXPECT_EQ(dir.read("in.txt"), r.input) << r.name;
    }
}

// Covers how 1001 splits lines into fields: plainly, or under --csv, --tsv and --aligned. The same
// quoted_export goes through with and without --csv, so the two expected tables show what the
// option changes.
TEST(CliCadExports, ConvertingExports)
{
    expect_rows({
        {"--csv: quotes dropped, a comma and doubled quotes in them kept, no mark",
         {"--csv", "1001", "in.txt,out.txt,"}, quoted_export, banner_1001, converted, ""},
        {"without --csv the quotes stay and a quoted comma splits, said once",
         {"1001", "in.txt,out.txt,"}, quoted_export, banner_1001,
         "\"Ref\"\t\"Val\"\t\"Package\"\t\"PosX\"\t\"PosY\"\t\"Rot\"\t\"Side\"\r\n"
         "\"C1\"\t\"10uF\"\t\"C_0805\"\t157.33\t-115.57\t90\t\"top\"\r\n"
         "\"U1\"\t\"74HC595D\t118\"\t\"SOIC-16\"\"W\"\"\"\t150.5\t-100.25\t180\t\"bottom\"\r\n"
         "\"R7\"\t\"4k7\"\t\"R_0603\"\t-12.7\t8.89\t270\t\"top\"\r\n",
         warning("in.txt", "a field in double quotes holds a separator and was split there; "
                           "give --csv to keep quoted fields whole: line 3") +
             warning("in.txt", "a line has 8 fields, not the 7 of most lines: line 3")},
        {"--header 1001 converts the header like any line", {"-H", "--csv", "1001", "in.txt,out.txt,"},
         quoted_export, banner_1001, converted, ""},
        {"--csv: a listed separator in quotes is data, outside it ends a field",
         {"--csv", "1001", "in.txt,out.txt,;"}, "\"a;b\";c, \" d \"\n", banner_1001,
         "a;b\tc\t d \r\n", ""},
        {"--csv: a quote inside an unquoted field is data", {"--csv", "1001", "in.txt,out.txt,"},
         "5\" disk,x\"y\"\n", banner_1001, "5\" disk\tx\"y\"\r\n", ""},
        // A CSV field is its text between separators: spaces inside are data, those beside a
        // separator or the line's ends are not; in quotes every space stays.
        {"--csv: spaces inside a field kept, beside separators dropped",
         {"--csv", "--header", "1001", "in.txt,out.txt,"},
         "Ref, Mid X ,Mid Y,Comment\nC1 , 1 , 2 ,100nF 50V\n\"C2\",\" a \",3,  \"q\" r \n",
         banner_1001, "Ref\tMid X\tMid Y\tComment\r\nC1\t1\t2\t100nF 50V\r\nC2\t a \t3\tq r\r\n", ""},
        {"--csv: a space in the set still separates", {"--csv", "1001", "in.txt,out.txt, "},
         "a b,c\n\"e f\" g,h\n", banner_1001, "a\tb\tc\r\ne f\tg\th\r\n", ""},
        {"without --csv, spaces are dropped as always", {"--header", "1001", "in.txt,out.txt,"},
         "Ref,Mid X\nC1,100nF 50V\n", banner_1001, "Ref\tMidX\r\nC1\t100nF50V\r\n", ""},
        // A TAB-separated export whose cells hold decimal commas: --tsv keeps them whole.
        {"--tsv: only TABs separate, commas and spaces are data, quotes as --csv",
         {"--tsv", "--header", "1001", "in.txt,out.txt,"},
         "Designator\tMid X\tComment\t\nC1\t1,5\t0,1uF\t\n\"C2\"\t2\t\"3,3uF\" \t\n",
         banner_1001, "Designator\tMid X\tComment\t\r\nC1\t1,5\t0,1uF\t\r\nC2\t2\t3,3uF\t\r\n", ""},
        {"--tsv with SEPARATORS: those bytes separate too", {"--tsv", "1001", "in.txt,out.txt,;"},
         "a;b,c\td\n", banner_1001, "a\tb,c\td\r\n", ""},
        {"--tsv --decimal-comma: the comma of a number is its point",
         {"--tsv", "--decimal-comma", "1001", "in.txt,out.txt,"}, "C1\t157,33\t0,1uF\n",
         banner_1001, "C1\t157.33\t0.1uF\r\n", ""},
        {"--csv: TABs and a line break in quotes become spaces, said once",
         {"--csv", "1001", "in.txt,out.txt,"}, "a,\"b\tc\",d\ne,\"two\nlines\",f\ng\n",
         banner_1001, "a\tb c\td\r\ne\ttwo lines\tf\r\ng\r\n",
         warning("in.txt", "2 TABs or line breaks in quoted fields, which a TAB-separated line "
                           "cannot hold, were written as spaces; first: line 1") +
             warning("in.txt", "a line has 1 field, not the 3 of most lines: line 4")},
        {"--csv: a quote not closed before the table ends", {"--csv", "1001", "in.txt,out.txt,"},
         "a,b\nc,\"d,e\n\nlater\n", banner_1001, "a\tb\r\nc\td,e \r\n",
         warning("in.txt", "the double quote that opens a field on line 2 is not closed before "
                           "the table ends") +
             warning("in.txt", "a quoted field holds a TAB or a line break, which a "
                               "TAB-separated line cannot: written as a space: line 2") +
             warning("in.txt", "line 3 is empty and ends the table; the lines after it were "
                               "not read")},
        {"--aligned: runs of spaces are one break, the ends dropped, commas data",
         {"--aligned", "1001", "in.txt,out.txt,"}, aligned_export, banner_1001,
         "###\tFootprint\tpositions\r\n"
         "##\tUnit\t=\tmm,\tAngle\t=\tdeg.\r\n"
         "#\tRef\tVal\tPackage\tPosX\tPosY\tRot\tSide\r\n"
         "C1\t10uF\tC_0805\t157.3300\t-115.5700\t90.0000\ttop\r\n"
         "U1\t74HC595D\tSOIC-16\t150.5000\t-100.2500\t180.0000\tbottom\r\n",
         warning("in.txt", "2 lines have another count of fields than the 7 of most lines; "
                           "first: line 1, with 3 fields")},
        {"--aligned: TABs and listed bytes join the runs", {"--aligned", "1001", "in.txt,out.txt,;"},
         " a \t;b;;c\t\n", banner_1001, "a\tb\tc\r\n", ""},
        // Some tools end every line with a separator: an empty field past the header's
        // count is no other shape; a line short of a field still is.
        {"a separator ending each line is not another shape",
         {"--header", "1001", "in.txt,out.txt,"}, "Ref,X,Y\nR1,1,2,\nR2,3,4,\nR3,5\n", banner_1001,
         "Ref\tX\tY\r\nR1\t1\t2\t\r\nR2\t3\t4\t\r\nR3\t5\r\n",
         warning("in.txt", "a line has 2 fields, not the 3 of the header: line 4")},
        // A spreadsheet's re-save ends with records of separators alone: under --csv and
        // --aligned they are no parts, left out and told of once; without, lines as always.
        {"--csv: records of separators alone are left out",
         {"--csv", "--header", "1001", "in.txt,out.txt,;"}, "Ref;X;Y\nR1;1;2\n;;;;;;\nR2;3;4\n;;\n",
         banner_1001, "Ref\tX\tY\r\nR1\t1\t2\r\nR2\t3\t4\r\n",
         warning("in.txt", "2 records of separators alone (all their fields empty) are no parts, "
                           "and were left out; first: line 3")},
        {"--aligned: so are they", {"--aligned", "1001", "in.txt,out.txt,;"}, "R1 1 2\n;;; ;;;\n",
         banner_1001, "R1\t1\t2\r\n",
         warning("in.txt", "a record of separators alone (all its fields empty) is no part, "
                           "and was left out: line 2")},
        // A comment cut short in an export: its quote never closes on the line.
        {"--aligned: a quote not closed is a field to the line's end, the fields before kept",
         {"--aligned", "--header", "1001", "in.txt,out.txt,"},
         "Designator Comment X Y\nK1 \"Releu 5 pini\t10 20\nR1 \"10k\" 3 4\n", banner_1001,
         "Designator\tComment\tX\tY\r\nK1\tReleu 5 pini 10 20\r\nR1\t10k\t3\t4\r\n",
         warning("in.txt", "a double quote opens a field not closed on its line: the rest of "
                           "the line is that field: line 2") +
             warning("in.txt", "a line has 2 fields, not the 4 of the header: line 2")},
        {"without a reading, a line of separators is a line", {"1001", "in.txt,out.txt,;"},
         "R1;1;2\n;;\n", banner_1001, "R1\t1\t2\r\n\t\t\r\n", ""},
        {"under --csv too", {"--csv", "--header", "1001", "in.txt,out.txt,"},
         "Ref,X,Y\n\"R1\",1,2,\nR2,3,4,\n", banner_1001,
         "Ref\tX\tY\r\nR1\t1\t2\t\r\nR2\t3\t4\t\r\n", ""},
    });
}

// The comment that names the columns is the header: never a ruler or a note beside it,
// found with no data row at all, above a row whose first columns are empty, and its names
// split as the table's lines are.
TEST(CliCadExports, CommentHeaders)
{
    // --skip-comments drops comment lines, yet together with --header the one that names the
    // columns is kept as the header. --aligned then splits names and data alike at runs of spaces.
    const std::vector<std::string> pos_1001 = {"--header", "--skip-comments", "--aligned", "1001",
                                               "in.txt,out.txt,"};
    // The names as they must come out: the # prefix is gone and is not counted as a field, so Ref
    // is column 1.
    const std::string pos_header = "Ref\tVal\tPackage\tPosX\tPosY\tRot\tSide\r\n";
    // In the second row Speaker_Loch08 starts at offset 20, just where Package does in the
    // comment, and two empty fields must stand before it, although --aligned otherwise drops
    // leading spaces. The offset rows give columns by name: X has to resolve to column 2, so that
    // 1 + 10 gives 11.000000. If the TAB after # made an empty first name, X would be column 3 and
    // the shift would land on the wrong cell.
    expect_rows({
        {"a KiCad .pos without parts (the bottom of a one-sided board)", pos_1001,
         "### Footprint positions - created on 2026-01-01 ###\n## Unit = mm, Angle = deg.\n"
         "## Side : bottom\n# Ref     Val       Package                PosX       PosY       Rot  Side\n"
         "## End\n",
         banner_1001, pos_header, ""},
        {"a .pos whose first row has no Ref or Val", pos_1001,
         "# Ref     Val       Package          PosX       PosY       Rot       Side\n"
         "                    Speaker_Loch08   147.6100   -91.7100   0.0000    top\n"
         "C1        100nF     C_0402           148.5000   -97.2500   90.0000   top\n## End\n",
         banner_1001,
         pos_header + "\t\tSpeaker_Loch08\t147.6100\t-91.7100\t0.0000\ttop\r\n"
                      "C1\t100nF\tC_0402\t148.5000\t-97.2500\t90.0000\ttop\r\n",
         ""},
        {"rulers about an OrCAD extract's names", pos_1001,
         "#------------------------\n# refdes  sym_x  sym_y  sym_rotate\n#------------------------\n"
         "U1 12.7 34.29 90\n",
         banner_1001, "refdes\tsym_x\tsym_y\tsym_rotate\r\nU1\t12.7\t34.29\t90\r\n", ""},
        {"a TAB after the prefix is no empty first name: X is column 2",
         {"--header", "--skip-comments", "offset", "in.txt", "out.txt", "X,Y,Rot,10,0,0"},
         "#\tRef\tX\tY\tRot\nR1\t1\t2\t0\n", "", "Ref\tX\tY\tRot\r\nR1\t11.000000\t2.000000\t0.000000\r\n",
         ""},
        {"names written with spaces above TAB data become its fields",
         {"--header", "--pass-comments", "offset", "in.txt", "out.txt", "X,Y,Rot,10,0,0"},
         "## made by hand\n# Ref X Y Rot\nR1\t1\t2\t0\n", "",
         "## made by hand\r\nRef\tX\tY\tRot\r\nR1\t11.000000\t2.000000\t0.000000\r\n", ""},
        {"... and so for 1001 --tsv, whose lines end fields at TABs alone",
         {"--header", "--skip-comments", "--tsv", "1001", "in.txt,out.txt,"},
         "# Ref X Y\n## End\nR1\t1,5\t2\n", banner_1001, "Ref\tX\tY\r\nR1\t1,5\t2\r\n", ""},
        {"... and so for 3001, in the field library",
         {"--header", "--skip-comments", "3001", "in.txt,out.txt,Side"},
         "# Ref Side\nR1\ttop\nR2\ttop\n", "[3001] : Count Rowt\r\n", "top\t2\r\n", ""},
    });
}

TEST(CliCadExports, HeaderLines)
{
    // X, Y and Rot stand above numbers but Side stands above words. That is why 3001 on column 2
    // warns of a likely header, while on column 5 it counts Side as a value and stays silent.
    const std::string table = "Ref\tX\tY\tRot\tSide\nR1\t1\t2\t0\ttop\nR2\t-3.5\t4\t90\tbottom\n";
    expect_rows({
        {"offset copies the header as it stands", {"--header", "offset", "in.txt", "out.txt", "2,3,4,10,-10,0"},
         table, "",
         "Ref\tX\tY\tRot\tSide\r\nR1\t11.000000\t-8.000000\t0.000000\ttop\r\n"
         "R2\t6.500000\t-6.000000\t90.000000\tbottom\r\n",
         ""},
        {"without --header, its names become numbers, with a warning",
         {"offset", "in.txt", "out.txt", "2,3,4,10,-10,0"}, table, "",
         "Ref\t10.000000\t-10.000000\t0.000000\tSide\r\nR1\t11.000000\t-8.000000\t0.000000\ttop\r\n"
         "R2\t6.500000\t-6.000000\t90.000000\tbottom\r\n",
         header_warning},
        {"rotation copies it too, CR LF read as LF", {"-H", "rotation", "in.txt", "out.txt", "2,3,4,0,0,90"},
         "Ref\tX\tY\tRot\r\nR1\t1\t2\t300\r\n", "",
         "Ref\tX\tY\tRot\r\nR1\t-2.000000\t1.000000\t30.000000\r\n", ""},
        {"a header cell that is not a number is never counted", {"--header", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "Ref\tX\tY\tRot\nR1\t1\tn/a\t0\n", "", "Ref\tX\tY\tRot\r\nR1\t1.000000\t0.000000\t0.000000\r\n",
         warning("in.txt", "an x, y or angle cell is not a number, read as 0 or as its leading "
                           "number: line 2, column 3, \"n/a\"")},
        {"2001 writes it first, whatever it holds", {"--header", "2001", "in.txt,out.txt,5,top"},
         table, banner_2001, "Ref\tX\tY\tRot\tSide\r\nR1\t1\t2\t0\ttop\r\n", ""},
        {"2001 writes it once, though it matches", {"--header", "2001", "in.txt,out.txt,5,side"},
         table, banner_2001, "Ref\tX\tY\tRot\tSide\r\n", ""},
        {"3001 does not count it", {"--header", "3001", "in.txt,out.txt,5"}, table, banner_3001,
         "top\t1\r\nbottom\t1\r\n", ""},
        {"3001 without it counts it, and says it looks like a header",
         {"3001", "in.txt,out.txt,2"}, table, banner_3001, "X\t1\r\n1\t1\r\n-3.5\t1\r\n",
         header_warning},
        {"2001 without it: a name above numbers", {"2001", "in.txt,out.txt,3,4"}, table,
         banner_2001, "R2\t-3.5\t4\t90\tbottom\r\n", header_warning},
        {"names above names are no header", {"3001", "in.txt,out.txt,5"}, table, banner_3001,
         "Side\t1\r\ntop\t1\r\nbottom\t1\r\n", ""},
        {"a table of a header alone", {"--header", "offset", "in.txt", "out.txt", "2,3,4,1,1,0"},
         "Ref\tX\tY\tRot\n", "", "Ref\tX\tY\tRot\r\n", ""},
        {"an empty table", {"--header", "2001", "in.txt,out.txt,1,x"}, "\nRef\n", banner_2001, "",
         warning("in.txt", "line 1 is empty and ends the table; the lines after it were not read")},
        {"the byte-order mark is not part of the header", {"--header", "offset", "in.txt", "out.txt", "2,3,4,1,1,0"},
         bom + "Ref\tX\tY\tRot\nR1\t1\t2\t3\n", "", "Ref\tX\tY\tRot\r\nR1\t2.000000\t3.000000\t3.000000\r\n", ""},
    });
}

// Checks that the three bytes vanish only when all of them stand at the very start of the input.
// In the middle of a table, or cut short, they are ordinary cell text and come out again.
TEST(CliCadExports, TheByteOrderMarkIsNoText)
{
    // The first cells differ in case alone, and 2001 and 3001 ignore case. A mark left on the
    // first cell would show at once: 3001 would count two groups of 1 in place of top with 2.
    const std::string table = bom + "top\t1\t2\t3\nTOP\t4\t5\t6\n";
    // In "\xEF\xBBx" the hex escape ends before the x, which is no hex digit, so the input is two
    // bytes of the mark followed by a letter.
    expect_rows({
        {"offset", {"offset", "in.txt", "out.txt", "2,3,4,0,0,0"}, table, "",
         "top\t1.000000\t2.000000\t3.000000\r\nTOP\t4.000000\t5.000000\t6.000000\r\n", ""},
        {"1001", {"1001", "in.txt,out.txt,"}, table, banner_1001,
         "top\t1\t2\t3\r\nTOP\t4\t5\t6\r\n", ""},
        {"2001 compares the first cell without it", {"2001", "in.txt,out.txt,1,Top"}, table,
         banner_2001, "top\t1\t2\t3\r\nTOP\t4\t5\t6\r\n", ""},
        {"3001 counts the first cell without it", {"3001", "in.txt,out.txt,1"}, table,
         banner_3001, "top\t2\r\n", ""},
        {"only at the very start", {"3001", "in.txt,out.txt,1"}, "a\n" + bom + "a\n",
         banner_3001, "a\t1\r\n" + bom + "a\t1\r\n", ""},
        {"a start that is not all of it stays", {"3001", "in.txt,out.txt,1"}, "\xEF\xBBx\n",
         banner_3001, "\xEF\xBBx\t1\r\n", ""},
        {"a mark alone is an empty table", {"3001", "in.txt,out.txt,1"}, bom, banner_3001, "", ""},
    });
}

// The runs still succeed; only the warning tells that the column was not found. What is written
// differs by command: offset and rotation copy the lines, 2001 selects none, and 3001 puts all
// three lines under an empty value, "\t3". The last row shows that a single line with the column
// is enough to silence the warning.
TEST(CliCadExports, TablesThatAreNotTabSeparated)
{
    // The raw export given to the commands that read TAB-separated lines: each says so.
    expect_rows({
        {"offset", {"offset", "in.txt", "out.txt", "2,3,4,0,0,0"}, plain_export, "",
         "Designator,Mid X,Mid Y,Rotation,Layer\r\nR1,10.5,-3,0,T\r\nC2,-7.25,4,90,B\r\n",
         no_line_has("2, 3 or 4", 1)},
        {"rotation, a column named twice", {"rotation", "in.txt", "out.txt", "2,2,4,0,0,0"},
         plain_export, "",
         "Designator,Mid X,Mid Y,Rotation,Layer\r\nR1,10.5,-3,0,T\r\nC2,-7.25,4,90,B\r\n",
         no_line_has("2 or 4", 1)},
        {"2001", {"2001", "in.txt,out.txt,5,T"}, plain_export, banner_2001, "", no_line_has("5", 1)},
        {"3001", {"3001", "in.txt,out.txt,5"}, plain_export, banner_3001, "\t3\r\n",
         no_line_has("5", 1)},
        {"one line that has the column is enough", {"2001", "in.txt,out.txt,2,x"},
         "a\nb\tx\nc\n", banner_2001, "b\tx\r\n", ""},
    });
}

// Uses one workdir throughout, unlike the row tables, because the files have to survive from step
// to step.
TEST(CliCadExports, TheChainAUserRuns)
{
    // Convert, turn, move, select a side and count: each step reads what the last wrote.
    workdir dir;
    dir.write("positions.csv", quoted_export);
    // A step names its own output file, since these differ along the chain, and has no member for
    // standard error because every step must be silent.
    struct step {
        std::vector<std::string> args;
        std::string out;
        std::string file;  // its output file, and what it holds
        std::string bytes;
    };
    // C1 traced through: 157.33, -115.57 turned by 90 about 0,0 becomes 115.57, 157.33 with angle
    // 90 + 90 = 180, and the move by -100, 50 gives 15.57, 207.33. R7 shows the wrap, 270 + 90
    // written as 0. Both 2001 and 3001 read moved.txt, so the count still sees the bottom side
    // that top.txt no longer holds. The order of the steps matters: an entry placed before the one
    // that writes its input would find no file.
    const step steps[] = {
        {{"--csv", "1001", "positions.csv,table.txt,"}, banner_1001, "table.txt", converted},
        {{"--header", "rotation", "table.txt", "turned.txt", "4,5,6,0,0,90"}, "", "turned.txt",
         "Ref\tVal\tPackage\tPosX\tPosY\tRot\tSide\r\n"
         "C1\t10uF\tC_0805\t115.570000\t157.330000\t180.000000\ttop\r\n"
         "U1\t74HC595D, 118\tSOIC-16 \"W\"\t100.250000\t150.500000\t270.000000\tbottom\r\n"
         "R7\t4k7\tR_0603\t-8.890000\t-12.700000\t0.000000\ttop\r\n"},
        {{"--header", "offset", "turned.txt", "moved.txt", "4,5,6,-100,50,0"}, "", "moved.txt",
         "Ref\tVal\tPackage\tPosX\tPosY\tRot\tSide\r\n"
         "C1\t10uF\tC_0805\t15.570000\t207.330000\t180.000000\ttop\r\n"
         "U1\t74HC595D, 118\tSOIC-16 \"W\"\t0.250000\t200.500000\t270.000000\tbottom\r\n"
         "R7\t4k7\tR_0603\t-108.890000\t37.300000\t0.000000\ttop\r\n"},
        {{"--header", "2001", "moved.txt,top.txt,7,top"}, banner_2001, "top.txt",
         "Ref\tVal\tPackage\tPosX\tPosY\tRot\tSide\r\n"
         "C1\t10uF\tC_0805\t15.570000\t207.330000\t180.000000\ttop\r\n"
         "R7\t4k7\tR_0603\t-108.890000\t37.300000\t0.000000\ttop\r\n"},
        {{"--header", "3001", "moved.txt,sides.txt,7"}, banner_3001, "sides.txt",
         "top\t2\r\nbottom\t1\r\n"},
    };
    // The checks do not stop the loop, so one wrong step can make the later ones fail as well; the
    // first failure is the one to look at.
    for (const step& s : steps) {
        run_result run = dir.run(s.args);
        EXPECT_EQ(run.status, 0) << dir.describe(run);
        EXPECT_EQ(run.out, s.out) << dir.describe(run);
        EXPECT_EQ(run.err, "") << dir.describe(run);
        EXPECT_EQ(dir.read(s.file), s.bytes) << dir.describe(run);
    }
    // Looked at after the last step, so that no command in the chain may have touched the first
    // input.
    EXPECT_EQ(dir.read("positions.csv"), quoted_export);
}

// Command lines that must be refused before any work is done, then two that show how "--" ends the
// options.
TEST(CliCadExports, OptionsOnTheCommandLine)
{
    struct failing {
        const char* name;
        std::vector<std::string> args;
        // Two values occur: 1 for a refused option and 255 for a wrong number of arguments.
        int status;
        std::string err;
    };
    // Matched to the byte, list and order included, so a change to the options named in this
    // message has to be made here as well.
    const std::string unknown =
        "unknown option (--header, -H, --csv, --tsv, --aligned, --skip-lines, --skip-to, --pass-comments, --skip-comments, --comment-prefix, --decimal-comma, --where, --about, --scale, --view, --color-by, --compare, --split, --must-match, --ref, --origin, --quantities); try 'placetab --help'";
    // The message names the option where the conflict or repeat is noticed, spelt as it was typed:
    // after --scale 2 it is "--scale=3", and after --csv it is --aligned. In the argument-count
    // row --header is not counted, so two file names give "got 2", not 3.
    const failing rows[] = {
        {"an unknown option", {"--head", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"}, 1,
         diagnostic("--head", unknown)},
        {"an unknown option before a numbered command", {"-x", "3001", "in.txt,out.txt,1"}, 1,
         diagnostic("-x", unknown)},
        {"--csv with offset", {"--csv", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"}, 1,
         diagnostic("--csv", "only 1001 reads fields; offset reads TAB-separated lines, as "
                             "1001 writes them")},
        {"--aligned with 3001", {"--aligned", "3001", "in.txt,out.txt,1"}, 1,
         diagnostic("--aligned", "only 1001 reads fields; 3001 reads TAB-separated lines, as "
                                 "1001 writes them")},
        {"--csv and --aligned", {"--csv", "--aligned", "1001", "in.txt,out.txt,"}, 1,
         diagnostic("--aligned", "cannot be given with --csv: a table's fields are read one way")},
        {"options do not change the argument count",
         {"--header", "offset", "in.txt", "out.txt"}, 255,
         stderr_text("placetab: offset takes three arguments, INPUT OUTPUT "
                     "column_x,column_y,column_a,dx,dy,da (got 2)\n")},
        {"a value option given twice is refused, whichever",
         {"--scale", "2", "--scale=3", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"}, 1,
         diagnostic("--scale=3", "is given more than once: give each option once")},
        {"--compare twice", {"--compare", "in.txt", "--compare", "in.txt", "plot", "in.txt", "out.txt", "2,3,4"}, 1,
         diagnostic("--compare", "is given more than once: give each option once")},
        {"--skip-lines twice", {"--skip-lines", "1", "--skip-lines", "1", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"}, 1,
         diagnostic("--skip-lines", "is given more than once: give each option once")},
        {"--comment-prefix twice",
         {"--skip-comments", "--comment-prefix", "#", "--comment-prefix", "//", "3001", "in.txt,out.txt,1"}, 1,
         diagnostic("--comment-prefix", "is given more than once: give each option once")},
        {"an option after the command word is refused, with the line as it should be",
         {"offset", "--header", "in.txt", "out.txt", "2,3,4,0,0,0"}, 1,
         stderr_text("placetab: --header: options go before the command word: placetab "
                     "--header offset in.txt out.txt 2,3,4,0,0,0\n")},
    };
    for (const failing& r : rows) {
        workdir dir;
        // A sound TAB-separated table, so that a refusal can come only from the command line and
        // not from an absent or odd input.
        dir.write("in.txt", "a\t1\t2\t3\n");
        run_result run = dir.run(r.args);
        EXPECT_EQ(run.status, r.status) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, r.err) << r.name << "\n" << dir.describe(run);
        // The refusal must come before the output is opened; even an empty out.txt fails the row.
        EXPECT_FALSE(dir.exists("out.txt")) << r.name;
        // The banner must not be printed either. Only the rows that call 3001 could show it; for
        // the others this holds trivially.
        EXPECT_EQ(run.out.find("[3001]"), std::string::npos) << r.name;
    }
    // "--" ends the options; a lone "-" is the command word, and no command.
    workdir dir;
    // No input has been written at this point, so the error has to be about the command word and
    // not about a file.
    run_result run = dir.run({"--", "-", "a", "b", "c"});
    EXPECT_EQ(run.status, 1) << dir.describe(run);
    EXPECT_EQ(run.err, diagnostic("-", unknown_command_text()));
    dir.write("in.txt", "Ref\tX\nR1\t2\n");
    run = dir.run({"-H", "--", "offset", "in.txt", "out.txt", "2,2,2,1,1,0"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(dir.read("out.txt"), "Ref\tX\r\nR1\t3.000000\r\n");
}

// Runs each job twice on the same bytes, from a file and from a pipe, and requires equal output
// from both.
TEST(CliCadExports, HeadersOverManyChunks)
{
    // A table of many MiB runs on all the cores from a file and on one thread from a
    // pipe: only the table's own line 1 is its header, wherever the chunks are cut.
    std::string table = "Ref\tX\tY\tRot\tSide\n";
    for (int i = 0; table.size() < (std::size_t{9} << 20); ++i)
        table += (i % 3 ? "R" : "C") + std::to_string(i) + "\t" + std::to_string(i % 997) +
                 ".5\t-" + std::to_string(i % 13) + "\t" + std::to_string(i % 360) + "\t" +
                 (i % 4 ? "top" : "bottom") + "\n";
    // IN and OUT are placeholders that are filled in for each run, because the two runs of a job
    // read and write different names.
    const std::vector<std::vector<std::string>> jobs = {
        {"--header", "offset", "IN", "OUT", "2,3,4,1,1,0"},
        {"--header", "rotation", "IN", "OUT", "2,3,4,0,0,30"},
        {"--header", "2001", "IN,OUT,5,top"},
        {"--header", "3001", "IN,OUT,5"},
        {"3001", "IN,OUT,2"},  // without it, line 1 is counted and warned of
    };
    // Only the job without --header expects a warning, and its text carries the name of the input,
    // which is in.txt in one run and in.fifo in the other.
    auto warned = [](const std::vector<std::string>& job, const std::string& in) {
        return job[0] == "--header" ? "" : warning(in, "line 1 looks like a header; give "
                                                       "--header to keep it");
    };
    for (const auto& job : jobs) {
        // Gives the job's arguments with the placeholders replaced: "IN,OUT,5,top" becomes
        // "in.txt,file.txt,5,top".
        auto with = [&](const std::string& in, const std::string& out) {
            std::vector<std::string> args;
            // Taken by value, since the replacement below edits it and the job must keep its
            // placeholders for the second call.
            for (std::string a : job) {
                // Replaces the first match of each placeholder. The search is case-sensitive, so a
                // file name put in for IN, being lower case, cannot be taken for OUT.
                for (auto [from, to] : {std::pair{"IN", in}, std::pair{"OUT", out}})
                    if (std::size_t at = a.find(from); at != std::string::npos)
                        a.replace(at, std::string(from).size(), to);
                args.push_back(a);
            }
            return args;
        };
        workdir dir;
        dir.write("in.txt", table);
        run_result file_run = dir.run(with("in.txt", "file.txt"));
        // The pipe run writes to a file of its own, leaving file.txt in place for the comparison.
        // The table is fed first and finish() then yields the result, so both calls are needed in
        // that order.
        fed_run fed(dir, "in.fifo", with("in.fifo", "pipe.txt"));
        EXPECT_TRUE(fed.feed(table)) << job[0];
        run_result pipe_run = fed.finish();
        EXPECT_EQ(file_run.status, 0) << dir.describe(file_run);
        EXPECT_EQ(pipe_run.status, 0) << dir.describe(pipe_run);
        EXPECT_EQ(file_run.err, warned(job, "in.txt")) << dir.describe(file_run);
        EXPECT_EQ(pipe_run.err, warned(job, "in.fifo")) << dir.describe(pipe_run);
        // The command word is the second argument when --header leads, else the first.
        const std::string& word = job[0] == "--header" ? job[1] : job[0];
        std::string file = dir.read("file.txt");
        // Compared inside EXPECT_TRUE, so a mismatch reports only false; EXPECT_EQ would print
        // both strings, which here can be many MiB long.
        EXPECT_TRUE(file == dir.read("pipe.txt")) << word;
        // The header once, first, where the command writes it; nowhere else.
        std::size_t headers = 0;
        // Moving one past each match keeps find() from returning the same place for ever.
        for (std::size_t at = 0; (at = file.find("Ref\t", at)) != std::string::npos; ++at)
            ++headers;
        EXPECT_EQ(headers, word == "3001" ? 0u : 1u) << word;
        if (word != "3001") {
            // rfind() with position 0 can match only at the start, so this asks whether the file
            // begins with the header and does not search the rest.
            EXPECT_EQ(file.rfind("Ref\tX\tY\tRot\tSide\r\n", 0), 0u) << word;
        }
    }
}

}  // namespace
