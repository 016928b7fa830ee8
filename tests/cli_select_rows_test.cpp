// Row selection "2001" and row count "3001" end to end, and how the two agree.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "text_compare.h"
#include "workdir.h"

namespace {

const std::string banner_2001 = "[2001] : Select Sidet\r\n";
const std::string banner_3001 = "[3001] : Count Rowt\r\n";

TEST(CliSelectRows, SelectsMatchingLines)
{
    struct row {
        const char* name;
        std::string column, value;
        std::string input;
        std::string want;  // LF-ended here, CR LF in the file
    };
    const row rows[] = {
        {"T selects T and t, not TOP", "2", "T", "1\tT\n2\tt\n3\tTOP\n4\tT\tz\n",
         "1\tT\n2\tt\n4\tT\tz\n"},
        {"no match gives an empty file", "1", "none", "a\nb\n", ""},
        {"blank line ends the selection", "1", "a", "a\n\na\n", "a\n"},
        {"short line after a match is not selected", "2", "x", "1\tx\n2\n3\tx\n",
         "1\tx\n3\tx\n"},
        {"empty value selects lines without the column", "3", "", "a\tb\nc\td\te\nf\tg\t\n",
         "a\tb\nf\tg\t\n"},
        {"lines kept as read", "1", "k", "k\t a , b \r\nk\t\t\n", "k\t a , b \nk\t\t\n"},
        {"column 0 matches only the empty value", "0", "a", "a\n", ""},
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
    for (const row& r : rows) {
        if (!argument_reaches_program(r.value))
            continue;
        workdir dir;
        dir.write("in.txt", r.input);
        run_result run = dir.run({"2001", "in.txt,out.txt," + r.column + "," + r.value});
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.out, banner_2001) << r.name;
        EXPECT_EQ(dir.read("out.txt"), crlf(r.want)) << r.name;
    }
}

TEST(CliSelectRows, SelectsLongLinesWhole)
{
    std::string wide(3000, 'w');
    std::string input = "a\t" + wide + "\nb\t" + wide + "\n" + "A\t" + wide + "x\n";
    workdir dir;
    dir.write("in.txt", input);
    run_result run = dir.run({"2001", "in.txt,out.txt,1,a"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(dir.read("out.txt"), "a\t" + wide + "\r\nA\t" + wide + "x\r\n");
}

TEST(CliCountRows, CountsEachDistinctValue)
{
    struct row {
        const char* name;
        std::string column;
        std::string input;
        std::string want;  // LF-ended here, CR LF in the file
    };
    const row rows[] = {
        {"first spelling, first appearance", "2", "1\tT\n2\tb\n3\tt\n4\tTOP\n5\tB\n",
         "T\t2\nb\t2\nTOP\t1\n"},
        {"missing column counts as empty", "3", "a\tb\tc\nd\ne\tf\t\n", "c\t1\n\t2\n"},
        {"column 0: every line empty", "0", "a\nb\n", "\t2\n"},
        {"empty table", "1", "", ""},
        {"blank line ends it", "1", "x\n\nx\n", "x\t1\n"},
        {"Shift-JIS second bytes not folded", "1", "\x83\x70\n\x83\x50\n\x83\x70\n",
         "\x83\x70\t2\n\x83\x50\t1\n"},
        {"UTF-8 field on a Shift-JIS line folds on its own", "1",
         "\xc3\x89" "A\t\x83\x70\n\xc3\x89" "a\n", "\xc3\x89" "A\t2\n"},
        {"small a after a UTF-8 lead-like byte", "1",
         "\xe3\x81\x81" "A\t\x83\x70\n\xe3\x81\x81" "a\n", "\xe3\x81\x81" "A\t2\n"},
        {"many values sharing long prefixes", "1",
         [] { std::string s; for (int i = 0; i < 3000; ++i) s += "Value-Number-" + std::to_string(i % 1500) + (i < 1500 ? "\n" : "\n"); for (int i = 0; i < 1500; ++i) s += "VALUE-NUMBER-" + std::to_string(i) + "\n"; return s; }(),
         [] { std::string s; for (int i = 0; i < 1500; ++i) s += "Value-Number-" + std::to_string(i) + "\t3\n"; return s; }()},
        {"more than 1000 lines", "1",
         [] { std::string s; for (int i = 0; i < 2500; ++i) s += (i % 2 ? "odd\n" : "EVEN\n"); return s; }(),
         "EVEN\t1250\nodd\t1250\n"},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", r.input);
        run_result run = dir.run({"3001", "in.txt,out.txt," + r.column});
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.out, banner_3001) << r.name;
        EXPECT_EQ(dir.read("out.txt"), crlf(r.want)) << r.name;
    }
}

TEST(CliCountRows, EachCountIsWhatSelectionSelects)
{
    const std::string input =
        "P1\tT\t1\nP2\tt\t2\nP3\tTOP\t3\nP4\n\x83\x70\t\x83\x70\tx\nP5\t\x83\x50\t5\n"
        "P6\tT\t6\nP7\t\t7\nP8\ttop\t8\n";
    workdir dir;
    dir.write("in.txt", input);
    run_result count = dir.run({"3001", "in.txt,counts.txt,2"});
    ASSERT_EQ(count.status, 0) << dir.describe(count);
    std::string counts = dir.read("counts.txt");
    ASSERT_FALSE(counts.empty());
    std::size_t at = 0, total = 0;
    while (at < counts.size()) {
        std::size_t end = counts.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        std::string line = counts.substr(at, end - at);
        at = end + 2;
        std::size_t tab = line.rfind('\t');
        std::string value = line.substr(0, tab);
        std::size_t want = std::stoul(line.substr(tab + 1));
        total += want;
        if (!argument_reaches_program(value))
            continue;
        run_result select = dir.run({"2001", "in.txt,selected.txt,2," + value});
        ASSERT_EQ(select.status, 0) << dir.describe(select);
        std::string selected = dir.read("selected.txt");
        std::size_t lines = 0;
        for (std::size_t p = 0; (p = selected.find("\r\n", p)) != std::string::npos; p += 2)
            ++lines;
        EXPECT_EQ(lines, want) << "value '" << value << "'";
    }
    EXPECT_EQ(total, 9u);
}

std::vector<std::string> crlf_lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

TEST(CliCountRows, RandomMixedTablesCountWhatSelectionSelects)
{
    // ASCII, UTF-8 and Shift-JIS fields side by side in the same lines, so a field's own
    // reading often differs from its line's.
    const char* pieces[] = {"A", "a", "B", "\xc3\x89", "\xe3\x81\x81", "\x83\x70", "\x83\x50",
                            "\x89", "\xe0", "Z"};
    std::mt19937 random(2001);
    auto random_field = [&] {
        std::string field;
        for (int k = 1 + static_cast<int>(random() % 3); k > 0; --k)
            field += pieces[random() % std::size(pieces)];
        return field;
    };
    std::string input;
    std::set<std::string> fields;
    for (int line = 0; line < 200; ++line) {
        std::string field = random_field();
        fields.insert(field);
        input += random_field() + "\t" + field + "\t" + random_field() + "\n";
    }
    workdir dir;
    dir.write("in.txt", input);
    run_result count = dir.run({"3001", "in.txt,counts.txt,2"});
    ASSERT_EQ(count.status, 0) << dir.describe(count);
    auto select_count = [&](const std::string& value) {
        run_result select = dir.run({"2001", "in.txt,selected.txt,2," + value});
        EXPECT_EQ(select.status, 0) << dir.describe(select);
        return crlf_lines(dir.read("selected.txt")).size();
    };
    std::size_t total = 0;
    for (const std::string& line : crlf_lines(dir.read("counts.txt"))) {
        std::size_t tab = line.rfind('\t');
        std::string value = line.substr(0, tab);
        std::size_t want = std::stoul(line.substr(tab + 1));
        total += want;
        if (argument_reaches_program(value)) {
            EXPECT_EQ(select_count(value), want) << "value '" << value << "'";
        }
    }
    EXPECT_EQ(total, 200u);
    for (const std::string& field : fields) {
        if (argument_reaches_program(field)) {
            EXPECT_GE(select_count(field), 1u) << "field '" << field << "'";
        }
    }
}

}  // namespace
