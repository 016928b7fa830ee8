#pragma once

#include <string>
#include <string_view>

// UTF-8 text as Shift-JIS (code page 932): ASCII as it is, every other character by the
// code page's table; a character it has not becomes "?". false when one did.
bool shift_jis_of(std::string_view utf8, std::string& out);
