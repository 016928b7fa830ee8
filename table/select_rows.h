#pragma once

#include <cstdint>
#include <string_view>

#include "error_record.h"

// Row selection: copies the lines whose field in column equals value, ignoring case.
// 0, or -1 with err filled.
int select_rows(const char* input_path, const char* output_path, std::int32_t column,
                std::string_view value, int separator_kind, error_record& err);
