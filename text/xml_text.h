#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A text as XML character data and attribute values take it, in UTF-8: &, <, >, " and '
// escaped, control bytes left out. A text that is not valid UTF-8 is read as Shift-JIS
// (code page 932) and converted; a byte that makes no character there becomes U+FFFD.
// At most most_bytes of the text are converted, cut at a character's boundary and
// followed by "…" when there is more.
std::string xml_text(std::string_view text, std::size_t most_bytes = SIZE_MAX);
