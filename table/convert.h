#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "conversion_map.h"
#include "error_record.h"
#include "command.h"
#include "pass_input.h"
#include "text_writer.h"
#include "warning.h"

// The inputs of token conversion "1001".
// A header line is converted, but what it holds is never warned about.
struct convert_inputs {
    std::string_view separator_set;
    field_reading reading = field_reading::separators;
    bool decimal_comma = false;  // a comma between two digits is a decimal point: written "."
    // --aligned with a header: where each of its names begins in its line, so that a line
    // of fewer fields has each under its own name (set from the header before the pass).
    std::vector<std::size_t> header_starts = {};
};

// Token conversion of a whole table; what the pass saw is added to warnings. 0, or -1
// with err filled.
int convert_file(pass_input& in, text_writer& out, const convert_inputs& inputs,
                 warning_list& warnings, error_record& err);
