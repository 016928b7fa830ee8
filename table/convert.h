#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "byte_scan.h"
#include "error_record.h"
#include "command.h"
#include "text_compare.h"
#include "pass_input.h"
#include "text_writer.h"
#include "warning.h"

// What each byte of a line becomes: a TAB for a byte of the separator set or a comma,
// nothing for a space not in the set, itself otherwise. Built once per run.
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
conversion_map conversion_map_for(std::string_view separator_set);

// With wide separators, the line with each of them made a TAB, into out (with csv, only
// outside double quotes; quoted: the line starts inside them); gives the line itself when
// it holds none.
std::string_view with_wide_separators(std::string_view line, const conversion_map& map, bool csv,
                                      bool quoted, std::string& out);

// The converted line into out (room for line.size() bytes); gives its length, which is
// never more than the line's.
std::size_t convert_line(std::string_view line, const conversion_map& map, char* out);

// The inputs of token conversion "1001".
// A header line is converted, but what it holds is never warned about.
struct convert_inputs {
    std::string_view separator_set;
    field_reading reading = field_reading::separators;
    bool decimal_comma = false;  // a comma between two digits is a decimal point: written "."
    // --aligned with a header: where each of its names begins in its line, so that a line
    // of fewer fields has each under its own name (set from the header before the pass).
    std::vector<std::size_t> header_starts = {};
};

// With a decimal comma, the line with each comma between two digits made a point, into
// out; gives the line itself when it has none.
std::string_view with_decimal_points(std::string_view line, std::string& out);

// Token conversion of a whole table; what the pass saw is added to warnings. 0, or -1
// with err filled.
int convert_file(pass_input& in, text_writer& out, const convert_inputs& inputs,
                 warning_list& warnings, error_record& err);
