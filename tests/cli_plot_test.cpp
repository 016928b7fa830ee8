// plot through the real binary: the picture's exact bytes (the same on both builds), its
// texts as XML, the label limit, the density picture, the points left out, failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "workdir.h"

namespace {

// Puts CR LF after each line, the last one included, so the result can be compared with a whole
// picture file.
std::string lines_of(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Counts without overlap, since each search goes on behind the last hit. part must not be empty:
// an empty string is found at the same place again and again, and the loop would not end.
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
    // and y -0.2 to 4.2 (a margin of 5% of 4), 720 / 4.4 pixels a unit, ticks a unit apart;
    // the origin's ring under the dot there, the label at the right edge to its dot's left.
    workdir dir;
    // x goes to 80 + (x + 0.2) * 163.64 pixels. y grows upward in the table but downward in SVG,
    // so it goes to 44 + (4.2 - y) * 163.64. That puts (3, 4) at 603.64, 76.73 and (0, 0) at
    // 112.73, 731.27, the places of the dots, grid lines and strokes below.
    dir.write("small.txt", "A&B\t0\t0\t0\n<C>\t3\t4\t90\n");
    run_result run = dir.run({"plot", "small.txt", "small.svg", "2,3,4,1"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(run.out, "") << dir.describe(run);
    EXPECT_EQ(run.err, "") << dir.describe(run);
    // Neighbouring literals with no comma between them make one line of the file. An angle is
    // drawn as a stroke of 18 pixels from the dot: to the right for 0 degrees, straight up for 90,
    // hence the minus. A label sits 5 pixels beside its dot and 5 above it.
    EXPECT_EQ(dir.read("small.svg"), lines_of({
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"660.36\" "
        "height=\"816.00\" viewBox=\"0 0 660.36 816.00\" font-family=\"sans-serif\" "
        "font-size=\"12\">",
        "<title>small.txt: 2 points</title>",
        "<defs><clipPath id=\"plot\"><rect x=\"80.00\" y=\"44.00\" width=\"556.36\" "
        "height=\"720.00\"/></clipPath></defs>",
        "<rect width=\"660.36\" height=\"816.00\" fill=\"#ffffff\"/>",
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
        "<text x=\"358.18\" y=\"804.00\" text-anchor=\"middle\">x</text>",
        "<text transform=\"translate(16 404.00) rotate(-90)\" text-anchor=\"middle\">y</text>",
        "<circle cx=\"112.73\" cy=\"731.27\" r=\"6\" fill=\"none\" stroke=\"#000000\" "
        "stroke-width=\"1.5\"/>",
        "<path fill=\"none\" stroke=\"#d03020\" stroke-width=\"1.5\" d=\"",
        "M112.73 731.27l18.00 0.00",
        "M603.64 76.73l0.00 -18.00",
        "\"/>",
        "<g fill=\"#1f5fbf\">",
        "<circle cx=\"112.73\" cy=\"731.27\" r=\"3.00\"/>",
        "<circle cx=\"603.64\" cy=\"76.73\" r=\"3.00\"/>",
        "</g>",
        "<g fill=\"#202020\" font-size=\"10\">",
        "<text x=\"117.73\" y=\"726.27\">A&amp;B</text>",
        "<text x=\"598.64\" y=\"71.73\" text-anchor=\"end\">&lt;C&gt;</text>",
        "</g>",
        "</svg>",
    }));
}

TEST(CliPlot, TextsInThePicture)
{
    // label goes into the table as these very bytes; shown is what must stand in the SVG for it,
    // in UTF-8 and escaped.
    struct row {
        const char* name;
        std::string label;
        std::string shown;
    };
    // Some literals are split because a hex escape swallows all hex digits that follow it, and b
    // and c are such digits. In the cut labels, 59 bytes and the b make 60, so "cd" is dropped. A
    // three-byte character that starts as byte 60 is kept whole, which makes 62 bytes before the
    // ellipsis.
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
        // The end of the opening tag and the closing tag are part of the search, so the label must
        // match from its first byte to its last; a stray byte at either end fails too.
        EXPECT_NE(run.out.find("\">" + r.shown + "</text>\r\n"), std::string::npos)
            << r.name << "\n" << dir.describe(run);
    }
    // With --header, the header's x and y names name the axes, escaped as labels are; a
    // table without one has axes x and y.
    {
        workdir dir;
        // The points are those of the small picture above, so the view is the same and the axis
        // names stand at the same pixel places.
        dir.write("in.txt", "Ref\tX&1\t<Y>\tRot\nR1\t0\t0\t0\nR2\t3\t4\t90\n");
        run_result run = dir.run({"--header", "plot", "in.txt", "-", "2,3,4"});
        EXPECT_EQ(run.status, 0) << dir.describe(run);
        EXPECT_NE(run.out.find("<text x=\"358.18\" y=\"804.00\" text-anchor=\"middle\">X&amp;1"
                               "</text>\r\n"),
                  std::string::npos)
            << dir.describe(run);
        EXPECT_NE(run.out.find("<text transform=\"translate(16 404.00) rotate(-90)\" "
                               "text-anchor=\"middle\">&lt;Y&gt;</text>\r\n"),
                  std::string::npos)
            << dir.describe(run);
        // The same two points, now with neither a header line nor --header, so the axis names have
        // nothing to come from but the defaults.
        dir.write("in.txt", "R1\t0\t0\t0\nR2\t3\t4\t90\n");
        run = dir.run({"plot", "in.txt", "-", "2,3,4"});
        EXPECT_NE(run.out.find("text-anchor=\"middle\">x</text>\r\n"), std::string::npos)
            << dir.describe(run);
        EXPECT_NE(run.out.find("rotate(-90)\" text-anchor=\"middle\">y</text>\r\n"),
                  std::string::npos)
            << dir.describe(run);
    }
    // The file name in the title, escaped as the labels are.
    workdir dir;
    // A table of one point also pins the singular, "1 point".
    dir.write("a&b.txt", "1\t2\t0\n");
    run_result run = dir.run({"plot", "a&b.txt", "-", "1,2,3"});
    EXPECT_NE(run.out.find("<title>a&amp;b.txt: 1 point</title>"), std::string::npos)
        << dir.describe(run);
}

// Every column plot takes is a name or a number alike: the label column by the header's
// name draws the same picture as by its number.
TEST(CliPlot, ColumnsByNameDrawAsByNumber)
{
    workdir dir;
    dir.write("t.txt", "Ref\tX\tY\tRot\tSide\nR1\t1\t2\t0\ttop\nR2\t3\t4\t90\tbottom\n");
    run_result by_number = dir.run({"--header", "plot", "t.txt", "-", "2,3,4,1"});
    run_result by_name = dir.run({"--header", "plot", "t.txt", "-", "X,Y,Rot,Ref"});
    EXPECT_EQ(by_name.status, 0) << dir.describe(by_name);
    // Two equal outputs could both lack the labels; this shows that the label column really was
    // drawn.
    EXPECT_EQ(count_of(by_name.out, ">R1</text>"), 1u) << dir.describe(by_name);
    EXPECT_EQ(by_name.out, by_number.out);
    EXPECT_EQ(by_name.err, by_number.err);
}

// A spread too small for the arithmetic is drawn as no spread: every number in the picture
// is finite.
TEST(CliPlot, NoNumberOfThePictureIsInfOrNan)
{
    // 720 pixels divided by a spread of 1e-310 is beyond the largest double, so a plain scale
    // would be inf. With 5e-324, the smallest double above 0, a margin of 5% also rounds to 0.
    for (const std::string table : {"0\t0\t0\n1e-310\t1e-310\t0\n", "5e-324\t0\t0\n0\t0\t0\n"}) {
        workdir dir;
        dir.write("in.txt", table);
        run_result run = dir.run({"plot", "in.txt", "-", "1,2,3"});
        EXPECT_EQ(run.status, 0) << dir.describe(run);
        EXPECT_EQ(run.out.find("inf"), std::string::npos) << dir.describe(run);
        EXPECT_EQ(run.out.find("nan"), std::string::npos) << dir.describe(run);
        // An empty output holds neither "inf" nor "nan", so the two searches above need this proof
        // that a picture was drawn.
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
    // With --view the first number counts the points inside the view: 20, not the 22 of the table.
    EXPECT_NE(run.out.find("<title>in.txt: 20 points, 2 outside the view, marked on its "
                           "edge</title>"),
              std::string::npos)
        << dir.describe(run);
    EXPECT_EQ(run.err, stderr_text("placetab: in.txt: warning: 2 points lie outside the view "
                                   "(--view), marked on its edge; first: line 21\n"));
    // Two marks, each a triangle with its tip on the edge: at the top right corner and on
    // the left edge at y = 2 (the view is 720 px for 10 units, from (80, 44)).
    std::size_t marks = 0;
    // A mark's path has d as its first attribute. The path of the angle strokes starts with fill,
    // so this search passes over it.
    for (std::size_t at = run.out.find("<path d=\"M"); at != std::string::npos;
         at = run.out.find("<path d=\"M", at + 1))
        ++marks;
    EXPECT_EQ(marks, 2u) << run.out;
    EXPECT_EQ(run.out.find("inf"), std::string::npos);
    EXPECT_EQ(run.out.find("nan"), std::string::npos);
    // The first view has three numbers where four are needed; the second has its X1, 1, to the
    // left of its X0, 5.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--view", "1,2,3", "plot", "in.txt", "-", "2,3,4"},
          {"--view", "5,0,1,1", "plot", "in.txt", "-", "2,3,4"}}) {
        run_result bad = dir.run(args);
        EXPECT_EQ(bad.status, 1) << dir.describe(bad);
        // rfind from position 0 can match only at the very start, so this pins how the message
        // begins and leaves its end open.
        EXPECT_EQ(bad.err.rfind("placetab: --view: takes X0,Y0,X1,Y1", 0), 0u) << dir.describe(bad);
    }
    // The view is a sound one here, so the refusal can come only from the word offset.
    run_result other = dir.run({"--view", "0,0,1,1", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"});
    EXPECT_EQ(other.err, stderr_text("placetab: --view: only plot draws a view\n"));
}

// The cells of a density picture: the rectangles of its group.
std::size_t density_cells(const std::string& svg)
{
    // A picture that draws its points one by one has no such group, and so no cells.
    std::size_t start = svg.find("shape-rendering=\"crispEdges\">");
    if (start == std::string::npos)
        return 0;
    // The search stops at the end of the group, which keeps other rectangles, such as the
    // background and the frame, out of the count.
    return count_of(svg.substr(start, svg.find("</g>", start) - start), "<rect ");
}

// Points are drawn one by one while they can be told apart and are few enough for a
// browser; past either they are drawn as density. Labels are drawn for up to 2000.
TEST(CliPlot, LabelsAndDensityHaveLimits)
{
    // points on a grid across columns wide, a unit apart.
    auto table = [](int points, int across) {
        // Point i stands in column i % across and row i / across, so an across of 1 puts all of
        // them in one column. Each name starts with P, which is what the count of labels below
        // looks for.
        std::string text;
        for (int i = 0; i < points; ++i)
            text += "P" + std::to_string(i) + "\t" + std::to_string(i % across) + "\t" +
                    std::to_string(i / across) + "\t" + std::to_string(i % 360) + "\n";
        return text;
    };
    // dots and labels are exact counts, while density only says whether there are cells at all.
    // title_end runs to the closing tag, so further words in the title would fail the row.
    struct row {
        const char* name;
        int points, across;
        std::size_t dots, labels;
        bool density;
        std::string title_end;
        std::string err;
    };
    auto unlabelled = [](int points) {
        return "placetab: in.txt: warning: the table has " + std::to_string(points) +
               " points, more than 2000 can be labelled legibly: no labels are drawn\n";
    };
    const std::string as_density = ", drawn as density (darker cells hold more)</title>";
    // 2000 and 2001 lie on either side of the label limit, and 499 and 500 on either side of the
    // fewest points that count as crowded. The row of 500 expects neither labels nor a warning: a
    // density picture drops its labels silently, and the warning belongs to tables of more than
    // 2000 points alone.
    const row rows[] = {
        {"2000 points 14 pixels apart, labelled", 2000, 50, 2000, 2000, false,
         ": 2000 points</title>", ""},
        {"one more, unlabelled", 2001, 50, 2001, 0, false, ": 2001 points</title>",
         unlabelled(2001)},
        {"499 points 1.4 pixels apart: too few to call crowded", 499, 1, 499, 499, false,
         ": 499 points</title>", ""},
        {"500 in 20 places: crowded", 500, 1, 0, 0, true, ": 500 points" + as_density, ""},
        {"40000 points 3.6 pixels apart: crowded", 40000, 200, 0, 0, true,
         ": 40000 points" + as_density, unlabelled(40000)},
        {"40001 points: too many to draw each", 40001, 1000, 0, 0, true,
         ": 40001 points" + as_density, unlabelled(40001)},
    };
    for (const row& r : rows) {
        workdir dir;
        std::string text = table(r.points, r.across);
        // Only the row of 500 meets both conditions. Its one column is replaced by 20 places on a
        // diagonal, where the dots of 25 points would cover one another.
        if (r.across == 1 && r.density) {
            text.clear();  // 25 points at each of 20 places
            for (int i = 0; i < r.points; ++i)
                text += "P\t" + std::to_string(i % 20) + "\t" + std::to_string(i % 20) + "\t0\n";
        }
        dir.write("in.txt", text);
        run_result run = dir.run({"plot", "in.txt", "out.svg", "2,3,4,1"});
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, stderr_text(r.err)) << r.name;
        std::string svg = dir.read("out.svg");
        // Radius 3.00 belongs to the dots; the ring at the origin has radius 6 and is not counted.
        EXPECT_EQ(count_of(svg, "r=\"3.00\"/>"), r.dots) << r.name;
        // Names are unique in the grids, but what counts is the number of texts starting with P,
        // so this also holds for the table of repeated names.
        EXPECT_EQ(count_of(svg, ">P"), r.labels) << r.name;
        EXPECT_EQ(density_cells(svg) > 0, r.density) << r.name;
        EXPECT_NE(svg.find(r.title_end), std::string::npos) << r.name;
        // A density picture of many points is no larger than one of its cells each.
        EXPECT_LT(svg.size(), std::size_t{8} << 20) << r.name;
    }
}

// The x tick labels, in order.
std::vector<std::string> x_tick_labels(const std::string& svg)
{
    std::vector<std::string> labels;
    // The middle anchor tells this group from that of the y labels, which are anchored at their
    // end. Where the group is missing, the searches all run to npos and the list comes back empty.
    std::size_t start = svg.find("<g fill=\"#404040\" text-anchor=\"middle\">");
    std::size_t end = svg.find("</g>", start);
    // at is where a label's opening tag ends, so its text begins 2 characters further on. The
    // bound at the group's end matters because the next texts in the picture are the y labels.
    for (std::size_t at = svg.find("\">", svg.find("<text", start)); at < end;
         at = svg.find("\">", svg.find("<text", at))) {
        std::size_t close = svg.find("</text>", at);
        labels.push_back(svg.substr(at + 2, close - at - 2));
        if (svg.find("<text", at) > end)
            break;
    }
    return labels;
}

// A part placed off the rest is a part of the board: far is only what lies many times the
// rest's width away, as a typed digit too many does.
TEST(CliPlot, FarIsManyWidthsAway)
{
    // A public ten-part export: R1 (x 49.276) lies beyond the rest, but on the board.
    const char* xs[] = {"14.273", "16.256", "21.336", "9.144", "9.652",
                        "20.828", "9.652", "49.276", "15.24", "15.24"};
    const char* ys[] = {"35.052", "10.16", "28.006", "17.272", "27.94",
                        "17.272", "33.02", "22.2905", "27.94", "17.272"};
    // Without R7 the x values run from 9.144 to 21.336, a width of 12.192. R7 lies 27.94 beyond
    // that, about 2.3 widths, which must not count as far.
    std::string parts;
    for (int i = 0; i < 10; ++i)
        parts += "R" + std::to_string(i) + "\t" + xs[i] + "\t" + ys[i] + "\t0\n";
    // 200 parts on a board 100 wide, and one at x 2250 where 225 was meant.
    std::string board;
    for (int i = 0; i < 200; ++i)
        board += "C" + std::to_string(i) + "\t" + std::to_string(i % 20 * 5) + "\t" +
                 std::to_string(i / 20 * 10) + "\t0\n";
    board += "TYPO\t2250\t50\t0\n";
    struct row {
        const char* name;
        std::string input;
        std::string title, err;
    };
    // A far point stays in the title's count, 201 here, unlike a point outside a view set by
    // --view, which is counted apart.
    const row rows[] = {
        {"every part of a small board drawn", parts, ": 10 points</title>", ""},
        {"a typo stays marked", board,
         ": 201 points, 1 far from the rest, marked on the view's edge</title>",
         "placetab: in.txt: warning: a point lies far from the rest, beyond the view: marked "
         "on its edge (--view sets the view): line 201\n"},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", r.input);
        run_result run = dir.run({"plot", "in.txt", "-", "2,3,4"});
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        // The title stands near the top, so the first 400 bytes are enough to show in a failure
        // what it was.
        EXPECT_NE(run.out.find(r.title), std::string::npos) << r.name << "\n" << run.out.substr(0, 400);
        EXPECT_EQ(run.err, stderr_text(r.err)) << r.name;
    }
}

// plot of input's columns 2, 3 and 4 to standard output, options before the word.
run_result plot_to_stdout(workdir& dir, const std::string& input, std::vector<std::string> options)
{
    // The file is written anew for each call. options came by value, so adding the words here
    // leaves the caller's row as it was.
    dir.write("in.txt", input);
    for (const char* a : {"plot", "in.txt", "-", "2,3,4"})
        options.push_back(a);
    return dir.run(options);
}

// The picture's size, and the lowest y of anything written in it.
struct picture_extent {
    // SVG counts y downward, so the lowest place is the greatest y. All three start at 0.
    double width = 0, height = 0, lowest = 0;
};
picture_extent extent_of(const std::string& svg)
{
    // Without an svg tag the zeros are returned as they are, and they fail the caller's checks on
    // width and height.
    picture_extent e;
    std::size_t at = svg.find("<svg ");
    if (at == std::string::npos)
        return e;
    // Searching on from the svg tag finds the picture's own width and height before those of any
    // rectangle. stod stops at the closing quote.
    e.width = std::stod(svg.substr(svg.find("width=\"", at) + 7));
    e.height = std::stod(svg.substr(svg.find("height=\"", at) + 8));
    // The space before y keeps cy, y1 and y2 out. What is read is the y at which a text or a
    // rectangle is placed, not the lower edge it reaches to.
    for (std::size_t y = svg.find(" y=\"", at); y != std::string::npos; y = svg.find(" y=\"", y + 1))
        e.lowest = std::max(e.lowest, std::stod(svg.substr(y + 4)));
    return e;
}

// Every picture shows its points and its whole legend, or the job says why.
TEST(CliPlot, EveryPictureHasRoomForItsPointsAndLegend)
{
    // x runs to nearly 1000 and y only from 0 to 9, so the plot itself is very flat, while ten
    // different sides in column 5 ask for a tall legend. 200000 points are also far too many to
    // draw one by one.
    std::string many;
    for (int i = 0; i < 200000; ++i)
        many += "P" + std::to_string(i) + "\t" + std::to_string(i % 1000) + "." +
                std::to_string(i % 7) + "\t" + std::to_string(i % 10) + "\t0\tside" +
                std::to_string(i % 10) + "\n";
    struct row {
        const char* name;
        std::string input;
        std::vector<std::string> options;
    };
    // Near 1e15 doubles stand 0.125 apart, so the two points a hair apart are direct neighbours.
    // At 1e20 the gap is over 16000, and a view widened there by one unit on each side would still
    // have no width at all.
    const row rows[] = {
        {"one point at 1e15", "A\t1e15\t1e15\t0\n", {}},
        {"equal points at 1e20", "A\t1e20\t-1e20\t0\nB\t1e20\t-1e20\t90\n", {}},
        {"points a hair apart at 1e15", "A\t1e15\t1e15\t0\nB\t1000000000000000.125\t1e15\t0\n", {}},
        {"a wide, short density with a legend of colours and shades", many, {"--color-by", "5"}},
    };
    for (const row& r : rows) {
        workdir dir;
        run_result run = plot_to_stdout(dir, r.input, r.options);
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        picture_extent e = extent_of(run.out);
        EXPECT_GT(e.width, 100) << r.name;
        EXPECT_GT(e.height, 100) << r.name;
        // The legend's last line is among the texts searched, so a picture kept as flat as its
        // points would fail here.
        EXPECT_LE(e.lowest, e.height) << r.name << ": something is drawn below the picture";
        EXPECT_EQ(run.out.find("nan"), std::string::npos) << r.name;
    }
    // A view wider than the numbers can hold is refused, not drawn as nothing.
    workdir dir;
    dir.write("in.txt", "A\t5\t5\t0\n");
    // Each of the four numbers is finite, but 1e308 - -1e308 is 2e308, beyond the largest double
    // of about 1.8e308, so the width would be inf.
    run_result run = dir.run({"--view", "-1e308,-1e308,1e308,1e308", "plot", "in.txt", "out.svg", "2,3,4"});
    EXPECT_EQ(run.status, 1) << dir.describe(run);
    EXPECT_EQ(run.err, diagnostic("--view", "is too wide to draw: its width X1 - X0 and height "
                                            "Y1 - Y0 are beyond the largest number; got "
                                            "\"-1e308,-1e308,1e308,1e308\""));
    // The refusal must come before an output file is made.
    EXPECT_FALSE(dir.exists("out.svg"));
}

// A few points far from the rest no longer collapse the picture: the view frames the
// rest, and each far point is a mark on its edge, counted in the title and one warning.
TEST(CliPlot, FarPointsAreFramedOut)
{
    // n points on a grid 20 wide, 1 unit apart, then the far ones.
    auto table = [](int n, const std::string& far) {
        // Point i stands at column i % 20 and row i / 20, so 200 points fill x 0 to 19 and y 0 to
        // 9. The far lines follow, the first of them on line n + 1.
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "P\t" + std::to_string(i % 20) + "\t" + std::to_string(i / 20) + "\t0\n";
        return text + far;
    };
    // title_part need not reach the title's end, and widest_tick tells how far the view goes: a
    // view stretched to a far point shows a far larger last tick.
    struct row {
        const char* name;
        std::string input;
        std::vector<std::string> options;
        std::size_t marks;
        std::string title_part;
        std::string err;
        std::string widest_tick;  // the last x tick label
    };
    const row rows[] = {
        {"none far", table(200, ""), {}, 0, ": 200 points</title>", "", "15"},
        {"one far, the last line", table(200, "FAR\t99999\t99999\t0\n"), {}, 1,
         ": 201 points, 1 far from the rest, marked on the view's edge</title>",
         "placetab: in.txt: warning: a point lies far from the rest, beyond the view: marked "
         "on its edge (--view sets the view): line 201\n",
         "15"},
        {"four far, on every side", "L\t-5000\t3\t0\n" + table(400, "R\t9000\t1\t0\nU\t4\t7000\t0\nD\t2\t-8000\t0\n"),
         {}, 4, ": 404 points, 4 far from the rest, marked on the view's edge</title>",
         "placetab: in.txt: warning: 4 points lie far from the rest, beyond the view: marked "
         "on its edge (--view sets the view); first: line 1\n",
         "15"},
        {"of nine points none is called far", table(8, "FAR\t99999\t99999\t0\n"), {}, 0,
         ": 9 points</title>", "", "100000"},
        {"a view set by hand frames as it says", table(200, "FAR\t99999\t99999\t0\n"),
         {"--view", "0,0,10,10"}, 91,
         ": 110 points, 91 outside the view, marked on its edge</title>",
         "placetab: in.txt: warning: 91 points lie outside the view (--view), marked on its "
         "edge; first: line 12\n",
         "10"},
        {"a density picture", table(40001, "FAR\t99999\t99999\t0\n"), {}, 1,
         ": 40002 points, drawn as density (darker cells hold more), 1 far from the rest",
         "placetab: in.txt: warning: a point lies far from the rest, beyond the view: marked "
         "on its edge (--view sets the view): line 40002\n",
         "0"},
    };
    for (const row& r : rows) {
        workdir dir;
        // The density row's grid is 20 wide but 2000 high, so the step between ticks is larger
        // than the part of the view right of 0, and 0 is its last x tick.
        run_result run = plot_to_stdout(dir, r.input, r.options);
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, stderr_text(r.err)) << r.name;
        EXPECT_EQ(count_of(run.out, "<path d=\"M"), r.marks) << r.name;
        EXPECT_NE(run.out.find(r.title_part), std::string::npos) << r.name << "\n" << run.out.substr(0, 400);
        std::vector<std::string> ticks = x_tick_labels(run.out);
        // back() of an empty list is undefined, so a picture without ticks is compared as an empty
        // text.
        EXPECT_EQ(ticks.empty() ? "" : ticks.back(), r.widest_tick) << r.name;
    }
}

// Tick labels show the digits that tell them apart: from an offset, said once in the axis
// name, where the values are large beside their spread; in a power of ten where the step
// is very small or very large.
TEST(CliPlot, TickLabelsTellTicksApart)
{
    // x_ticks is the whole list in order, and x_name the whole axis name with any offset or power
    // in it.
    struct row {
        const char* name;
        std::string input;
        std::vector<std::string> x_ticks;
        std::string x_name;
    };
    // A tick's value is its label plus the offset in the name: 12 under "x + 123456800" is
    // -123456788. At 1e15 doubles stand 0.125 apart, so ticks 0.05 apart are told apart only as
    // distances from the offset. With a power, 5 under 1e-301 is 5e-301. The last names are split
    // in the source because the hex escape would swallow the 1e after it.
    const row rows[] = {
        {"near 0", "0\t0\t0\n3\t4\t0\n", {"0", "1", "2", "3"}, "x"},
        {"a spread of 0.25 at 1e15", "1e15\t1e15\t0\n1000000000000000.25\t1000000000000000.25\t0\n",
         {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25"}, "x - 1e+15"},
        {"negative and far from 0", "-123456789\t0\t0\n-123456780\t1\t0\n",
         {"12", "14", "16", "18", "20"}, "x + 123456800"},
        {"near 1e-300", "0\t0\t0\n1e-300\t2e-300\t0\n", {"0", "5", "10"}, "x (\xc3\x97" "1e-301)"},
        {"near 1e12, spread widely", "0\t0\t0\n4e12\t1e12\t0\n", {"0", "1", "2", "3", "4"},
         "x (\xc3\x97" "1e12)"},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", r.input);
        run_result run = dir.run({"plot", "in.txt", "-", "1,2,3"});
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(x_tick_labels(run.out), r.x_ticks) << r.name;
        EXPECT_NE(run.out.find("text-anchor=\"middle\">" + r.x_name + "</text>"), std::string::npos)
            << r.name;
    }
}

// --color-by gives each of a column's first values a colour of its own, the rest one more,
// with a legend; by number, or with --header by name.
TEST(CliPlot, ColoursByAColumn)
{
    std::string sides = "Ref\tX\tY\tRot\tSide\n";
    // R0, R3, R6 and R9 are top, so top is the first value met and bottom the second, the order
    // the legend must keep.
    for (int i = 0; i < 12; ++i)
        sides += "R" + std::to_string(i) + "\t" + std::to_string(i) + "\t0\t0\t" +
                 (i % 3 == 0 ? "top" : "bottom") + "\n";
    std::string many;  // ten values: the first eight coloured, the last two "other"
    for (int i = 0; i < 10; ++i)
        many += "v" + std::to_string(i) + "\t" + std::to_string(i) + "\t0\t0\n";
    // heading is the column's name if the table has a header, even where the column was given by
    // number; otherwise it is "column" and the number.
    struct row {
        const char* name;
        std::string input;
        std::vector<std::string> args;
        std::vector<std::string> legend;  // the legend's texts after its heading
        std::string heading;
        std::size_t groups;  // dot groups, one per colour
    };
    const row rows[] = {
        {"by name", sides, {"--header", "--color-by", "Side", "plot", "in.txt", "-", "2,3,4"},
         {"top", "bottom"}, "Side", 2},
        {"by number", sides, {"--header", "--color-by=5", "plot", "in.txt", "-", "2,3,4"},
         {"top", "bottom"}, "Side", 2},
        {"by number, no header", many, {"--color-by", "1", "plot", "in.txt", "-", "2,3,4"},
         {"v0", "v1", "v2", "v3", "v4", "v5", "v6", "v7", "other"}, "column 1", 9},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", r.input);
        // The options differ from row to row, so each row carries its whole command line.
        run_result run = dir.run(r.args);
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, "") << r.name << "\n" << dir.describe(run);
        std::size_t legend = run.out.find("font-weight=\"bold\">" + r.heading + "</text>");
        // ASSERT ends the test here, since the searches below start from the heading and would
        // mean nothing without it.
        ASSERT_NE(legend, std::string::npos) << r.name << "\n" << run.out;
        std::size_t at = legend;
        for (const std::string& text : r.legend) {
            // Each search starts from the last hit, so the entries must come in the listed order.
            // Once one is missing, at is npos and the ones after it fail too.
            at = run.out.find("\">" + text + "</text>", at);
            EXPECT_NE(at, std::string::npos) << r.name << ": " << text;
        }
        // The groups of x and y tick labels open in the same way, hence the 2. No label column is
        // given, so there is no group of labels to take off as well.
        EXPECT_EQ(count_of(run.out, "<g fill=\"#") - 2, r.groups) << r.name;  // and the ticks' two
    }
    workdir dir;
    dir.write("in.txt", sides);
    // Without --header the word Side cannot be looked up and is no number, and -2 is below the
    // first column, 1. Both are refused with a message that starts alike.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--color-by", "Side", "plot", "in.txt", "-", "2,3,4"},
          {"--color-by", "-2", "plot", "in.txt", "-", "2,3,4"}}) {
        run_result bad = dir.run(args);
        EXPECT_EQ(bad.status, 1) << dir.describe(bad);
        EXPECT_EQ(bad.err.rfind("placetab: --color-by: COLUMN \"", 0), 0u) << dir.describe(bad);
    }
    // The header is read here, but it has no column of this name: an error, not a picture in one
    // colour.
    run_result missing = dir.run({"--header", "--color-by", "Layer", "plot", "in.txt", "-", "2,3,4"});
    EXPECT_EQ(missing.status, 1) << dir.describe(missing);
    run_result other = dir.run({"--color-by", "2", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"});
    EXPECT_EQ(other.err, stderr_text("placetab: --color-by: only plot draws colours\n"));
}

// --compare OTHER draws OTHER's points in grey under the input's, in one view, both named.
TEST(CliPlot, ComparedWithAnotherTable)
{
    workdir dir;
    // x runs from 0 to 10 here and from 5 to 15 in after.txt, so neither table alone fills the
    // view expected below.
    dir.write("before.txt", "A\t0\t0\t0\nB\t10\t0\t90\n");
    dir.write("after.txt", "A\t5\t5\t0\nB\t15\t5\t90\n");
    run_result run = dir.run({"--compare", "before.txt", "plot", "after.txt", "-", "2,3,4"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(run.err, "") << dir.describe(run);
    EXPECT_NE(run.out.find("<title>after.txt: 2 points, over before.txt: 2 points in grey</title>"),
              std::string::npos)
        << run.out;
    // The grey dots first, under the others; the view holds both (x 0 to 15).
    std::size_t grey = run.out.find("<g fill=\"#b4b4b4\">"), own = run.out.find("<g fill=\"#1f5fbf\">");
    // SVG paints in the order of the text, so the group that comes first lies underneath.
    EXPECT_LT(grey, own) << run.out;
    EXPECT_EQ(count_of(run.out, "r=\"3.00\"/>"), 4u);
    std::vector<std::string> ticks = x_tick_labels(run.out);
    // The tick at 0 can come only from before.txt and the one at 15 only from after.txt, so both
    // tables count in the view.
    EXPECT_EQ(ticks.front() + " " + ticks.back(), "0 15");
    // In the title other words follow this name, so a match right before a closing tag is not the
    // title.
    EXPECT_NE(run.out.find(">before.txt</text>"), std::string::npos);  // in the legend

    run_result absent = dir.run({"--compare", "none.txt", "plot", "after.txt", "out.svg", "2,3,4"});
    EXPECT_EQ(absent.status, 1) << dir.describe(absent);
    // The message names the file given to --compare, not the input, and no output is left behind.
    EXPECT_EQ(absent.err, diagnostic("none.txt", "No such file or directory"));
    EXPECT_FALSE(dir.exists("out.svg"));
    run_result other = dir.run({"--compare", "before.txt", "offset", "after.txt", "out.txt", "2,3,4,0,0,0"});
    EXPECT_EQ(other.err, stderr_text("placetab: --compare: only plot draws one table over another\n"));
}

// The points are read on every core, yet enter the picture in table order: the bytes and
// the warnings are those of one core.
TEST(CliPlot, TheSamePictureOnOneCoreAsOnMany)
{
    if (testing_windows_build())
        GTEST_SKIP() << "cores are chosen with taskset, a Linux command";
    std::string table;
    // i is a long long because i * 104729 grows to about 1.6e10, more than a 32-bit int holds. The
    // remainders scatter neighbouring lines over x 0 to 99.9 and y 0 to 87.6, so each stretch of
    // the table touches much of the picture.
    for (long long i = 0; i < 150000; ++i)
        table += "R" + std::to_string(i) + "\t" + std::to_string((i * 7919) % 1000 / 10.0) + "\t" +
                 std::to_string((i * 104729) % 877 / 10.0) + "\t" + std::to_string(i % 360) +
                 (i % 3 ? "\ttop\n" : "\tbottom\n");
    // These two lines bring warnings with them, one for a point off the view and one for an x that
    // is not finite, so that the text and order of warnings are compared too.
    table += "FAR\t99999\t5\t0\ttop\nNAN\tnan\t5\t0\ttop\n";
    workdir dir;
    dir.write("in.txt", table);
    for (const std::vector<std::string>& job :
         {std::vector<std::string>{"plot", "in.txt", "out.svg", "2,3,4"},
          {"--color-by", "5", "plot", "in.txt", "out.svg", "2,3,4"},
          {"--view", "0,0,50,50", "plot", "in.txt", "out.svg", "2,3,4"}}) {
        run_result one = dir.run_under({"taskset", "-c", "0"}, job);
        // Read before the second run, which writes over the same out.svg.
        std::string picture = dir.read("out.svg");
        run_result many = dir.run_under({"taskset", "-c", "0-63"}, job);
        EXPECT_EQ(many.status, 0) << dir.describe(many);
        EXPECT_EQ(many.err, one.err) << job[0];
        // A plain truth check, as EXPECT_EQ would print both pictures in full when they differ.
        EXPECT_TRUE(dir.read("out.svg") == picture) << job[0];
        // Shows that the pictures compared are density ones, whose cells gather points from all
        // over the table.
        EXPECT_NE(picture.find("drawn as density"), std::string::npos) << job[0];
    }
}

TEST(CliPlot, WarningsAndPointsLeftOut)
{
    // dots and strokes are counted apart, since a point whose angle is not finite keeps its dot
    // but gets no stroke.
    struct row {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::size_t dots, strokes;
        std::string err;
    };
    // In the first row three of five points are left out; the last, with an angle of inf, has a
    // dot only, so 2 dots and 1 stroke. Words and missing cells read as 0: the header read as a
    // point is a second dot at (0, 0), and the line with commas, being a single field, is one dot
    // there. An empty table still gives a whole picture, without a warning.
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
         "placetab: 1,2,a: warning: column_a \"a\" is not a whole number from 1; read as 0"
         "; give --header to name columns by the header\n"},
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
        // These are warnings, not errors: the status above is 0 in each row, and the picture is
        // written all the same.
        EXPECT_EQ(run.err, stderr_text(r.err)) << r.name << "\n" << dir.describe(run);
        std::string svg = dir.read("out.svg");
        EXPECT_EQ(count_of(svg, "r=\"3.00\"/>"), r.dots) << r.name;
        // Each stroke is a line of its own that starts with M. A mark on the view's edge has its M
        // inside a line and is not counted.
        EXPECT_EQ(count_of(svg, "\r\nM"), r.strokes) << r.name;
        EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << r.name;
        // Eight bytes are the closing tag's six and CR LF: the picture was written to its very
        // end.
        EXPECT_EQ(svg.substr(svg.size() - 8), "</svg>\r\n") << r.name;
    }
}

TEST(CliPlot, Failures)
{
    // err is compared as it stands, because diagnostic already gives the whole text expected on
    // standard error.
    struct row {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    };
    // "./in.txt" is another spelling of the input's name, so comparing the two names as text would
    // not find that they are one file.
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
        // No half-made or empty picture may stay behind after a failure.
        EXPECT_FALSE(dir.exists("out.svg")) << r.name;
        // This matters most where the input is named as the output: opening it for writing before
        // the check would have emptied it.
        EXPECT_EQ(dir.read("in.txt"), "1\t2\t3\n") << r.name;
    }
}

}  // namespace
