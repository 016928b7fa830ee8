#pragma once

#include <cstdint>

#include "error_record.h"
#include "warning.h"

// The inputs of the row count "3001".
struct count_inputs {
    const char* input_path;
    const char* output_path;
    std::int32_t column;
    bool header = false;  // line 1 names the columns: not counted
};

// The row count, which the field library does whole (fl_count_rows): its failure becomes
// err, what its pass saw becomes warnings. 0, or -1 with err filled.
int count_rows_in_files(const count_inputs& inputs, warning_list& warnings, error_record& err);
