#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "column_survey.h"
#include "field_calls.h"
#include "handed_row.h"
#include "placement_params.h"
#include "text_values.h"
#include "table_frame.h"
#include "warning.h"

// x, y and angle of one data line.
struct point {
    double x;
    double y;
    double a;
};

// Which of a point's coordinates were read as exact decimals, and those decimals: the rest
// are in the point as doubles.
struct exact_point {
    exact_decimal x, y, a;
    bool has_x = false, has_y = false, has_a = false;
};

// p with x and y that were read as exact decimals made the doubles of their digits, as
// reading their text as doubles gives them.
inline point xy_as_doubles(const exact_point& e, point p)
{
    if (e.has_x)
        p.x = decimal_double(e.x);
    if (e.has_y)
        p.y = decimal_double(e.y);
    return p;
}

// Cells that are missing, empty or not wholly a number: how many, and the first.
class cell_notes {
public:
    void note(std::uint64_t line_number, std::int32_t column, bool missing,
              std::string_view text);
    // The notes of lines after these, whose numbers start after line_offset lines.
    void merge(const cell_notes& later, std::uint64_t line_offset);
    void add_warning(std::string_view input_path, warning_list& warnings) const;

private:
    line_tally lines_;
    std::string first_cell_;  // "column 3, "X""
};

// Reads the x, y and angle cells of each line, and notes what is amiss with them: cells
// that are not numbers, a line 1 of names above lines of numbers (a header), and a table
// of which no line has any of the columns (one not TAB-separated).
class point_reader {
public:
    // unit: a cell of a number written with it after (as "1746mil") is a number.
    explicit point_reader(const placement_params& params, std::string_view unit = {})
        : columns_{params.column_x, params.column_y, params.column_a}, unit_(unit)
    {
        plain_columns_ = columns_[0] >= 1 && columns_[1] >= 1 && columns_[2] >= 1 &&
                         columns_[0] != columns_[1] && columns_[0] != columns_[2] &&
                         columns_[1] != columns_[2];
        for (std::int32_t c : columns_)
            widest_column_ = c > widest_column_ ? c : widest_column_;
    }

    // x, y and the angle are three columns from 1, each another; the widest of them.
    bool three_own_columns() const { return plain_columns_; }
    std::ptrdiff_t widest_column() const { return widest_column_; }

    // The line's point; at.line_one: the table's line 1, which may be a header.
    point read(const line_fields& fields, std::ptrdiff_t n, const line_place& at);
    // The same, with x and y (and with exact_angle the angle) that are exact decimals into
    // exact, their doubles left 0.
    point read(const line_fields& fields, std::ptrdiff_t n, const line_place& at,
               exact_point& exact, bool exact_angle);
    // The same where the line is past line 1, has the three columns and each of its cells is
    // wholly a number, as read() with exact reads it; false for any other line, nothing then
    // noted of it (exact and p are left as they fell).
    bool read_if_plain(const line_fields& fields, std::ptrdiff_t n, const line_place& at,
                       exact_point& exact, bool exact_angle, point& p);
    // The same as doubles alone, as read() without exact reads them.
    bool read_if_plain(const line_fields& fields, std::ptrdiff_t n, const line_place& at, point& p);
    // The same of a row an earlier step of a job handed on: its numbers read as their text
    // would read.
    point read(const handed_row& row, const line_place& at);
    // The same with exact decimals, as read() of a line takes them: a cell the step before
    // wrote as one is one.
    point read(const handed_row& row, const line_place& at, exact_point& exact, bool exact_angle);
    // The next chunk's cells, whose lines come after line_offset lines.
    void merge(const point_reader& later, std::uint64_t line_offset);
    void add_warning(std::string_view input_path, warning_list& warnings) const;

private:
    struct line_cells;
    template <class Cells>
    point read_cells(const Cells& fields, std::ptrdiff_t n, const line_place& at,
                     exact_point* exact = nullptr, bool exact_angle = false);
    // In the loop over every row's three cells: kept in it, as the call costs more than the cell.
    template <class Cells>
    [[gnu::always_inline]] inline double cell(const Cells& fields, std::ptrdiff_t n,
                                              std::int32_t column, bool noted,
                                              line_cells& cells, exact_decimal* exact,
                                              bool* is_exact) const;
    // Inlined into each read(), with exact null or not.
    [[gnu::always_inline]] inline bool read_plain(const line_fields& fields, std::ptrdiff_t n,
                                                  const line_place& at, exact_point* exact,
                                                  bool exact_angle, point& p);
    [[gnu::noinline]] bool ends_as_number(std::string_view text, std::size_t used) const;
    std::string columns_named() const;

    std::int32_t columns_[3];
    bool plain_columns_ = false;  // three columns from 1, each another
    std::ptrdiff_t widest_column_ = 0;
    std::string_view unit_;
    cell_notes notes_;           // of the lines after line 1
    cell_notes line_one_notes_;  // of line 1, left out when it looks like a header
    // Names: line 1's cells are there and none is a number; numbers: a later line's cells
    // are there and all are numbers.
    header_signs signs_;
    column_reach reach_;  // some line has one of the columns
};
