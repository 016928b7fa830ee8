#include "diagnostic_text.h"

#include "messages.h"
#include "text_messages.h"
#include "text_compare.h"
#include "text_values.h"

namespace {

constexpr std::size_t longest_quote = 80;

void append_escaped(std::string& out, char c)
{
    static constexpr char hex[] = "0123456789abcdef";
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

// The length of the character at text[at] in the text's reading: a Shift-JIS lead byte
// and its trail byte are one.
std::size_t character_length(std::string_view text, std::size_t at, text_reading reading)
{
    auto byte = static_cast<unsigned char>(text[at]);
    if (reading == text_reading::shift_jis)
        return is_shift_jis_pair(text, at) ? 2 : 1;
    std::size_t length = byte < 0xc0 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
    return at + length <= text.size() ? length : 1;
}

// text escaped, cut when longer than longest_quote at a character's boundary, with "...";
// with double_backslashes, every backslash that stands alone is doubled.
std::string escaped(std::string_view text, bool double_backslashes)
{
    text_reading reading = reading_of(text);
    std::size_t end = text.size();
    bool cut = end > longest_quote;
    if (cut) {
        end = 0;
        while (end < text.size()) {
            std::size_t next = end + character_length(text, end, reading);
            if (next > longest_quote - 3)
                break;
            end = next;
        }
    }
    std::string out;
    out.reserve(end + 8);
    for (std::size_t at = 0; at < end;) {
        std::size_t length = character_length(text, at, reading);
        if (length == 1) {
            if (double_backslashes && text[at] == '\\')
                out += '\\';
            append_escaped(out, text[at]);
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    if (cut)
        out += "...";
    return out;
}

}  // namespace

std::string escape_controls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        append_escaped(out, c);
    return out;
}

std::string shortened(std::string_view text)
{
    return escaped(text, false);
}

std::string quoted_text(std::string_view text)
{
    return escaped(text, true);
}

std::int32_t read_column_number(std::string_view name, std::string_view field,
                                std::string_view where, warning_list& warnings)
{
    std::int32_t column = integer_value(field);
    if (is_column_number(field))
        return column;
    std::string what = say(is_too_large_column(field) ? text_msg::column_wraps : text_msg::column_not_whole,
                           {{"name", name}, {"text", quoted_text(field)},
                            {"read", std::to_string(column)}});
    // A text that does not begin as a number is a name; only a header gives names.
    if (!field.empty() && !begins_with_integer(field))
        what += say(text_msg::give_header);
    warnings.push_back({std::string(where), what});
    return column;
}
