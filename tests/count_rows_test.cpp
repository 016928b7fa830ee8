// The row count "3001" over streams, as the field library runs it.
#include "count_rows_pass.h"

#include <gtest/gtest.h>

#include "stream_run.h"

namespace {

TEST(CountRows, OverStreams)
{
    struct row {
        const char* name;
        int column;
        std::string input;
        std::string want;  // LF-ended here
    };
    // The first spelling seen names a value and sets its place: column 2 reads T, b, t, TOP, B, so
    // t adds to T and B to b, giving T 2, b 2, TOP 1. Folding covers whole fields and ASCII
    // letters alone. "\xc3\x89" stands apart from the A after it because a hex escape would take
    // the A as one more digit.
    const row rows[] = {
        {"first spelling, first appearance", 2, "1\tT\n2\tb\n3\tt\n4\tTOP\n5\tB\n",
         "T\t2\nb\t2\nTOP\t1\n"},
        {"missing column counts as empty", 3, "a\tb\tc\nd\ne\tf\t\n", "c\t1\n\t2\n"},
        {"column 0: every line empty", 0, "a\nb\n", "\t2\n"},
        {"empty table", 1, "", ""},
        {"blank line ends it", 1, "x\n\nx\n", "x\t1\n"},
        {"CR LF and Ctrl-Z", 1, "x\r\nX\r\n\x1ax\r\n", "x\t2\n"},
        {"Shift-JIS second bytes not folded", 1, "\x83\x70\n\x83\x50\n\x83\x70\n",
         "\x83\x70\t2\n\x83\x50\t1\n"},
        {"a field folded on its own", 1, "\xc3\x89" "A\t\x83\x70\n\xc3\x89" "a\n",
         "\xc3\x89" "A\t2\n"},
        {"values longer than a block", 1, std::string(40, 'v') + "\n" + std::string(40, 'V') + "\n",
         std::string(40, 'v') + "\t2\n"},
    };
    for (const row& r : rows) {
        stream_run got = run_over_memory(count_tab_rows, count_case{r.column}, r.input);
        EXPECT_EQ(got.status, 0) << r.name;
        // The wanted text is written with bare LF, so it goes through crlf before it is compared
        // with the output.
        EXPECT_EQ(got.out, crlf(r.want)) << r.name;
    }
}

TEST(CountRows, ManyValuesKeepTheirOrder)
{
    std::string input, want;
    // Each value comes twice, 2500 lines apart: value-0 at i = 0 and i = 2500. The counts must
    // reach 2 without moving a value from its first place.
    for (int i = 0; i < 5000; ++i)
        input += "value-" + std::to_string(i % 2500) + "\n";
    for (int i = 0; i < 2500; ++i)
        want += "value-" + std::to_string(i) + "\t2\n";
    stream_run got = run_over_memory(count_tab_rows, count_case{1}, input, small_blocks(), 4096);
    EXPECT_EQ(got.out, crlf(want));
}

}  // namespace
