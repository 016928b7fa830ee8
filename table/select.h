#pragma once

#include <cstdint>
#include <string_view>

#include "error_record.h"
#include "pass_input.h"
#include "row_filter.h"
#include "text_writer.h"
#include "warning.h"

// The inputs of row selection "2001".
// A header line is written first, whatever it holds.
struct select_inputs {
    std::int32_t column;
    std::string_view value;
    int separator_kind;
    row_filter where = {};  // --where: a second column the lines must match as well
};

// Row selection: copies the lines whose field in column equals value, ignoring case.
// What the pass saw is added to warnings. 0, or -1 with err filled.
int select_rows(pass_input& in, text_writer& out, const select_inputs& inputs,
                warning_list& warnings, error_record& err);
