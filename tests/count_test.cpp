// The row count "3001" over streams, as the field library runs it.
#include "row_count.h"

#include <gtest/gtest.h>

#include "cases/count.h"
#include "stream_run.h"
#include "text_values.h"

namespace {

TEST(CountRows, OverStreams)
{
    for (const count_rows_case& c : count_rows_cases()) {
        stream_run got = run_over_memory(count_tab_rows, count_case{integer_value(c.column), c.header}, c.input);
        // Status 0 is wanted of every case, also one that expects warnings: a warning does not
        // make the count fail.
        EXPECT_EQ(got.status, 0) << c.name;
        EXPECT_EQ(got.out, crlf(c.want)) << c.name;
        // Warnings are compared in printed form, so a missing, extra or reordered one fails too.
        EXPECT_EQ(printed(got.warnings), input_warnings(c.warns)) << c.name;
    }
}

TEST(CountRows, ManyValuesKeepTheirOrder)
{
    std::string input, want;
    // i % 2500 repeats the whole run of values once, so each is counted 2 and stays where it first
    // came.
    for (int i = 0; i < 5000; ++i)
        input += "value-" + std::to_string(i % 2500) + "\n";
    for (int i = 0; i < 2500; ++i)
        want += "value-" + std::to_string(i) + "\t2\n";
    stream_run got = run_over_memory(count_tab_rows, count_case{1}, input, small_blocks(), 4096);
    EXPECT_EQ(got.out, crlf(want));
}

}  // namespace
