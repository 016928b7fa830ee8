#pragma once

#include <cstddef>
#include <string_view>

#include "byte_scan.h"
#include "error_record.h"
#include "parallel_pass.h"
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
};

bool is_separator(unsigned char c, std::string_view separator_set);
conversion_map conversion_map_for(std::string_view separator_set);

// The converted line into out (room for line.size() bytes); gives its length, which is
// never more than the line's.
std::size_t convert_line(std::string_view line, const conversion_map& map, char* out);

// How "1001" finds the fields of a line.
enum class field_reading {
    separators,  // each comma or byte of the set ends a field; spaces are dropped
    csv,         // as separators, but a field in double quotes is data whole
    aligned,     // any run of spaces, TABs and bytes of the set ends a field
};

// The inputs of token conversion "1001".
struct convert_inputs {
    const char* input_path;
    const char* output_path;
    std::string_view separator_set;
    field_reading reading = field_reading::separators;
    bool header = false;  // line 1 names the columns: converted, but never warned about
};

// Token conversion of a whole table; what the pass saw is added to warnings. 0, or -1
// with err filled.
int convert_file(pass_input& in, text_writer& out, const convert_inputs& inputs,
                 warning_list& warnings, error_record& err);
// The same over the inputs' files, which must differ, in text and in fact.
int convert_file_in_files(const convert_inputs& inputs, warning_list& warnings,
                          error_record& err);
