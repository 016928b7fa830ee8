#pragma once

#include <cstdint>
#include <string_view>

#include "error_record.h"
#include "parallel_pass.h"
#include "text_writer.h"
#include "warning.h"

// The inputs of row selection "2001".
struct select_inputs {
    const char* input_path;
    const char* output_path;
    std::int32_t column;
    std::string_view value;
    int separator_kind;
    bool header = false;  // line 1 names the columns: written first, whatever it holds
};

// Row selection: copies the lines whose field in column equals value, ignoring case.
// What the pass saw is added to warnings. 0, or -1 with err filled.
int select_rows(pass_input& in, text_writer& out, const select_inputs& inputs,
                warning_list& warnings, error_record& err);
// The same over the inputs' files, which must differ, in text and in fact.
int select_rows_in_files(const select_inputs& inputs, warning_list& warnings,
                         error_record& err);
