#pragma once

// How "1001" turns a line's bytes into TAB-separated fields: a map built once per run from
// the separator set, and the steps before it (wide separators, decimal commas).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "byte_scan.h"
#include "text_compare.h"

// What each byte of a line becomes: a TAB for a byte of the separator set or a comma,
// nothing for a space not in the set, itself otherwise. Built once per run. A CSV reading
// keeps spaces as data; a TAB-separated one keeps commas too.
struct conversion_map {
    unsigned char to[256];
    unsigned char kept[256];  // 1, or 0 for a dropped space
    // Some byte of the set can be part of a two-byte Shift-JIS character, so lines read as
    // Shift-JIS must keep those characters whole.
    bool set_meets_shift_jis;
    // The bytes that change (listed, space, comma), when few enough to scan for at once.
    byte_set changing;
    bool scan_for_changing;
    // The set's characters of more than one byte (UTF-8, or Shift-JIS when the set is not
    // UTF-8): they separate where a line of that reading holds them whole, never at their
    // bytes alone.
    std::vector<std::string> wide;
    text_reading wide_reading = text_reading::utf8;
};

bool is_separator(unsigned char c, std::string_view separator_set);
struct map_rules {
    bool spaces_are_data = false;
    bool commas_separate = true;
};
conversion_map conversion_map_for(std::string_view separator_set, map_rules rules = {});

// With wide separators, the line with each of them made a TAB, into out (with csv, only
// outside double quotes; quoted: the line starts inside them); gives the line itself when
// it holds none.
std::string_view with_wide_separators(std::string_view line, const conversion_map& map, bool csv,
                                      bool quoted, std::string& out);

// The converted line into out (room for line.size() bytes); gives its length, which is
// never more than the line's.
std::size_t convert_line(std::string_view line, const conversion_map& map, char* out);

// With a decimal comma, the line with each comma between two digits made a point, into
// out; gives the line itself when it has none.
std::string_view with_decimal_points(std::string_view line, std::string& out);

// 2 when text[i] starts a two-byte Shift-JIS character that is kept whole (keep_pairs:
// the line reads as Shift-JIS and the set has a byte that could cut one), else 0.
inline std::size_t shift_jis_pair(std::string_view text, std::size_t i, bool keep_pairs)
{
    return keep_pairs && is_shift_jis_pair(text, i) ? 2 : 0;
}
