/*
 * Converts text to escaped UTF-8 in one pass over its bytes. The encoding is settled once, before
 * the loop, and decides how every byte from 0x80 up is read. ASCII bytes take the same escaping
 * path under either encoding.
 */
#include "xml_text.h"

#include "shift_jis_table.h"
#include "text_compare.h"

namespace {

// There is no four-byte form, so code_point must not exceed 0xFFFF. 0xFF61 becomes EF BD A1.
void append_utf8(std::uint32_t code_point, std::string& out)
{
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

// An ASCII byte as XML text: escaped, or nothing for a control byte.
void append_ascii(unsigned char c, std::string& out)
{
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&apos;"; break;
    default:
        // Tabs and line breaks are below 0x20 too, so they vanish with nothing in their place.
        if (c >= 0x20 && c != 0x7F)
            out += static_cast<char>(c);
    }
}

}  // namespace

std::string xml_text(std::string_view text, std::size_t most_bytes)
{
    std::string out;
    out.reserve(text.size() < most_bytes ? text.size() : most_bytes);
    bool utf8 = reading_of(text) == text_reading::utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // The limit counts input bytes. UTF-8 continuation bytes pass it to finish their
        // character: with a limit of 4 and three-byte characters, the cut falls at index 6. A
        // Shift-JIS pair is consumed in one step, so it cannot be split.
        if (i >= most_bytes && !(utf8 && (c & 0xC0) == 0x80)) {
            out += "\xE2\x80\xA6";  // the ellipsis, after the last whole character
            break;
        }
        if (c < 0x80) {
            append_ascii(c, out);
        } else if (utf8 && c == 0xEF && i + 2 < text.size() && text[i + 1] == '\xBF' &&
                   (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
            append_utf8(0xFFFD, out);  // U+FFFE and U+FFFF are no characters XML allows
            i += 2;
        } else if (utf8) {
            out += static_cast<char>(c);  // valid UTF-8, a character's bytes as they are
        } else if (c >= 0xA1 && c <= 0xDF) {
            append_utf8(0xFF61 + (c - 0xA1), out);  // half-width katakana
        } else if (i + 1 < text.size() &&
                   shift_jis_code_point(c, static_cast<unsigned char>(text[i + 1])) != 0) {
            std::uint32_t code_point = shift_jis_code_point(c, static_cast<unsigned char>(text[++i]));
            append_utf8(code_point == 0xFFFE || code_point == 0xFFFF ? 0xFFFD : code_point, out);
        } else {
            // Only this byte is replaced; the next is read afresh, so markup after a broken lead
            // byte is still escaped.
            append_utf8(0xFFFD, out);
        }
    }
    return out;
}
