/*
 * Feeds texts held in memory to a line_reader and checks the lines it gives, its behaviour at the
 * end of input and on a read error, and what it finds after a table's empty line. The source
 * limits the bytes handed out per read and the reader has its own block size. Varying both puts
 * line ends and lone CRs on different boundaries, and the result must not change with them.
 */
#include "line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <string>
#include <vector>

#include "cases/text_mode.h"
#include "memory_streams.h"

namespace {

// Every line up to the first empty one, as the table pass sees them.
std::vector<std::string> table_lines(const std::string& bytes, std::size_t piece,
                                     std::size_t block)
{
    memory_source source{bytes, piece};
    line_reader reader({memory_source::read, &source}, "in", block);
    std::vector<std::string> lines;
    std::string_view line;
    error_record err;
    // An empty line, the end of input and a read error all stop the loop, so a caller can't tell
    // them apart from the result. The lines are copied into strings because the reader and its
    // source end with this function.
    while (reader.next_line(line, err) == 0 && !line.empty())
        lines.emplace_back(line);
    return lines;
}

TEST(LineReader, AppliesTheTextModeRules)
{
    // With pieces or blocks of one byte, a CR and its LF come in separate reads, so the reader has
    // to remember the CR.
    for (const text_mode_case& c : text_mode_cases())
        for (std::size_t piece : {1, 2, 3, 7, 4096})
            for (std::size_t block : {1, 4, 64})
                EXPECT_EQ(table_lines(c.bytes, piece, block), c.lines)
                    << c.name << ", pieces of " << piece << ", blocks of " << block;
}

TEST(LineReader, EndOfInputStaysTheEnd)
{
    memory_source source{"a\nb", 1};
    line_reader reader({memory_source::read, &source}, "in", 4);
    std::string_view line;
    error_record err;
    // The last line needs no line end. After it every call succeeds with an empty line, the same
    // answer a blank line gives.
    for (const char* want : {"a", "b", "", "", ""}) {
        ASSERT_EQ(reader.next_line(line, err), 0);
        EXPECT_EQ(line, want);
    }
}

TEST(LineReader, ReadsLinesOfAnyLength)
{
    std::string longest(300000, 'x');
    // A CR with no LF after it is dropped from the line, so 299999 of the 300000 bytes are wanted.
    // The line is longer than either block size.
    longest[1234] = '\r';
    std::string want = longest;
    want.erase(1234, 1);
    std::string bytes = "short\n" + longest + "\r\nlast";
    for (std::size_t block : {1000, 65536})
        EXPECT_EQ(table_lines(bytes, 5000, block),
                  (std::vector<std::string>{"short", want, "last"}))
            << "blocks of " << block;
}

TEST(LineReader, ReportsAReadError)
{
    // The source gives its three bytes, then fails where the end would be. The b has no line end
    // yet, so the reader must read on, and it reports the error instead of giving b as a last
    // line.
    memory_source source{"a\nb", 100, 0, true};
    line_reader reader({memory_source::read, &source}, "in.txt", 16);
    std::string_view line;
    error_record err;
    ASSERT_EQ(reader.next_line(line, err), 0);
    EXPECT_EQ(line, "a");
    EXPECT_EQ(reader.next_line(line, err), -1);
    EXPECT_EQ(err.path, "in.txt");
}

// What follows a table's empty line, read in pieces of every size, so that a CR LF pair
// and a lone CR stand at every block end: the look never steps past what it read.
TEST(LineReader, LooksPastTheEmptyLineOverEveryBlockEnd)
{
    using namespace std::string_literals;
    // The s suffix keeps the bytes after a NUL, where a plain literal would be cut short on
    // becoming a string.
    struct {
        std::string after;  // the bytes after the table "a" and its empty line
        after_end want;
    } cases[] = {
        {"\r"s, after_end::nothing},
        {"\r\n\r\n"s, after_end::nothing},
        {"\r\n\r\n\r"s, after_end::nothing},
        {"\r\r\r\n"s, after_end::nothing},
        {"\r\n\rb\n"s, after_end::more_lines},
        {"\r\nb"s, after_end::more_lines},
        {"\r\n\0xyz\r\n\r\n"s, after_end::more_lines},  // a NUL-led line holds bytes
        {"\r\n\0\r\n"s, after_end::more_lines},
    };
    for (const auto& c : cases)
        for (std::size_t piece : {1, 2, 3, 5})
            for (std::size_t block : {1, 2, 4, 64}) {
                memory_source source{"a\n\r\n" + c.after, piece};
                line_reader reader({memory_source::read, &source}, "in", block);
                std::string_view line;
                error_record err;
                ASSERT_EQ(reader.next_line(line, err), 0);
                ASSERT_EQ(line, "a");
                ASSERT_EQ(reader.next_line(line, err), 0);
                ASSERT_EQ(line, "");
                // The look comes after next_line has given the empty line, so it starts at the
                // bytes of c.after.
                EXPECT_EQ(reader.look_past_end(true, 1000), c.want)
                    << "after " << testing::PrintToString(c.after) << ", pieces of " << piece
                    << ", blocks of " << block;
            }
}

}  // namespace
