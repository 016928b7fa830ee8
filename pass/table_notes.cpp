/*
 * Gathers what a pass saw besides the lines it handed on, and turns it into warnings. A zero line
 * or count means nothing was seen, and raises no warning. Lines are noted as counted from the
 * table's first, so shift_notes has to come after the noting and before add_table_warnings.
 */
#include "table_notes.h"
#include "messages.h"
#include "pass_messages.h"

#include <string>

void note_nul_cut(table_notes& notes, std::uint64_t line_number)
{
    if (notes.nul_cut_lines++ == 0)
        notes.first_nul_cut_line = line_number;
}

void shift_notes(table_notes& notes, std::uint64_t lines_before)
{
    // Shifting a zero would make an unseen event look seen: with 3 lines before, 5 becomes 8 but 0
    // stays 0.
    for (std::uint64_t* line : {&notes.early_end_line, &notes.ctrl_z_line, &notes.first_nul_cut_line})
        if (*line != 0)
            *line += lines_before;
}

void note_end(table_notes& notes, std::uint64_t line_number, after_end what)
{
    // An empty line with nothing after it loses no data, so early_end_line stays 0.
    if (what == after_end::nothing)
        return;
    notes.early_end_line = line_number;
    // An unknown end is still noted; this flag only picks the more careful message.
    notes.early_end_unsure = what == after_end::unknown;
}

void add_table_warnings(const table_notes& notes, std::string_view input_path,
                        warning_list& warnings)
{
    // Past its table the pass looks only so far: where it could not tell whether lines
    // follow, the warning says only what is sure.
    if (notes.skip_asked != 0)
        warnings.push_back({std::string(input_path),
                            say(pass_msg::skip_past_end, {{"asked", std::to_string(notes.skip_asked)},
                                                     {"had", std::to_string(notes.skip_had)}})});
    if (notes.early_end_line != 0)
        warnings.push_back({std::string(input_path),
                            say(notes.early_end_unsure ? pass_msg::empty_line_ends_maybe
                                                       : pass_msg::empty_line_ends,
                                {{"line", std::to_string(notes.early_end_line)}})});
    if (notes.ctrl_z_line != 0)
        warnings.push_back({std::string(input_path),
                            say(pass_msg::ctrl_z_ends, {{"line", std::to_string(notes.ctrl_z_line)}})});
    if (notes.nul_cut_lines != 0)
        warnings.push_back(
            {std::string(input_path),
             counted(notes.nul_cut_lines, say(pass_msg::nul_cut_one), say(pass_msg::nul_cut_many),
                     line_text(notes.first_nul_cut_line))});
    if (notes.replaced_characters != 0)
        warnings.push_back(
            {std::string(input_path),
             counted(notes.replaced_characters,
                     say(pass_msg::utf16_replaced_one), say(pass_msg::utf16_replaced_many),
                     line_text(notes.first_replaced_line))});
}
