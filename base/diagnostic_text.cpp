/*
 * Makes texts fit for a one-line diagnostic; shortened() cuts first and escapes after.
 */
#include "diagnostic_text.h"

namespace {

constexpr std::size_t longest_quote = 80;

}  // namespace

std::string escape_controls(std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // As a signed char, a byte from 0x80 up would be negative and be escaped as a control.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

std::string shortened(std::string_view text)
{
    if (text.size() <= longest_quote)
        return escape_controls(text);
    // The limit counts bytes before escaping: 77 are kept of 81.
    return escape_controls(text.substr(0, longest_quote - 3)) + "...";
}
