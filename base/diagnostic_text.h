#pragma once

#include <string>
#include <string_view>

// text with its control bytes shown escaped ("\n", "\r", "\t", "\x1b"), so a diagnostic
// stays one line and cannot move the cursor. Other bytes, backslashes included, stay.
std::string escape_controls(std::string_view text);

// As escape_controls, and cut to about 80 bytes with "..." when longer: for the
// parameter and list texts and the cells a diagnostic quotes.
std::string shortened(std::string_view text);
