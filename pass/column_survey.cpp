/*
 * Judges a column by its cells and words the warnings that follow. Cells gather in a survey, later
 * surveys are merged into earlier ones in input order, and only the merged result should give
 * warnings, since both verdicts depend on the whole table.
 */
#include "column_survey.h"

#include <string>

#include "messages.h"
#include "pass_messages.h"
#include "text_values.h"

void column_survey::note_cell(std::string_view cell, const line_place& at)
{
    if (at.line_one)
        signs_.line_one(!is_wholly_real(cell), at.number);
    else if (signs_.weighs_more())
        signs_.below(is_wholly_real(cell));
}

void header_signs::merge(const header_signs& later)
{
    // A line of 0 means later noted no first-line cell, so what is held here stays.
    if (later.line_ != 0) {
        line_one_names_ = later.line_one_names_;
        line_ = later.line_;
    }
    for (std::size_t i = 0; i < later.weighed_ && weighed_ < cells_weighed; ++i)
        numbers_[weighed_++] = later.numbers_[i];
}

bool header_signs::looks_like_header() const
{
    // Without the test for 0, no cells weighed would pass as 0 >= 0. With 3 numbers of 4, 12 >= 12
    // passes; 2 of 3 fails, 8 < 9.
    std::size_t numbers = numbers_.count();
    return line_one_names_ && numbers != 0 && numbers * 4 >= weighed_ * 3;
}

void column_survey::merge(const column_survey& later)
{
    reach_.merge(later.reach_);
    signs_.merge(later.signs_);
}

void column_survey::add_warnings(std::string_view input_path, warning_list& warnings) const
{
    if (looks_like_header())
        warnings.push_back({std::string(input_path), looks_like_header_warning(first_line())});
    if (column_nowhere())
        warnings.push_back(
            {std::string(input_path), no_line_has(std::to_string(column_), reach_.widest())});
}

std::string looks_like_header_warning(std::uint64_t line)
{
    return say(pass_msg::looks_like_header, {{"line", std::to_string(line)}});
}

std::string no_line_has(std::string_view columns, std::uint64_t widest)
{
    return say(widest == 1 ? pass_msg::no_line_has_column_one : pass_msg::no_line_has_column,
               {{"columns", columns}, {"widest", std::to_string(widest)}});
}
