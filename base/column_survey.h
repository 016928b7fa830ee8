#pragma once

#include <cstdint>
#include <string_view>

#include "warning.h"

// What the cells of one column say about a table: a line 1 of a name above lines of
// numbers (a header the job was not told of), or no line that has the column at all (a
// table that is not TAB-separated).
class column_survey {
public:
    explicit column_survey(std::int32_t column) : column_(column) {}

    // A line's cell in the column (empty when the line lacks it). count_fields() gives the
    // line's field count; it is asked only while no line is known to have the column.
    template <class CountFields>
    void see(std::string_view cell, bool line_one, CountFields&& count_fields)
    {
        ++lines_;
        if (!has_column_ && column_ >= 1) {
            if (!cell.empty()) {
                has_column_ = true;
            } else {
                std::uint64_t n = count_fields();
                has_column_ = n >= static_cast<std::uint64_t>(column_);
                if (n > widest_)
                    widest_ = n;
            }
        }
        note_cell(cell, line_one);
    }

    // The survey of the lines after these.
    void merge(const column_survey& later);
    void add_warnings(std::string_view input_path, warning_list& warnings) const;

    bool looks_like_header() const { return line_one_name_ && numbers_below_; }
    bool column_nowhere() const { return lines_ != 0 && column_ >= 1 && !has_column_; }
    std::uint64_t widest() const { return widest_; }

private:
    void note_cell(std::string_view cell, bool line_one);

    std::int32_t column_;
    std::uint64_t lines_ = 0;
    bool has_column_ = false;      // some line has the column
    std::uint64_t widest_ = 0;     // the most fields of a line, while none has the column
    bool line_one_name_ = false;   // line 1's cell is there and is not a number
    bool numbers_below_ = false;   // some later line's cell is a number
};
