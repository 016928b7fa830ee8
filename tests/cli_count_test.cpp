// The row count "3001" end to end, and how it agrees with row selection "2001".
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "cases/count.h"
#include "workdir.h"

namespace {

const std::string banner_3001 = "[3001] : Count Rowt\r\n";

TEST(CliCountRows, CountsEachDistinctValue)
{
    for (const count_rows_case& r : count_rows_cases()) {
        workdir dir;
        dir.write("in.txt", r.input);
        std::vector<std::string> args = {"3001", "in.txt,out.txt," + r.column};
        // Options are accepted before the command word, so --header goes in at the front of the
        // arguments.
        if (r.header)
            args.insert(args.begin(), "--header");
        run_result run = dir.run(args);
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, stderr_text(r.warns)) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.out, banner_3001) << r.name;
        EXPECT_EQ(dir.read("out.txt"), crlf(r.want)) << r.name;
    }
}

// 3001 and 2001 must agree on which fields are equal. The test takes each value 3001 wrote,
// selects it with 2001 from the same input and column, and compares the number of lines selected
// with the count.
TEST(CliCountRows, EachCountIsWhatSelectionSelects)
{
    skipped_rows skipped;
    // Nine lines, among them P4 with no column 2 and P7 with an empty one; the total of 9 holds
    // only if P4 is counted too. The second bytes of 0x83 0x70 and 0x83 0x50 are 'p' and 'P', so
    // folding case byte by byte would wrongly merge two characters.
    const std::string input =
        "P1\tT\t1\nP2\tt\t2\nP3\tTOP\t3\nP4\n\x83\x70\t\x83\x70\tx\nP5\t\x83\x50\t5\n"
        "P6\tT\t6\nP7\t\t7\nP8\ttop\t8\n";
    workdir dir;
    dir.write("in.txt", input);
    run_result count = dir.run({"3001", "in.txt,counts.txt,2"});
    ASSERT_EQ(count.status, 0) << dir.describe(count);
    EXPECT_EQ(count.err, "") << dir.describe(count);
    std::string counts = dir.read("counts.txt");
    // With an empty file the loop below would compare nothing, so the test stops here.
    ASSERT_FALSE(counts.empty());
    std::size_t at = 0, total = 0;
    while (at < counts.size()) {
        std::size_t end = counts.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        std::string line = counts.substr(at, end - at);
        at = end + 2;
        // The count follows the last TAB. For an empty value the line starts with that TAB, and
        // substr(0, 0) gives the empty text back.
        std::size_t tab = line.rfind('\t');
        std::string value = line.substr(0, tab);
        std::size_t want = std::stoul(line.substr(tab + 1));
        // Added before the skip below, so a value that cannot be passed as an argument still
        // counts towards the total.
        total += want;
        if (!argument_reaches_program(value)) {
            skipped.add("value '" + value + "'", "it cannot reach the program as VALUE");
            continue;
        }
        run_result select = dir.run({"2001", "in.txt,selected.txt,2," + value});
        ASSERT_EQ(select.status, 0) << dir.describe(select);
        EXPECT_EQ(select.err, "") << dir.describe(select);
        std::string selected = dir.read("selected.txt");
        std::size_t lines = 0;
        for (std::size_t p = 0; (p = selected.find("\r\n", p)) != std::string::npos; p += 2)
            ++lines;
        EXPECT_EQ(lines, want) << "value '" << value << "'";
    }
    EXPECT_EQ(total, 9u);
    skipped.report();
}

// Text after the last CR LF is not returned: "a\r\nb" gives just "a", so a line that lacks its
// ending shows up as a missing line.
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
    // The seed is fixed, so a failing value can be met again by running the same build.
    std::mt19937 random(2001);
    // Joins one to three pieces, and characters can form across the joints: 0x89 followed by "A"
    // is one Shift-JIS character, whose second byte must not be treated as a letter.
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
    EXPECT_EQ(count.err, "") << dir.describe(count);
    // The checks inside are EXPECT and not ASSERT because the lambda returns a value, and a fatal
    // Google Test assertion needs a function returning void.
    auto select_count = [&](const std::string& value) {
        run_result select = dir.run({"2001", "in.txt,selected.txt,2," + value});
        EXPECT_EQ(select.status, 0) << dir.describe(select);
        EXPECT_EQ(select.err, "") << dir.describe(select);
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
    // Each of the 200 lines has a column 2, so the counts must add up to 200 however the values
    // were grouped.
    EXPECT_EQ(total, 200u);
    // The counts file gives one spelling for a group of equal values. Here each spelling that went
    // into the input is selected as well, and must find at least the line it came from.
    for (const std::string& field : fields) {
        if (argument_reaches_program(field)) {
            EXPECT_GE(select_count(field), 1u) << "field '" << field << "'";
        }
    }
}

}  // namespace
