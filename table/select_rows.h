#pragma once

#include <cstdint>
#include <string_view>

#include "error_record.h"
#include "warning.h"

// Row selection: copies the lines whose field in column equals value, ignoring case.
// What the pass saw is added to warnings. 0, or -1 with err filled.
int select_rows(const char* input_path, const char* output_path, std::int32_t column,
                std::string_view value, int separator_kind, warning_list& warnings,
                error_record& err);
