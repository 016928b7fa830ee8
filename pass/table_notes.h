#pragma once

#include <cstdint>
#include <string_view>

#include "line_reader.h"
#include "warning.h"

// What a table pass saw besides the lines it handed on. Line numbers count from 1.
struct table_notes {
    std::uint64_t early_end_line = 0;  // an empty line that ends the table before more lines
    bool early_end_unsure = false;     // ... or before input that was not looked at
    std::uint64_t ctrl_z_line = 0;     // the line of a Ctrl-Z that ended the input before data
    std::uint64_t nul_cut_lines = 0;   // lines whose text was cut at a NUL byte
    std::uint64_t first_nul_cut_line = 0;
    std::uint64_t replaced_characters = 0;  // UTF-16 that could not be read, made U+FFFD
    std::uint64_t first_replaced_line = 0;
    // --skip-lines left out more lines than the input has: how many it asked for and how
    // many there were.
    std::uint64_t skip_asked = 0;
    std::uint64_t skip_had = 0;
};

// A line cut at a NUL byte.
void note_nul_cut(table_notes& notes, std::uint64_t line_number);
// What followed the empty line (line_number) that ended the table.
void note_end(table_notes& notes, std::uint64_t line_number, after_end what);

// The notes' line numbers, counted from the table's first line, as the input's: with
// lines_before more.
void shift_notes(table_notes& notes, std::uint64_t lines_before);

// The warnings the notes call for, about the input at input_path.
void add_table_warnings(const table_notes& notes, std::string_view input_path,
                        warning_list& warnings);
