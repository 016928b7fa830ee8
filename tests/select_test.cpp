/*
 * Runs the shared select cases through select_rows over text in memory, with each case's column
 * converted from text first, and compares status, CR LF output and printed warnings.
 */
#include "select.h"

#include <gtest/gtest.h>

#include "fieldlib.h"
#include "cases/select.h"
#include "stream_run.h"
#include "text_values.h"

namespace {

TEST(SelectRows, OverStreams)
{
    for (const select_case& c : select_cases()) {
        select_inputs inputs{integer_value(c.column), c.value, fl_separator_tab};
        stream_run got = run_over_memory(select_rows, inputs, c.input);
        EXPECT_EQ(got.status, 0) << c.name;
        EXPECT_EQ(got.out, crlf(c.want)) << c.name;
        EXPECT_EQ(printed(got.warnings), input_warnings(c.warns)) << c.name;
    }
}

}  // namespace
