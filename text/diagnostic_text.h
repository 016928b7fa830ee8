#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "warning.h"

// text with its control bytes shown escaped ("\n", "\r", "\t", "\x1b"), so a diagnostic
// stays one line and cannot move the cursor. Other bytes, backslashes included, stay.
std::string escape_controls(std::string_view text);

// As escape_controls, and cut to about 80 bytes with "..." when longer, never inside a
// character: for the parameter and list texts a diagnostic names.
std::string shortened(std::string_view text);

// As shortened, with every backslash doubled as well, so a typed "\x1b" reads apart from
// an ESC byte: for the texts a diagnostic puts in quotes (cells, list entries).
std::string quoted_text(std::string_view text);

// A column given as text (field, called name: "COLUMN", "column_x"), read as a number;
// one that is not a whole number from 1 is warned of at where: NAME "FIELD" is not ...;
// read as N.
std::int32_t read_column_number(std::string_view name, std::string_view field,
                                std::string_view where, warning_list& warnings);
