#include "convert.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "stream_run.h"

namespace {

std::string converted(const std::string& line, const std::string& set)
{
    conversion_map map = conversion_map_for(set);
    std::string out(line.size(), '?');
    out.resize(convert_line(line, map, out.data()));
    return out;
}

TEST(ConvertLine, MapsEachByte)
{
    struct row {
        std::string line;
        std::string set;
        std::string want;
    };
    const row rows[] = {
        {"A, B ,C", "", "A\tB\tC"},
        {"a;b;;c", ";", "a\tb\t\tc"},
        {"1 2", " ", "1\t2"},
        {"1 2", "", "12"},
        {"    ", "", ""},
        {"a\tb", ";", "a\tb"},
        {",a,", "", "\ta\t"},
        {"a|b;c", "|;", "a\tb\tc"},
        {"a,b", ",", "a\tb"},
        // UTF-8 (and ASCII) lines are converted byte by byte.
        {"\xe3\x83\xbc|x", "|", "\xe3\x83\xbc\tx"},
        {"\xc3\xa9\xc3\xa9", "\xa9", "\xc3\t\xc3\t"},
        // A Shift-JIS line keeps its two-byte characters whole.
        {"\x83\x7c|\x83\x7c", "|", "\x83\x7c\t\x83\x7c"},
        {"\x83\x7c \x82\xa0,a", "|", "\x83\x7c\x82\xa0\ta"},
        {"\x83\x41x\x41", "A", "\x83\x41x\t"},
        {"\x83", "\x83", "\t"},  // a lead byte that stands alone is tested
    };
    for (const row& r : rows)
        EXPECT_EQ(converted(r.line, r.set), r.want) << "line '" << r.line << "' set '" << r.set << "'";
}

// Lines of every length about the sixteen-byte steps, with bytes that change (a
// separator, a comma, a dropped space) anywhere or nowhere, against a byte at a time.
TEST(ConvertLine, AsAByteAtATimeOverEveryLength)
{
    std::mt19937 random(1001);
    const char plain[] = "ab.9\t-";
    const char changing[] = ";, ";
    for (int round = 0; round < 3000; ++round) {
        std::size_t size = random() % 70;
        int density = static_cast<int>(random() % 4);  // 0: none change
        std::string line;
        for (std::size_t i = 0; i < size; ++i)
            line += density != 0 && random() % (4 * density) == 0 ? changing[random() % 3] : plain[random() % 6];
        std::string want;
        for (char c : line)
            if (c != ' ')
                want += c == ';' || c == ',' ? '\t' : c;
        ASSERT_EQ(converted(line, ";"), want) << "line '" << line << "'";
    }
}

TEST(ConvertLine, SeparatorTest)
{
    EXPECT_TRUE(is_separator(';', ";|"));
    EXPECT_TRUE(is_separator('|', ";|"));
    EXPECT_FALSE(is_separator(',', ";|"));
    EXPECT_FALSE(is_separator(';', ""));
}

TEST(ConvertFile, OverStreams)
{
    struct row {
        const char* name;
        std::string set;
        std::string input;
        std::string want;  // LF-ended here
    };
    const row rows[] = {
        {"commas and listed bytes", ";", "a, b;c\n", "a\tb\tc\n"},
        {"a line of spaces goes on", ";", "   \nx\n", "\nx\n"},
        {"blank line ends it", "", "a\n\nb\n", "a\n"},
        {"CR LF and no final line end", "", "a,b\r\nc,d", "a\tb\nc\td\n"},
        {"Ctrl-Z and NUL", "", std::string("a\0,b\nc\x1a,d\n", 10), "a\nc\n"},
        {"Shift-JIS kept whole", "|", "\x83\x7c|x\n", "\x83\x7c\tx\n"},
        {"long lines across blocks", ",", std::string(50, 'a') + "," + std::string(50, 'b') + "\n",
         std::string(50, 'a') + "\t" + std::string(50, 'b') + "\n"},
    };
    for (const row& r : rows) {
        convert_inputs inputs{r.set};
        stream_run got = run_over_memory(convert_file, inputs, r.input);
        EXPECT_EQ(got.status, 0) << r.name;
        EXPECT_EQ(got.out, crlf(r.want)) << r.name;
    }
}

}  // namespace

namespace {

// A comma between digits is a decimal point only when it is its number's only one.
TEST(DecimalComma, OneCommaInANumberIsItsPoint)
{
    struct row {
        const char* line;
        const char* want;
    };
    const row rows[] = {
        {"157,33;12", "157.33;12"},
        {"R1;-0,5;1,25e3", "R1;-0.5;1.25e3"},
        {"12,34,56", "12,34,56"},   // no one number: the commas separate
        {"1.5,2", "1.5,2"},         // the number has its point already
        {"1,5.2", "1,5.2"},
        {"a,1;1,b", "a,1;1,b"},     // a comma beside a letter is no point
        {",5;5,", ",5;5,"},
        {"0,1uF;3,3uF", "0.1uF;3.3uF"},
    };
    for (const row& r : rows) {
        std::string out;
        EXPECT_EQ(with_decimal_points(r.line, out), r.want) << r.line;
    }
}

}  // namespace
