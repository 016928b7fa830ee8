#pragma once

#include <string>
#include <string_view>

// text with its control bytes shown escaped ("\n", "\r", "\t", "\x1b"), so a diagnostic
// stays one line and cannot move the cursor. Other bytes, backslashes included, stay.
std::string escape_controls(std::string_view text);

// As escape_controls, and cut to about 80 bytes with "..." when longer, never inside a
// character: for the parameter and list texts a diagnostic names.
std::string shortened(std::string_view text);

// As shortened, with every backslash doubled as well, so a typed "\x1b" reads apart from
// an ESC byte: for the texts a diagnostic puts in quotes (cells, list entries).
std::string quoted_text(std::string_view text);
