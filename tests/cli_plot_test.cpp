// plot through the real binary: the picture's exact bytes (the same on both builds), its
// texts as XML, the label limit, the density picture, the points left out, failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workdir.h"

namespace {

std::string lines_of(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
        ++n;
    return n;
}

TEST(CliPlot, ASmallPictureByteForByte)
{
    // Points (0, 0) at 0 degrees and (3, 4) at 90, labelled: the view spans x -0.2 to 3.2
    // and y -0.2 to 4.2 (a margin of 5% of 4), 720 / 4.4 pixels a unit, ticks a unit apart.
    workdir dir;
    dir.write("small.txt", "A&B\t0\t0\t0\n<C>\t3\t4\t90\n");
    run_result run = dir.run({"plot", "small.txt", "small.svg", "2,3,4,1"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(run.out, "") << dir.describe(run);
    EXPECT_EQ(run.err, "") << dir.describe(run);
    EXPECT_EQ(dir.read("small.svg"), lines_of({
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"660.36\" "
        "height=\"812.00\" viewBox=\"0 0 660.36 812.00\" font-family=\"sans-serif\" "
        "font-size=\"12\">",
        "<title>small.txt: 2 points</title>",
        "<defs><clipPath id=\"plot\"><rect x=\"80.00\" y=\"44.00\" width=\"556.36\" "
        "height=\"720.00\"/></clipPath></defs>",
        "<rect width=\"660.36\" height=\"812.00\" fill=\"#ffffff\"/>",
        "<text x=\"80.00\" y=\"26\" font-size=\"14\">small.txt: 2 points</text>",
        "<g stroke=\"#e4e4e4\" stroke-width=\"1\">",
        "<line x1=\"112.73\" y1=\"44.00\" x2=\"112.73\" y2=\"764.00\"/>",
        "<line x1=\"276.36\" y1=\"44.00\" x2=\"276.36\" y2=\"764.00\"/>",
        "<line x1=\"440.00\" y1=\"44.00\" x2=\"440.00\" y2=\"764.00\"/>",
        "<line x1=\"603.64\" y1=\"44.00\" x2=\"603.64\" y2=\"764.00\"/>",
        "<line x1=\"80.00\" y1=\"731.27\" x2=\"636.36\" y2=\"731.27\"/>",
        "<line x1=\"80.00\" y1=\"567.64\" x2=\"636.36\" y2=\"567.64\"/>",
        "<line x1=\"80.00\" y1=\"404.00\" x2=\"636.36\" y2=\"404.00\"/>",
        "<line x1=\"80.00\" y1=\"240.36\" x2=\"636.36\" y2=\"240.36\"/>",
        "<line x1=\"80.00\" y1=\"76.73\" x2=\"636.36\" y2=\"76.73\"/>",
        "</g>",
        "<g stroke=\"#909090\" stroke-width=\"1\">",
        "<line x1=\"112.73\" y1=\"44.00\" x2=\"112.73\" y2=\"764.00\"/>",
        "<line x1=\"80.00\" y1=\"731.27\" x2=\"636.36\" y2=\"731.27\"/>",
        "</g>",
        "<rect x=\"80.00\" y=\"44.00\" width=\"556.36\" height=\"720.00\" fill=\"none\" "
        "stroke=\"#404040\"/>",
        "<g fill=\"#404040\" text-anchor=\"middle\">",
        "<text x=\"112.73\" y=\"782.00\">0</text>",
        "<text x=\"276.36\" y=\"782.00\">1</text>",
        "<text x=\"440.00\" y=\"782.00\">2</text>",
        "<text x=\"603.64\" y=\"782.00\">3</text>",
        "</g>",
        "<g fill=\"#404040\" text-anchor=\"end\">",
        "<text x=\"74.00\" y=\"735.27\">0</text>",
        "<text x=\"74.00\" y=\"571.64\">1</text>",
        "<text x=\"74.00\" y=\"408.00\">2</text>",
        "<text x=\"74.00\" y=\"244.36\">3</text>",
        "<text x=\"74.00\" y=\"80.73\">4</text>",
        "</g>",
        "<path fill=\"none\" stroke=\"#d03020\" stroke-width=\"1.5\" d=\"",
        "M112.73 731.27l12.00 0.00",
        "M603.64 76.73l0.00 -12.00",
        "\"/>",
        "<g fill=\"#1f5fbf\">",
        "<circle cx=\"112.73\" cy=\"731.27\" r=\"3.00\"/>",
        "<circle cx=\"603.64\" cy=\"76.73\" r=\"3.00\"/>",
        "</g>",
        "<g fill=\"#202020\" font-size=\"10\">",
        "<text x=\"117.73\" y=\"726.27\">A&amp;B</text>",
        "<text x=\"608.64\" y=\"71.73\">&lt;C&gt;</text>",
        "</g>",
        "<circle cx=\"112.73\" cy=\"731.27\" r=\"6\" fill=\"none\" stroke=\"#000000\" "
        "stroke-width=\"1.5\"/>",
        "</svg>",
    }));
}

TEST(CliPlot, TextsInThePicture)
{
    struct row {
        const char* name;
        std::string label;
        std::string shown;
    };
    const row rows[] = {
        {"XML's five characters", "a&b<c>\"d'e", "a&amp;b&lt;c&gt;&quot;d&apos;e"},
        {"control bytes left out", "a\x01" "b\x1b" "c\x7f", "abc"},
        {"UTF-8 as it is", "\xe8\xa1\xa8 R1", "\xe8\xa1\xa8 R1"},
        {"Shift-JIS converted, a 0x5C trail byte too", "\x83\x5c\x95\x5c", "\xe3\x82\xbd\xe8\xa1\xa8"},
        {"half-width katakana", "\xb1\xb2", "\xef\xbd\xb1\xef\xbd\xb2"},
        {"a byte of no character", "\x83", "\xef\xbf\xbd"},
        {"U+FFFE and U+FFFF, which XML does not allow", "a\xef\xbf\xbe" "b\xef\xbf\xbf",
         "a\xef\xbf\xbd" "b\xef\xbf\xbd"},
        {"a long label cut after 60 bytes", std::string(59, 'a') + "bcd", std::string(59, 'a') + "b\xe2\x80\xa6"},
        {"cut at a character's boundary", std::string(59, 'a') + "\xe8\xa1\xa8z",
         std::string(59, 'a') + "\xe8\xa1\xa8\xe2\x80\xa6"},
        {"a Shift-JIS pair kept whole", std::string(59, 'a') + "\x95\x5c" "z",
         std::string(59, 'a') + "\xe8\xa1\xa8\xe2\x80\xa6"},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", "1\t2\t0\t" + r.label + "\n");
        run_result run = dir.run({"plot", "in.txt", "-", "1,2,3,4"});
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_NE(run.out.find("\">" + r.shown + "</text>\r\n"), std::string::npos)
            << r.name << "\n" << dir.describe(run);
    }
    // With --header, the header's x and y names name the axes, escaped as labels are; a
    // table without one has no axis names.
    {
        workdir dir;
        dir.write("in.txt", "Ref\tX&1\t<Y>\tRot\nR1\t0\t0\t0\nR2\t3\t4\t90\n");
        run_result run = dir.run({"--header", "plot", "in.txt", "-", "2,3,4"});
        EXPECT_EQ(run.status, 0) << dir.describe(run);
        EXPECT_NE(run.out.find("<text x=\"358.18\" y=\"802.00\" text-anchor=\"middle\">X&amp;1"
                               "</text>\r\n"),
                  std::string::npos)
            << dir.describe(run);
        EXPECT_NE(run.out.find("<text transform=\"translate(16 404.00) rotate(-90)\" "
                               "text-anchor=\"middle\">&lt;Y&gt;</text>\r\n"),
                  std::string::npos)
            << dir.describe(run);
        run = dir.run({"plot", "in.txt", "-", "2,3,4"});
        EXPECT_EQ(run.out.find("rotate(-90)"), std::string::npos) << dir.describe(run);
    }
    // The file name in the title, escaped as the labels are.
    workdir dir;
    dir.write("a&b.txt", "1\t2\t0\n");
    run_result run = dir.run({"plot", "a&b.txt", "-", "1,2,3"});
    EXPECT_NE(run.out.find("<title>a&amp;b.txt: 1 point</title>"), std::string::npos)
        << dir.describe(run);
}

// A spread too small for the arithmetic is drawn as no spread: every number in the picture
// is finite.
TEST(CliPlot, NoNumberOfThePictureIsInfOrNan)
{
    for (const std::string table : {"0\t0\t0\n1e-310\t1e-310\t0\n", "5e-324\t0\t0\n0\t0\t0\n"}) {
        workdir dir;
        dir.write("in.txt", table);
        run_result run = dir.run({"plot", "in.txt", "-", "1,2,3"});
        EXPECT_EQ(run.status, 0) << dir.describe(run);
        EXPECT_EQ(run.out.find("inf"), std::string::npos) << dir.describe(run);
        EXPECT_EQ(run.out.find("nan"), std::string::npos) << dir.describe(run);
        EXPECT_NE(run.out.find("viewBox=\"0 0 "), std::string::npos) << dir.describe(run);
    }
}

// --view sets the view by hand: a far point no longer collapses the picture; each point
// beyond the view is a mark on its edge, counted in the title and in one warning.
TEST(CliPlot, AViewSetByHand)
{
    std::string table;
    for (int i = 0; i < 20; ++i)
        table += "P" + std::to_string(i) + "\t" + std::to_string(i % 5) + "\t" +
                 std::to_string(i / 5) + "\t0\n";
    table += "FAR\t99999\t99999\t0\nLEFT\t-500\t2\t0\n";
    workdir dir;
    dir.write("in.txt", table);
    run_result run = dir.run({"--view", "0,0,10,10", "plot", "in.txt", "-", "2,3,4"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_NE(run.out.find("<title>in.txt: 20 points, 2 outside the view, marked on its "
                           "edge</title>"),
              std::string::npos)
        << dir.describe(run);
    EXPECT_EQ(run.err, stderr_text("placetab: in.txt: warning: 2 points lie outside the view "
                                   "(--view), marked on its edge; first: line 21\n"));
    // Two marks, each a triangle with its tip on the edge: at the top right corner and on
    // the left edge at y = 2 (the view is 720 px for 10 units, from (80, 44)).
    std::size_t marks = 0;
    for (std::size_t at = run.out.find("<path d=\"M"); at != std::string::npos;
         at = run.out.find("<path d=\"M", at + 1))
        ++marks;
    EXPECT_EQ(marks, 2u) << run.out;
    EXPECT_EQ(run.out.find("inf"), std::string::npos);
    EXPECT_EQ(run.out.find("nan"), std::string::npos);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--view", "1,2,3", "plot", "in.txt", "-", "2,3,4"},
          {"--view", "5,0,1,1", "plot", "in.txt", "-", "2,3,4"}}) {
        run_result bad = dir.run(args);
        EXPECT_EQ(bad.status, 1) << dir.describe(bad);
        EXPECT_EQ(bad.err.rfind("placetab: --view: takes X0,Y0,X1,Y1", 0), 0u) << dir.describe(bad);
    }
    run_result other = dir.run({"--view", "0,0,1,1", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"});
    EXPECT_EQ(other.err, stderr_text("placetab: --view: only plot draws a view\n"));
}

TEST(CliPlot, LabelsAndDensityHaveLimits)
{
    auto table = [](int points) {
        std::string text;
        for (int i = 0; i < points; ++i)
            text += "P" + std::to_string(i) + "\t" + std::to_string(i % 1000) + "\t" +
                    std::to_string(i / 1000) + "\t" + std::to_string(i % 360) + "\n";
        return text;
    };
    struct row {
        int points;
        std::size_t dots, labels, cells_at_least;
        std::string title_end;
        std::string err;
    };
    const std::string unlabelled =
        "placetab: in.txt: warning: the table has 2001 points, more than 2000 can be labelled "
        "legibly: no labels are drawn\n";
    const row rows[] = {
        {2000, 2000, 2000, 0, ": 2000 points</title>", ""},
        {2001, 2001, 0, 0, ": 2001 points</title>", unlabelled},
        {40000, 40000, 0, 0, ": 40000 points</title>",
         "placetab: in.txt: warning: the table has 40000 points, more than 2000 can be "
         "labelled legibly: no labels are drawn\n"},
        {40001, 0, 0, 100, ": 40001 points, drawn as density (darker cells hold more)</title>",
         "placetab: in.txt: warning: the table has 40001 points, more than 2000 can be "
         "labelled legibly: no labels are drawn\n"},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", table(r.points));
        run_result run = dir.run({"plot", "in.txt", "out.svg", "2,3,4,1"});
        EXPECT_EQ(run.status, 0) << r.points << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, stderr_text(r.err)) << r.points;
        std::string svg = dir.read("out.svg");
        EXPECT_EQ(count_of(svg, "r=\"3.00\"/>"), r.dots) << r.points;
        EXPECT_EQ(count_of(svg, ">P"), r.labels) << r.points;
        EXPECT_GE(count_of(svg, "fill-opacity="), r.cells_at_least) << r.points;
        EXPECT_NE(svg.find(r.title_end), std::string::npos) << r.points;
        // A density picture of a million points is no larger than one of its cells each.
        EXPECT_LT(svg.size(), std::size_t{8} << 20) << r.points;
    }
}

TEST(CliPlot, WarningsAndPointsLeftOut)
{
    struct row {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::size_t dots, strokes;
        std::string err;
    };
    const row rows[] = {
        {"x or y not finite, or too large to draw", {"plot", "in.txt", "out.svg", "2,3,4"},
         "k\t1\t2\t0\nk\tinf\t2\t0\nk\t1\tnan\t0\nk\t1e301\t0\t0\nk\t2\t3\tinf\n", 2, 1,
         "placetab: in.txt: warning: 3 points have an x or y that is not finite (or is beyond "
         "1e300), so they are not drawn; first: line 2\n"},
        {"cells that are not numbers, as offset reads them", {"plot", "in.txt", "out.svg", "1,2,3"},
         "1\t2mm\t0\n", 1, 1,
         "placetab: in.txt: warning: an x, y or angle cell is not a number, read as 0 or as its "
         "leading number: line 1, column 2, \"2mm\"\n"},
        {"a header, left out with --header", {"--header", "plot", "in.txt", "out.svg", "2,3,4"},
         "Ref\tX\tY\tRot\nR1\t1\t2\t0\n", 1, 1, ""},
        {"a header, warned of without it", {"plot", "in.txt", "out.svg", "2,3,4"},
         "Ref\tX\tY\tRot\nR1\t1\t2\t0\n", 2, 2,
         "placetab: in.txt: warning: line 1 looks like a header; give --header to keep it\n"},
        {"a table that is not TAB-separated", {"plot", "in.txt", "out.svg", "2,3,4"},
         "R1,1,2,0\n", 1, 1,
         "placetab: in.txt: warning: no line has column 2, 3 or 4 (the widest has 1 field); is "
         "the table TAB-separated? 1001 converts one that is not\n"},
        {"a column that is no number", {"plot", "in.txt", "out.svg", "1,2,a"}, "1\t2\n", 1, 1,
         "placetab: 1,2,a: warning: column_a \"a\" is not a whole number from 1; read as 0\n"},
        {"the table ends at its empty line", {"plot", "in.txt", "out.svg", "1,2,3"},
         "1\t2\t3\n\n4\t5\t6\n", 1, 1,
         "placetab: in.txt: warning: line 2 is empty and ends the table; the lines after it "
         "were not read\n"},
        {"an empty table", {"plot", "in.txt", "out.svg", "1,2,3"}, "", 0, 0, ""},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", r.input);
        run_result run = dir.run(r.args);
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, stderr_text(r.err)) << r.name << "\n" << dir.describe(run);
        std::string svg = dir.read("out.svg");
        EXPECT_EQ(count_of(svg, "r=\"3.00\"/>"), r.dots) << r.name;
        EXPECT_EQ(count_of(svg, "\r\nM"), r.strokes) << r.name;
        EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << r.name;
        EXPECT_EQ(svg.substr(svg.size() - 8), "</svg>\r\n") << r.name;
    }
}

TEST(CliPlot, Failures)
{
    struct row {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    };
    const row rows[] = {
        {"two columns", {"plot", "in.txt", "out.svg", "1,2"},
         diagnostic("1,2", "plot takes column_x,column_y,column_a or "
                           "column_x,column_y,column_a,column_label")},
        {"five columns", {"plot", "in.txt", "out.svg", "1,2,3,4,5"},
         diagnostic("1,2,3,4,5", "plot takes column_x,column_y,column_a or "
                                 "column_x,column_y,column_a,column_label")},
        {"a missing input", {"plot", "none.txt", "out.svg", "1,2,3"},
         diagnostic("none.txt", "No such file or directory")},
        {"the input as output", {"plot", "in.txt", "./in.txt", "1,2,3"},
         diagnostic("./in.txt", "input and output are the same file")},
        {"no output name", {"plot", "in.txt", "", "1,2,3"},
         diagnostic("output file", "no file name given")},
        {"--csv is for 1001", {"--csv", "plot", "in.txt", "out.svg", "1,2,3"},
         diagnostic("--csv", "only 1001 reads fields; plot reads TAB-separated lines, as 1001 "
                             "writes them")},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", "1\t2\t3\n");
        run_result run = dir.run(r.args);
        EXPECT_EQ(run.status, 1) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, r.err) << r.name << "\n" << dir.describe(run);
        EXPECT_FALSE(dir.exists("out.svg")) << r.name;
        EXPECT_EQ(dir.read("in.txt"), "1\t2\t3\n") << r.name;
    }
}

}  // namespace
