#include "warning.h"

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
}

std::string counted(std::uint64_t count, std::string_view one, std::string_view many,
                    std::string_view first)
{
    if (count == 1)
        return std::string(one) + ": " + std::string(first);
    return std::to_string(count) + " " + std::string(many) + "; first: " + std::string(first);
}

const char looks_like_header_warning[] = "line 1 looks like a header; give --header to keep it";

std::string no_line_has(std::string_view columns, std::uint64_t widest)
{
    return "no line has column " + std::string(columns) + " (the widest has " +
           std::to_string(widest) + (widest == 1 ? " field" : " fields") +
           "); is the table TAB-separated? 1001 converts one that is not";
}
