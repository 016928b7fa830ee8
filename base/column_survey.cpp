#include "column_survey.h"

#include <string>

#include "text_values.h"

void column_survey::note_cell(std::string_view cell, bool line_one)
{
    // An empty cell is no name, and no number: only a cell with text can be either.
    if (cell.empty())
        return;
    // Once a number is found, later cells are not parsed.
    if (line_one)
        line_one_name_ = !is_wholly_real(cell);
    else if (!numbers_below_)
        numbers_below_ = is_wholly_real(cell);
}

void column_survey::merge(const column_survey& later)
{
    lines_ += later.lines_;
    has_column_ = has_column_ || later.has_column_;
    if (later.widest_ > widest_)
        widest_ = later.widest_;
    line_one_name_ = line_one_name_ || later.line_one_name_;
    numbers_below_ = numbers_below_ || later.numbers_below_;
}

void column_survey::add_warnings(std::string_view input_path, warning_list& warnings) const
{
    if (looks_like_header())
        warnings.push_back({std::string(input_path), looks_like_header_warning});
    if (column_nowhere())
        warnings.push_back(
            {std::string(input_path), no_line_has(std::to_string(column_), widest_)});
}
