/*
 * Checks which lines select_rows keeps: those whose field in the given column equals the value,
 * ignoring ASCII case. Each table row is run through memory streams and the kept lines are
 * compared as CR LF text.
 */
#include "select_rows.h"

#include <gtest/gtest.h>

#include "fieldlib.h"
#include "stream_run.h"

namespace {

TEST(SelectRows, OverStreams)
{
    struct row {
        const char* name;
        std::int32_t column;
        std::string value;
        std::string input;
        std::string want;  // LF-ended here
    };
    // Literals are split after \x1a and \x89 because a following "a" would be read as another hex
    // digit. The bytes 0x50 and 0x70 are "P" and "p" in ASCII, so folding byte by byte would
    // wrongly match the two Shift-JIS characters.
    const row rows[] = {
        {"case ignored, whole field", 2, "T", "1\tT\n2\tt\n3\tTOP\n4\tT\tz\n", "1\tT\n2\tt\n4\tT\tz\n"},
        {"no match", 1, "none", "a\nb\n", ""},
        {"blank line ends it", 1, "a", "a\n\na\n", "a\n"},
        {"CR LF lines, lone CR dropped", 1, "ab", "ab\r\na\rb\r\nc\r\n", "ab\nab\n"},
        {"Ctrl-Z ends the input", 1, "a", "a\na\x1a" "a\n", "a\na\n"},
        {"no final line end", 1, "a", "b\na", "a\n"},
        {"text cut at a NUL", 1, "a", std::string("a\0zz\nb\n", 7), "a\n"},
        {"a missing field is empty", 3, "", "a\tb\nc\td\te\n", "a\tb\n"},
        {"column 0 and below: every line empty", 0, "", "a\nb\n", "a\nb\n"},
        {"negative column", -3, "a", "a\n", ""},
        {"Shift-JIS trail byte not folded", 1, "\x83\x70", "\x83\x50\n\x83\x70\n", "\x83\x70\n"},
        {"a field read on its own", 1, "\xc3\x89" "a", "\xc3\x89" "A\t\x83\x70\n", "\xc3\x89" "A\t\x83\x70\n"},
        {"long lines across blocks", 2, "k", "x\t" + std::string(100, 'y') + "\nz\tK\n", "z\tK\n"},
    };
    for (const row& r : rows) {
        select_inputs inputs{"in.txt", "out.txt", r.column, r.value, fl_separator_tab};
        stream_run got = run_over_memory(select_rows, inputs, r.input);
        EXPECT_EQ(got.status, 0) << r.name;
        EXPECT_EQ(got.out, crlf(r.want)) << r.name;
    }
}

}  // namespace
