#include "conversion_map.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "text_compare.h"

namespace {

std::size_t map_each(const char* in, const char* end, const conversion_map& map, char* out)
{
    char* to = out;
    for (; in < end; ++in) {
        auto c = static_cast<unsigned char>(*in);
        *to = static_cast<char>(map.to[c]);
        to += map.kept[c];
    }
    return static_cast<std::size_t>(to - out);
}

std::size_t map_bytes(std::string_view text, const conversion_map& map, char* out)
{
    const char* in = text.data();
    const char* end = in + text.size();
    char* to = out;
    // Sixteen bytes of which none changes are copied as they are.
    if (map.scan_for_changing) {
        for (; end - in >= 16; in += 16) {
            if (set_mask16(map.changing, in) == 0) {
                std::memcpy(to, in, 16);
                to += 16;
            } else {
                to += map_each(in, in + 16, map, to);
            }
        }
        // The last few bytes: where the sixteen that end the line hold none that changes,
        // one copy of them, which writes again the bytes before them as they were already
        // written (themselves, the last of the output).
        if (in < end && text.size() >= 16 && set_mask16(map.changing, end - 16) == 0) {
            std::size_t rest = static_cast<std::size_t>(end - in);
            std::memcpy(to + rest - 16, end - 16, 16);
            return static_cast<std::size_t>(to + rest - out);
        }
    }
    return static_cast<std::size_t>(to - out) + map_each(in, end, map, to);
}

// Shift-JIS reading: a two-byte character is copied whole; lone bytes are mapped.
std::size_t map_shift_jis(std::string_view text, const conversion_map& map, char* out)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (is_shift_jis_pair(text, i)) {
            out[length++] = text[i];
            out[length++] = text[++i];
            continue;
        }
        out[length] = static_cast<char>(map.to[c]);
        length += map.kept[c];
    }
    return length;
}

}  // namespace

bool is_separator(unsigned char c, std::string_view separator_set)
{
    for (char s : separator_set)
        if (static_cast<unsigned char>(s) == c)
            return true;
    return false;
}

namespace {

// The length of the character at text[i] in the reading: a Shift-JIS pair, or a UTF-8
// sequence that fits.
std::size_t character_at(std::string_view text, std::size_t i, text_reading reading)
{
    if (reading == text_reading::shift_jis)
        return is_shift_jis_pair(text, i) ? 2 : 1;
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return i + length <= text.size() ? length : 1;
}

}  // namespace

std::string_view with_wide_separators(std::string_view line, const conversion_map& map, bool csv,
                                      bool quoted, std::string& out)
{
    if (map.wide.empty() || is_ascii(line) || reading_of(line) != map.wide_reading)
        return line;
    out.clear();
    bool changed = false;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t length = character_at(line, i, map.wide_reading);
        std::string_view character = line.substr(i, length);
        if (csv && character == "\"")
            quoted = !quoted;
        bool separates = false;
        if (!quoted && length > 1)
            for (const std::string& w : map.wide)
                separates = separates || character == w;
        if (separates) {
            out += '\t';
            changed = true;
        } else {
            out += character;
        }
        i += length;
    }
    return changed ? std::string_view(out) : line;
}

conversion_map conversion_map_for(std::string_view given_set, map_rules rules)
{
    conversion_map map;
    // Characters of more than one byte are wide separators; the rest are bytes.
    std::string separator_set;
    if (!is_ascii(given_set)) {
        map.wide_reading = reading_of(given_set);
        for (std::size_t i = 0; i < given_set.size();) {
            std::size_t length = character_at(given_set, i, map.wide_reading);
            std::string character(given_set.substr(i, length));
            if (length == 1)
                separator_set += character;
            else if (std::find(map.wide.begin(), map.wide.end(), character) == map.wide.end())
                map.wide.push_back(character);
            i += length;
        }
    } else {
        separator_set = given_set;
    }
    map.set_meets_shift_jis = false;
    map.changing = byte_set{};
    map.scan_for_changing = true;
    for (int i = 0; i < 256; ++i) {
        auto c = static_cast<unsigned char>(i);
        map.to[i] = c;
        map.kept[i] = 1;
        if (is_separator(c, separator_set)) {
            map.to[i] = '\t';
            if (is_shift_jis_lead(c) || is_shift_jis_trail(c))
                map.set_meets_shift_jis = true;
        } else if (c == ' ') {
            map.kept[i] = rules.spaces_are_data;
        } else if (c == ',' && rules.commas_separate) {
            map.to[i] = '\t';
        }
        if ((map.to[i] != c || !map.kept[i]) && !map.changing.add(c))
            map.scan_for_changing = false;
    }
    return map;
}

std::size_t convert_line(std::string_view line, const conversion_map& map, char* out)
{
    if (map.set_meets_shift_jis && reading_of(line) == text_reading::shift_jis)
        return map_shift_jis(line, map, out);
    return map_bytes(line, map, out);
}

std::string_view with_decimal_points(std::string_view line, std::string& out)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // A comma between digits is a decimal point when it is its number's only one: in
    // 12,34,56 (or 1.5,2) the digits are not one number, and the commas separate.
    auto decimal_at = [&](std::string_view text, std::size_t comma) {
        if (comma == 0 || comma + 1 >= text.size() || !digit(text[comma - 1]) || !digit(text[comma + 1]))
            return false;
        std::size_t first = comma;
        while (first > 0 && digit(text[first - 1]))
            --first;
        std::size_t end = comma + 1;
        while (end < text.size() && digit(text[end]))
            ++end;
        auto joins = [&](std::size_t at, std::size_t beyond) {  // text[at] joins more digits
            return text[at] == '.' || (text[at] == ',' && beyond < text.size() && digit(text[beyond]));
        };
        return !(first > 0 && joins(first - 1, first >= 2 ? first - 2 : text.size())) &&
               !(end < text.size() && joins(end, end + 1));
    };
    std::size_t comma = line.find(',');
    while (comma != std::string_view::npos && !decimal_at(line, comma))
        comma = line.find(',', comma + 1);
    if (comma == std::string_view::npos)
        return line;
    out.assign(line);
    for (; comma != std::string_view::npos; comma = line.find(',', comma + 1))
        if (decimal_at(line, comma))
            out[comma] = '.';
    return out;
}
