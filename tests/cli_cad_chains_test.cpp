// Small exports in the shape of each CAD tool's, with their real quirks, through the chain
// of jobs a user runs: convert, then move, select, count and plot by column names. Every
// expected byte here was worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workdir.h"

namespace {

using namespace std::string_literals;

// One job of a chain: its arguments, the file it writes and what that file then holds
// (LF-ended here), and its standard error (LF-ended).
struct step {
    // The arguments go to the program as given, without its name. Options come first, then the
    // command word, then that command's own list, which joins file names and columns with commas
    // for 1001, 2001 and 3001.
    std::vector<std::string> args;
    // Read back from the chain's directory after the job. A later step may name it as its input,
    // so the two spellings have to agree.
    std::string output;
    // Passed through crlf before the comparison, so a CR typed in here would count as an extra
    // byte.
    std::string want;
    // Left out, it means the job has to be silent: the text is compared in full, so a warning that
    // a step does not list fails that step.
    std::string err = "";
};

// Steps run in order in one directory and feed each other: in the KiCad chain the first writes
// board.txt, and the rotation, count and select jobs then read it. Reordering steps can therefore
// take away a later one's input.
struct chain {
    const char* name;
    // Held byte for byte, with its own line ends and encoding, because it is written as it stands
    // and compared again once the steps are done.
    std::string file;   // the export, as the tool writes it
    // Has to match the name the steps use in their arguments, as the file is written under it
    // before the first job runs.
    std::string input;  // its name
    std::vector<step> steps;
};

// The expected standard output of a job. Unlike the texts in a step, these strings already carry
// CR LF and are compared without conversion, so the line ends belong to the expected bytes.
std::string banner_of(const std::string& word)
{
    if (word == "1001")
        return "[1001] : File Token Convert\r\n";
    if (word == "2001")
        return "[2001] : Select Sidet\r\n";
    if (word == "3001")
        return "[3001] : Count Rowt\r\n";
    // Commands given as words, such as offset, rotation, mirror and plot, are expected to print
    // nothing on standard output.
    return "";
}

// The command word of a job: its first argument that is not an option or an option's value.
std::string word_of(const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // These options take their value as a separate argument. One that stands before 1001, 2001
        // or 3001 has to be listed here, or its value would be returned as the command word and
        // the expected banner would be lost.
        if (a == "--skip-lines" || a == "--skip-to" || a == "--comment-prefix") {
            // Steps over the value; the loop's own increment then moves on to the argument after
            // it. Without this, the text "Designator" after --skip-to would pass for the command.
            ++i;
            continue;
        }
        // The empty check comes first so that a[0] is read only from an argument that has
        // characters. An empty argument counts as a word and ends the search.
        if (a.empty() || a[0] != '-')
            return a;
    }
    return "";
}

// Builds the one-line form shared by the warnings in the chains: program name, file, "warning",
// text. The caller passes the file the job read, not the one it wrote.
std::string warned(const std::string& where, const std::string& what)
{
    return "placetab: " + where + ": warning: " + what + "\n";
}

// Runs each chain from its export to its last output, checking status, both streams and the
// written file after each job. The checks are EXPECT, so a failed step does not stop the chain,
// and failures further down may only be the result of the first one; read them from the top.
void run_chains(const std::vector<chain>& chains)
{
    // Lives outside the loop so that it gathers the skipped chains of the whole call for a single
    // report at the end.
    skipped_rows skipped;
    for (const chain& c : chains) {
        // One argument that cannot be handed over rules out the whole chain, since later steps
        // depend on the files of earlier ones. This is settled before any file is written, so a
        // chain is never run halfway.
        bool reaches = true;
        for (const step& s : c.steps)
            for (const std::string& a : s.args)
                reaches = reaches && argument_reaches_program(a);
        if (!reaches) {
            // The chain is recorded with its reason rather than failed, so that the gap in what
            // was tested can be reported.
            skipped.add(c.name, "its arguments cannot reach the program");
            continue;
        }
        // One workdir for each chain: its steps share it, while other chains that also use names
        // such as board.txt get their own.
        workdir dir;
        dir.write(c.input, c.file);
        for (const step& s : c.steps) {
            run_result run = dir.run(s.args);
            // Made before the checks so that a failure in any of them shows the chain's name and
            // the description of the run that caused it.
            std::string context = std::string(c.name) + "\n" + dir.describe(run);
            // Chains hold only jobs that succeed, even those that warn. Jobs expected to fail
            // belong in the rows of WhatCannotBeFoundFailsTheJob.
            EXPECT_EQ(run.status, 0) << context;
            EXPECT_EQ(run.out, banner_of(word_of(s.args))) << context;
            EXPECT_EQ(run.err, stderr_text(s.err)) << context;
            EXPECT_EQ(dir.read(s.output), crlf(s.want)) << context;
        }
        // The jobs only read the export, so its bytes must be the same after the last step, with
        // CR LF or UTF-16 intact.
        EXPECT_EQ(dir.read(c.input), c.file) << c.name;
    }
    skipped.report();
}

// The spacing is part of the test. Val begins at offset 10 and Package at offset 20 in the header
// and the rows alike, and only that offset shows that MountingHole_3.2mm is a Package with Ref and
// Val left empty. The header's "# " pushes Ref to offset 2 while C1 stands at 0. The closing "##
// End" puts a comment after the data too.
const std::string kicad_pos =
    "### Footprint positions - created on 2026-12-01 10:00:00 ###\n"
    "### Printed by KiCad version 7.0.6\n"
    "## Unit = mm, Angle = deg.\n"
    "## Side : All\n"
    "# Ref     Val       Package                PosX       PosY       Rot  Side\n"
    "C1        100nF     C_0402_1005Metric    148.5000   -97.2500   90.0000  top\n"
    "                    MountingHole_3.2mm   100.0000   -50.0000    0.0000  top\n"
    "R1        10k       R_0402_1005Metric    150.0000   -99.0000  270.0000  bottom\n"
    "## End\n";

// What 1001 makes of kicad_pos. The two leading TABs keep the empty Ref and Val, so the other
// cells stay in their columns, and numbers keep their digits as written (148.5000). It is used
// twice: alone for --skip-comments, and between the comment lines for --pass-comments, where the
// header line has lost its "#" in both cases.
const std::string kicad_pos_table =
    "Ref\tVal\tPackage\tPosX\tPosY\tRot\tSide\n"
    "C1\t100nF\tC_0402_1005Metric\t148.5000\t-97.2500\t90.0000\ttop\n"
    "\t\tMountingHole_3.2mm\t100.0000\t-50.0000\t0.0000\ttop\n"
    "R1\t10k\tR_0402_1005Metric\t150.0000\t-99.0000\t270.0000\tbottom\n";

// Shared by the CSV and the TXT chain. None of its twelve lines begins with Designator, quoted or
// not, so --skip-to can find the header without a line count. The CSV chain has to search for the
// word with its quotes, because the line is matched as it stands in the file.
const std::string altium_preamble =
    "Altium Designer Pick and Place Locations\r\n"
    "C:\\Projects\\board\\Project Outputs\\Pick Place for board.csv\r\n"
    "\r\n"
    "========================================================================\r\n"
    "File Design Information:\r\n"
    "\r\n"
    "Date:       21/12/26\r\n"
    "Time:       10:43\r\n"
    "Revision:   Not in VersionControl\r\n"
    "Variant:    No variations\r\n"
    "Units used: mm\r\n"
    "\r\n";

// The first job of each chain turns the export into a TAB-separated table, and the later jobs work
// on that table. Names are matched without regard to case or spaces: "side" finds Side and "y(mm)"
// finds "Y (mm)". Selected values ignore case as well, so BOTTOM picks bottom. Counts come out in
// order of first appearance. Moved cells are rewritten with six decimals and the others are copied
// through.
TEST(CliCadChains, EachToolsExportThroughTheJobsAUserRuns)
{
    // Some results traced. Turning by 90 about 0,0 maps x,y to -y,x, so C1 goes from 148.5,-97.25
    // to 97.25,148.5, and R1's 270 + 90 wraps to 0. Mirroring with 40 gives 40 - 5.08 = 34.92 for
    // C2 alone; C1 fails Layer=B and is only reformatted. "57.15mm" + 1 gives 58.15 with a warning
    // for 4 cells, two in each of two rows, while --scale mm:mm expects none. Without
    // --decimal-comma, 157,33 and -115,57 split in two, so 5 fields become 7.
    run_chains({
        {"KiCad .pos: comment lines, the header in a comment, empty Ref and Val", kicad_pos,
         "board.pos",
         {{{"--header", "--skip-comments", "--aligned", "1001", "board.pos,board.txt,"},
           "board.txt", kicad_pos_table},
          {{"--header", "rotation", "board.txt", "turned.txt", "PosX,PosY,Rot,0,0,90"},
           "turned.txt",
           "Ref\tVal\tPackage\tPosX\tPosY\tRot\tSide\n"
           "C1\t100nF\tC_0402_1005Metric\t97.250000\t148.500000\t180.000000\ttop\n"
           "\t\tMountingHole_3.2mm\t50.000000\t100.000000\t90.000000\ttop\n"
           "R1\t10k\tR_0402_1005Metric\t99.000000\t150.000000\t0.000000\tbottom\n"},
          {{"--header", "3001", "board.txt,sides.txt,side"}, "sides.txt", "top\t2\nbottom\t1\n"},
          {{"--header", "2001", "board.txt,bottom.txt,Side,BOTTOM"}, "bottom.txt",
           "Ref\tVal\tPackage\tPosX\tPosY\tRot\tSide\n"
           "R1\t10k\tR_0402_1005Metric\t150.0000\t-99.0000\t270.0000\tbottom\n"},
          {{"--header", "--pass-comments", "--aligned", "1001", "board.pos,kept.txt,"},
           "kept.txt",
           "### Footprint positions - created on 2026-12-01 10:00:00 ###\n"
           "### Printed by KiCad version 7.0.6\n"
           "## Unit = mm, Angle = deg.\n"
           "## Side : All\n" +
               kicad_pos_table + "## End\n"}}},
        {"KiCad CSV: quoted, CR LF", 
         "Ref,Val,Package,PosX,PosY,Rot,Side\r\n"
         "\"C1\",\"100nF\",\"C_0402_1005Metric\",148.5,-97.25,90,top\r\n"
         "\"U1\",\"STM32F103C8Tx\",\"LQFP-48_7x7mm_P0.5mm\",140,-90,0,top\r\n",
         "board-pos.csv",
         {{{"--csv", "--header", "1001", "board-pos.csv,board.txt,"}, "board.txt",
           "Ref\tVal\tPackage\tPosX\tPosY\tRot\tSide\n"
           "C1\t100nF\tC_0402_1005Metric\t148.5\t-97.25\t90\ttop\n"
           "U1\tSTM32F103C8Tx\tLQFP-48_7x7mm_P0.5mm\t140\t-90\t0\ttop\n"},
          {{"--header", "offset", "board.txt", "moved.txt", "PosX,PosY,Rot,10,20,0"}, "moved.txt",
           "Ref\tVal\tPackage\tPosX\tPosY\tRot\tSide\n"
           "C1\t100nF\tC_0402_1005Metric\t158.500000\t-77.250000\t90.000000\ttop\n"
           "U1\tSTM32F103C8Tx\tLQFP-48_7x7mm_P0.5mm\t150.000000\t-70.000000\t0.000000\ttop\n"}}},
        {"Altium CSV: a preamble of twelve lines with blank ones",
         altium_preamble +
             "\"Designator\",\"Comment\",\"Layer\",\"Footprint\",\"Center-X(mm)\",\"Center-Y(mm)\","
             "\"Rotation\",\"Description\"\r\n"
             "\"C1\",\"100nF\",\"TopLayer\",\"C0603\",\"12.345\",\"23.456\",\"90\",\"Capacitor\"\r\n"
             "\"R1\",\"10k\",\"BottomLayer\",\"R0603\",\"5.000\",\"6.000\",\"270\",\"Resistor\"\r\n",
         "Pick Place.csv",
         {{{"--skip-to", "\"Designator\"", "--csv", "--header", "1001",
            "Pick Place.csv,board.txt,"},
           "board.txt",
           "Designator\tComment\tLayer\tFootprint\tCenter-X(mm)\tCenter-Y(mm)\tRotation\tDescription\n"
           "C1\t100nF\tTopLayer\tC0603\t12.345\t23.456\t90\tCapacitor\n"
           "R1\t10k\tBottomLayer\tR0603\t5.000\t6.000\t270\tResistor\n"},
          {{"--header", "2001", "board.txt,bottom.txt,Layer,bottomlayer"}, "bottom.txt",
           "Designator\tComment\tLayer\tFootprint\tCenter-X(mm)\tCenter-Y(mm)\tRotation\tDescription\n"
           "R1\t10k\tBottomLayer\tR0603\t5.000\t6.000\t270\tResistor\n"},
          {{"--header", "offset", "bottom.txt", "moved.txt",
            "center-x(mm),center-y(mm),rotation,-5,-6,0"},
           "moved.txt",
           "Designator\tComment\tLayer\tFootprint\tCenter-X(mm)\tCenter-Y(mm)\tRotation\tDescription\n"
           "R1\t10k\tBottomLayer\tR0603\t0.000000\t0.000000\t270.000000\tResistor\n"}}},
        {"Altium TXT: aligned, quoted fields with spaces, an empty quoted one",
         altium_preamble +
             "Designator Comment             Layer       Footprint  Center-X(mm) Center-Y(mm) "
             "Rotation Description\r\n"
             "J2         \"Molex 105450-0101\" TopLayer    MOLEX      255.905      1780.906     "
             "180      \"USB C\"\r\n"
             "C1         \"100nF\"             BottomLayer C0603      12.345       23.456       "
             "90       \"\"\r\n",
         "Pick Place.txt",
         {{{"--skip-to", "Designator", "--aligned", "--header", "1001", "Pick Place.txt,board.txt,"},
           "board.txt",
           "Designator\tComment\tLayer\tFootprint\tCenter-X(mm)\tCenter-Y(mm)\tRotation\tDescription\n"
           "J2\tMolex 105450-0101\tTopLayer\tMOLEX\t255.905\t1780.906\t180\tUSB C\n"
           "C1\t100nF\tBottomLayer\tC0603\t12.345\t23.456\t90\t\n"},
          {{"--header", "3001", "board.txt,layers.txt,Layer"}, "layers.txt",
           "TopLayer\t1\nBottomLayer\t1\n"}}},
        {"EasyEDA: UTF-16LE with its mark, TAB-separated and quoted, units after numbers",
         utf16le("\"Designator\"\t\"Footprint\"\t\"Mid X\"\t\"Mid Y\"\t\"Rotation\"\r\n"
                 "\"U6\"\t\"QFN-48\"\t\"57.15mm\"\t\"18.415mm\"\t\"90\"\r\n"
                 "\"R1\"\t\"R0603 \xE6\x8A\xB5\xE6\x8A\x97\"\t\"10mm\"\t\"20mm\"\t\"0\"\r\n"),
         "Pick_Place.csv",
         {{{"--csv", "--header", "1001", "Pick_Place.csv,board.txt,"}, "board.txt",
           "Designator\tFootprint\tMid X\tMid Y\tRotation\n"
           "U6\tQFN-48\t57.15mm\t18.415mm\t90\n"
           "R1\tR0603 \xE6\x8A\xB5\xE6\x8A\x97\t10mm\t20mm\t0\n"},
          {{"--header", "offset", "board.txt", "moved.txt", "Mid X,Mid Y,Rotation,1,1,0"},
           "moved.txt",
           "Designator\tFootprint\tMid X\tMid Y\tRotation\n"
           "U6\tQFN-48\t58.150000\t19.415000\t90.000000\n"
           "R1\tR0603 \xE6\x8A\xB5\xE6\x8A\x97\t11.000000\t21.000000\t0.000000\n",
           warned("board.txt", "4 x, y or angle cells are not numbers, read as 0 or as their "
                               "leading number; first: line 2, column 3, \"57.15mm\"")}}},
        {"EasyEDA: UTF-16LE, TABs without quotes, a TAB ending each line, decimal commas",
         utf16le("Designator\tFootprint\tMid X\tMid Y\tRotation\tLayer\tComment\t\r\n"
                 "C1\tC0402\t12.57mm\t20.32mm\t90\tT\t0,1uF\t\r\n"
                 "C2\tC0603\t5.08mm\t7.62mm\t180\tB\t3,3uF \xE6\x8A\xB5\xE6\x8A\x97\t\r\n"),
         "Pick_Place.csv",
         {{{"--tsv", "--header", "1001", "Pick_Place.csv,board.txt,"}, "board.txt",
           "Designator\tFootprint\tMid X\tMid Y\tRotation\tLayer\tComment\t\n"
           "C1\tC0402\t12.57mm\t20.32mm\t90\tT\t0,1uF\t\n"
           "C2\tC0603\t5.08mm\t7.62mm\t180\tB\t3,3uF \xE6\x8A\xB5\xE6\x8A\x97\t\n"},
          {{"--header", "--scale", "mm:mm", "--where", "Layer=B", "mirror", "board.txt", "bottom.txt",
            "Mid X,Mid Y,Rotation,40,0,0"},
           "bottom.txt",
           "Designator\tFootprint\tMid X\tMid Y\tRotation\tLayer\tComment\t\n"
           "C1\tC0402\t12.570000\t20.320000\t90.000000\tT\t0,1uF\t\n"
           "C2\tC0603\t34.920000\t7.620000\t0.000000\tB\t3,3uF \xE6\x8A\xB5\xE6\x8A\x97\t\n"}}},
        {"Eagle .mnt: space-separated, no header", "C1 12.70 25.40 90 100nF C0603\n"
                                                  "R1 5.08 7.62 180 10k R0603\n",
         "board.mnt",
         {{{"--aligned", "1001", "board.mnt,board.txt,"}, "board.txt",
           "C1\t12.70\t25.40\t90\t100nF\tC0603\nR1\t5.08\t7.62\t180\t10k\tR0603\n"},
          {{"offset", "board.txt", "moved.txt", "2,3,4,1,1,0"}, "moved.txt",
           "C1\t13.700000\t26.400000\t90.000000\t100nF\tC0603\n"
           "R1\t6.080000\t8.620000\t180.000000\t10k\tR0603\n"}}},
        {"DipTrace: names with brackets and spaces, kept as the header writes them",
         "RefDes,Name,X (mm),Y (mm),Side,Rotate,Value\n"
                                                   "C1,C0603,10.5,20.25,Top,90,100nF 50V\n",
         "board.csv",
         {{{"--csv", "--header", "1001", "board.csv,board.txt,"}, "board.txt",
           "RefDes\tName\tX (mm)\tY (mm)\tSide\tRotate\tValue\n"
           "C1\tC0603\t10.5\t20.25\tTop\t90\t100nF 50V\n"},
          {{"--header", "rotation", "board.txt", "turned.txt", "X (mm),y(mm),Rotate,0,0,180"},
           "turned.txt",
           "RefDes\tName\tX (mm)\tY (mm)\tSide\tRotate\tValue\n"
           "C1\tC0603\t-10.500000\t-20.250000\tTop\t270.000000\t100nF 50V\n"}}},
        {"Allegro: a units line before the table", "UUNITS = MILLIMETERS\n"
                                                  "REFDES SYM_X SYM_Y SYM_ROTATE SYM_MIRROR\n"
                                                  "U1 12.700 34.290 90.000 NO\n"
                                                  "U2 1.000 2.000 0.000 YES\n",
         "place.txt",
         {{{"--skip-lines", "1", "--header", "--aligned", "1001", "place.txt,board.txt,"},
           "board.txt",
           "REFDES\tSYM_X\tSYM_Y\tSYM_ROTATE\tSYM_MIRROR\n"
           "U1\t12.700\t34.290\t90.000\tNO\nU2\t1.000\t2.000\t0.000\tYES\n"},
          {{"--header", "3001", "board.txt,mirror.txt,SYM_MIRROR"}, "mirror.txt",
           "NO\t1\nYES\t1\n"}}},
        {"a European CSV: semicolons and decimal commas",
         "\"Designator\";\"Comment\";\"X\";\"Y\";\"Rotation\"\n"
         "\"C1\";\"10uF\";157,33;-115,57;90\n",
         "board.csv",
         {{{"--csv", "--header", "1001", "board.csv,split.txt,;"}, "split.txt",
           "Designator\tComment\tX\tY\tRotation\nC1\t10uF\t157\t33\t-115\t57\t90\n",
           warned("board.csv", "a line has 7 fields, not the 5 of the header: line 2")},
          {{"--csv", "--decimal-comma", "--header", "1001", "board.csv,board.txt,;"}, "board.txt",
           "Designator\tComment\tX\tY\tRotation\nC1\t10uF\t157.33\t-115.57\t90\n"},
          {{"--header", "offset", "board.txt", "moved.txt", "X,Y,Rotation,0.67,0.57,0"},
           "moved.txt",
           "Designator\tComment\tX\tY\tRotation\nC1\t10uF\t158.000000\t-115.000000\t90.000000\n"}}},
    });
}

// Jobs on these tables stay silent: line 1 is data, and no advice would drop it.
TEST(CliCadChains, NoHeaderWarningForData)
{
    // In the first chain the values are plain text: 100 is counted twice, and 10uf picks only C1's
    // 10uF. In the second, J1's three empty cells read as 0, so an offset of 1,1,0 gives 1, 1 and
    // 0, and the one warning expected is about those cells. C1's 1, 2, 3 become 2, 3, 3.
    run_chains({
        {"a value column mixing text and numbers", "C1\t10uF\nC2\t100\nC3\t4.7uF\nR1\t10k\nC4\t100\n",
         "values.txt",
         {{{"3001", "values.txt,counts.txt,2"}, "counts.txt",
           "10uF\t1\n100\t2\n4.7uF\t1\n10k\t1\n"},
          {{"2001", "values.txt,picked.txt,2,10uf"}, "picked.txt", "C1\t10uF\n"}}},
        {"a first row whose cells are empty", "J1\t\t\t\nC1\t1\t2\t3\nC2\t4\t5\t6\n", "rows.txt",
         {{{"offset", "rows.txt", "moved.txt", "2,3,4,1,1,0"}, "moved.txt",
           "J1\t1.000000\t1.000000\t0.000000\nC1\t2.000000\t3.000000\t3.000000\n"
           "C2\t5.000000\t6.000000\t6.000000\n",
           warned("rows.txt", "3 x, y or angle cells are not numbers, read as 0 or as their "
                              "leading number; first: line 1, column 2, \"\"")}}},
    });
}

// A job that cannot find its table or its columns fails in one line and writes nothing.
TEST(CliCadChains, WhatCannotBeFoundFailsTheJob)
{
    // One job on one input. Unlike a chain it has a single run, and the message it is expected to
    // print decides which checks apply.
    struct row {
        const char* name;
        std::string input;
        std::vector<std::string> args;
        // The whole of standard error, LF-ended. Empty marks a job that is expected to succeed.
        std::string err;
    };
    // X, Y and Rot are columns 2, 3 and 4, so rows about other mistakes can give "2,3,4" and leave
    // the wrong option as the only thing to complain of.
    const std::string table = "Ref\tX\tY\tRot\nR1\t1\t2\t0\n";
    // The tail shared by messages about an unknown name. It lists the header of the table above,
    // so the two have to change together.
    const std::string names = "the header's names: \"Ref\", \"X\", \"Y\", \"Rot\"";
    // For X, the header "X, x, X" is ambiguous between columns 1 and 3 only, since a name in the
    // same case is preferred. Inputs with NULs need the s suffix, or the string would end at the
    // first NUL. The big-endian one is also split into pieces, because "\0" followed directly by a
    // digit would be read as a longer octal escape. The CJK row opens with two characters that
    // have no zero byte, so UTF-16 has to be recognised from the characters after them.
    const row rows[] = {
        {"a name not in the header", table, {"--header", "offset", "in.txt", "out.txt", "X,Z,Rot,0,0,0"},
         "placetab: in.txt: no column is named \"Z\"; " + names + "\n"},
        {"a name without --header is a column number", table,
         {"offset", "in.txt", "out.txt", "X,Y,Rot,0,0,0"}, ""},
        {"two columns of one name", "X\tx\tX\n1\t2\t3\n", {"--header", "3001", "in.txt,out.txt,X"},
         "placetab: in.txt: columns 1 and 3 are all named \"X\"; give the column's number instead\n"},
        {"no header line to read", "", {"--header", "2001", "in.txt,out.txt,Side,top"},
         "placetab: in.txt: the table has no header line, so no column is named \"Side\"\n"},
        {"a CR inside a header name reads as the header is written", "Ref\tPos\rX\tY\tRot\nR1\t1\t2\t0\n",
         {"--header", "offset", "in.txt", "out.txt", "PosX,Y,Rot,10,0,0"}, ""},
        {"a header of commas is named so", "Ref,Val,PosX,PosY,Rot\nR1,1k,1,2,0\n",
         {"--header", "offset", "in.txt", "out.txt", "PosX,PosY,Rot,10,0,0"},
         "placetab: in.txt: no column is named \"PosX\": the header is one field, "
         "\"Ref,Val,PosX,PosY,Rot\", so the table is not TAB-separated; 'placetab --csv "
         "--header 1001 INPUT,OUTPUT,' converts it\n"},
        {"plot's label column by name", table, {"--header", "plot", "in.txt", "out.txt", "X,Y,Rot,Name"},
         "placetab: in.txt: no column is named \"Name\"; " + names + "\n"},
        {"--skip-to a line that is not there", table,
         {"--skip-to", "Designator", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: in.txt: no line begins with \"Designator\" (--skip-to), so the table was not "
         "found\n"},
        {"UTF-16 without its mark", "R\0e\0f\0\t\0X\0\r\0\n\0"s, {"1001", "in.txt,out.txt,"},
         "placetab: in.txt: looks like UTF-16 without a byte-order mark (a NUL at every other "
         "byte): save it as UTF-8, or as UTF-16 with its mark\n"},
        {"big-endian UTF-16 without its mark", "\0A\0\t\0" "1\0\t\0" "2\0\t\0" "3\0\r\0\n"s,
         {"offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: in.txt: looks like UTF-16 without a byte-order mark (a NUL at every other "
         "byte): save it as UTF-8, or as UTF-16 with its mark\n"},
        {"little-endian UTF-16 without its mark, CJK first",
         "\xe8\x90\xc1\x54\t\0X\0\t\0Y\0\t\0R\0o\0t\0\r\0\n\0"s, {"--header", "3001", "in.txt,out.txt,1"},
         "placetab: in.txt: looks like UTF-16 without a byte-order mark (a NUL at every other "
         "byte): save it as UTF-8, or as UTF-16 with its mark\n"},
        {"--skip-lines of no number", table, {"--skip-lines", "two", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --skip-lines: takes the number of lines before the table, a whole number from "
         "0; got \"two\"\n"},
        {"two ways to skip", table,
         {"--skip-lines", "1", "--skip-to", "R", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --skip-to: cannot be given with --skip-lines: a table is laid out one way\n"},
        {"comments passed and left out", table,
         {"--pass-comments", "--skip-comments", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --skip-comments: cannot be given with --pass-comments: a table is laid out "
         "one way\n"},
        {"a prefix for no comments", table,
         {"--comment-prefix", "//", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --comment-prefix: says what comment lines begin with; give --pass-comments "
         "or --skip-comments too\n"},
        {"--decimal-comma is 1001's", table,
         {"--decimal-comma", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --decimal-comma: only 1001 reads fields; offset reads TAB-separated lines, as "
         "1001 writes them\n"},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", r.input);
        // An output from before the job. A failing job has to leave it as it was, which also
        // catches one that empties or replaces the file before it finds the mistake.
        dir.write("out.txt", "kept\n");
        run_result run = dir.run(r.args);
        std::string context = std::string(r.name) + "\n" + dir.describe(run);
        // Only the exit status is checked for these rows, and the checks below are skipped: a job
        // that succeeds is free to replace out.txt.
        if (r.err.empty()) {
            // Read as numbers, as always: "X" is column 0, and so on.
            EXPECT_EQ(run.status, 0) << context;
            continue;
        }
        EXPECT_EQ(run.status, 1) << context;
        // The full text is compared, so a second line, or a warning ahead of the error, would fail
        // the row.
        EXPECT_EQ(run.err, stderr_text(r.err)) << context;
        EXPECT_EQ(dir.read("out.txt"), "kept\n") << context;
        EXPECT_EQ(dir.read("in.txt"), r.input) << context;
    }
}

// --skip-lines past the input's end leaves an empty table: every command says so, the
// field library's "3001" too.
TEST(CliCadChains, SkippingPastTheEndIsWarnedOf)
{
    // Within this test the name hides the function warned above. The 5 and the 3 in the text come
    // from the jobs' arguments and the three-line input, so a change to either has to be made here
    // too.
    const std::string warned = "placetab: in.txt: warning: --skip-lines 5 leaves out more lines "
                               "than the input has (3): the table is empty\n";
    // The option and its number have to stay the first two arguments and the command the third,
    // because the loop below reads them by position. The last job skips 3 of 3 lines: its table is
    // empty as well, but nothing beyond the end was asked for, so it stays silent.
    const std::vector<std::vector<std::string>> jobs = {
        {"--skip-lines", "5", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
        {"--skip-lines", "5", "2001", "in.txt,out.txt,1,R1"},
        {"--skip-lines", "5", "3001", "in.txt,out.txt,1"},
        {"--skip-lines", "5", "plot", "in.txt", "out.txt", "2,3,4"},
        {"--skip-lines", "3", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},  // all of it: meant
    };
    for (const auto& job : jobs) {
        workdir dir;
        dir.write("in.txt", "R1\t1\t2\t0\nR2\t3\t4\t0\nR3\t5\t6\t0\n");
        run_result run = dir.run(job);
        // An empty table is not an error: each job still has to exit with 0, whether it warns or
        // not.
        EXPECT_EQ(run.status, 0) << job[2] << "\n" << dir.describe(run);
        // job[1] is the number of lines to skip, so 5 expects the warning and 3 expects empty
        // standard error. job[2], the command, tells the jobs apart in a failure.
        EXPECT_EQ(run.err, stderr_text(job[1] == "5" ? warned : "")) << job[2] << " " << job[1];
    }
}

}  // namespace
