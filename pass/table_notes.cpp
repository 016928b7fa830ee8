#include "table_notes.h"

#include <string>

void note_nul_cut(table_notes& notes, std::uint64_t line_number)
{
    if (notes.nul_cut_lines++ == 0)
        notes.first_nul_cut_line = line_number;
}

void shift_notes(table_notes& notes, std::uint64_t lines_before)
{
    for (std::uint64_t* line : {&notes.early_end_line, &notes.ctrl_z_line, &notes.first_nul_cut_line})
        if (*line != 0)
            *line += lines_before;
}

void note_end(table_notes& notes, std::uint64_t line_number, after_end what)
{
    if (what == after_end::nothing)
        return;
    notes.early_end_line = line_number;
    notes.early_end_unsure = what == after_end::unknown;
}

void add_table_warnings(const table_notes& notes, std::string_view input_path,
                        warning_list& warnings)
{
    // Past its table the pass looks only so far: where it could not tell whether lines
    // follow, the warning says only what is sure.
    if (notes.early_end_line != 0)
        warnings.push_back({std::string(input_path),
                            "line " + std::to_string(notes.early_end_line) +
                                " is empty and ends the table; " +
                                (notes.early_end_unsure ? "any lines after it were not read"
                                                        : "the lines after it were not read")});
    if (notes.ctrl_z_line != 0)
        warnings.push_back({std::string(input_path),
                            "line " + std::to_string(notes.ctrl_z_line) +
                                " holds a Ctrl-Z, which ends the input; the data after it was "
                                "not read"});
    if (notes.nul_cut_lines != 0)
        warnings.push_back(
            {std::string(input_path),
             counted(notes.nul_cut_lines, "a line holds a NUL byte and was cut there",
                     "lines hold a NUL byte and were cut there",
                     "line " + std::to_string(notes.first_nul_cut_line))});
    if (notes.replaced_characters != 0)
        warnings.push_back(
            {std::string(input_path),
             counted(notes.replaced_characters,
                     "a character could not be read as UTF-16 (a lone surrogate or an odd last "
                     "byte) and was written as U+FFFD",
                     "characters could not be read as UTF-16 (lone surrogates or an odd last "
                     "byte) and were written as U+FFFD",
                     "line " + std::to_string(notes.first_replaced_line))});
}
