#include "point_cells.h"

#include <algorithm>
#include <vector>

#include "diagnostic_text.h"
#include "messages.h"
#include "table_messages.h"
#include "text_compare.h"
#include "text_values.h"

void cell_notes::note(std::uint64_t line_number, std::int32_t column, bool missing,
                      std::string_view text)
{
    if (lines_.count == 0)
        first_cell_ = missing ? say(table_msg::cell_missing, {{"column", std::to_string(column)}})
                              : say(table_msg::cell_text, {{"column", std::to_string(column)},
                                                     {"text", quoted_text(text)}});
    lines_.add(line_number);
}

void cell_notes::merge(const cell_notes& later, std::uint64_t line_offset)
{
    if (lines_.count == 0 && later.lines_.count != 0)
        first_cell_ = later.first_cell_;
    lines_.merge(later.lines_, line_offset);
}

void cell_notes::add_warning(std::string_view input_path, warning_list& warnings) const
{
    if (lines_.count == 0)
        return;
    warnings.push_back(
        {std::string(input_path),
         counted(lines_.count,
                 say(table_msg::cells_not_numbers_one), say(table_msg::cells_not_numbers_many),
                 say(table_msg::line_and_cell, {{"line", line_text(lines_.first)}, {"cell", first_cell_}}))});
}

// The cells of one line as they are read: where their mistakes go, and how many of them
// are there and are numbers.
struct point_reader::line_cells {
    std::uint64_t line_number;
    cell_notes& notes;
    int present = 0;
    int filled = 0;  // present and not empty
    int numbers = 0;
};

namespace {

// A line's cells as point_reader reads them: each its text, which is all a line has.
struct line_cells_of {
    const line_fields& fields;
    std::string_view text(std::int32_t column) const { return fields.field(column); }
    bool number(std::int32_t, double&) const { return false; }
    bool decimal(std::int32_t, exact_decimal&) const { return false; }
    const char* readable(std::string_view) const { return fields.line().data(); }
};

// A handed row's: a cell an earlier step wrote as a number is read as its text would be,
// without the text.
struct row_cells_of {
    explicit row_cells_of(const handed_row& r) : row(r) {}
    const handed_row& row;
    mutable char buffer[fixed_text_capacity];  // left as it is until a cell is printed
    std::string_view text(std::int32_t column) const { return row.cell_text(column, buffer); }
    bool number(std::int32_t column, double& value) const
    {
        const handed_cell* c = row.changed(column);
        if (!c || c->is_text())
            return false;
        value = c->read_back();
        return true;
    }
    // A cell an earlier step wrote as an exact decimal, as read_exact_decimal reads its
    // text: no more digits before the point than a cell's text may have there.
    bool decimal(std::int32_t column, exact_decimal& value) const
    {
        const handed_cell* c = row.changed(column);
        if (!c || c->what != handed_cell::kind::decimal || c->decimal.whole <= -10000000 ||
            c->decimal.whole >= 10000000)
            return false;
        value = c->decimal;
        return true;
    }
    const char* readable(std::string_view text) const { return text.data(); }
};

}  // namespace

point point_reader::read(const line_fields& fields, std::ptrdiff_t n, const line_place& at)
{
    point p;
    if (read_plain(fields, n, at, nullptr, false, p))
        return p;
    return read_cells(line_cells_of{fields}, n, at);
}

point point_reader::read(const line_fields& fields, std::ptrdiff_t n, const line_place& at,
                         exact_point& exact, bool exact_angle)
{
    point p;
    if (read_plain(fields, n, at, &exact, exact_angle, p))
        return p;
    exact = exact_point{};
    return read_cells(line_cells_of{fields}, n, at, &exact, exact_angle);
}

bool point_reader::read_if_plain(const line_fields& fields, std::ptrdiff_t n,
                                 const line_place& at, exact_point& exact, bool exact_angle,
                                 point& p)
{
    return read_plain(fields, n, at, &exact, exact_angle, p);
}

bool point_reader::read_if_plain(const line_fields& fields, std::ptrdiff_t n,
                                 const line_place& at, point& p)
{
    return read_plain(fields, n, at, nullptr, false, p);
}

// Most lines: past line 1, with the three cells, each wholly a number. Nothing to note of
// them but that they are numbers, which the loop below the header weighs.
bool point_reader::read_plain(const line_fields& fields, std::ptrdiff_t n, const line_place& at,
                              exact_point* wanted, bool exact_angle, point& p)
{
    if (!plain_columns_ || at.line_one || n < widest_column_)
        return false;
    // Without exact decimals asked for, doubles alone.
    exact_point none;
    exact_point& exact = wanted ? *wanted : none;
    const char* line = fields.line().data();
    // One cell: an exact decimal where one is asked for and the cell is one, else a double.
    // Inlined (the standard form of the attribute does not reach a lambda).
    auto plain = [&](std::int32_t column, exact_decimal* decimal, bool& exactly,
                     double& value) __attribute__((always_inline)) {
        std::string_view text = fields.cells(column, column);
        exact_decimal read;
        if (read_plain_decimal(line, text, decimal ? *decimal : read)) {
            // As digits where they are asked for; else the double of those digits, which
            // is the one real_value reads, had sooner (one exact division).
            exactly = decimal != nullptr;
            value = decimal ? 0.0 : decimal_double(read);
            return true;
        }
        std::size_t used = 0;
        value = text.empty() ? 0.0 : real_value(text, used);
        return used != 0 && used == text.size();
    };
    if (!plain(columns_[0], wanted ? &exact.x : nullptr, exact.has_x, p.x) ||
        !plain(columns_[1], wanted ? &exact.y : nullptr, exact.has_y, p.y) ||
        !plain(columns_[2], wanted && exact_angle ? &exact.a : nullptr, exact.has_a, p.a))
        return false;
    reach_.line();
    reach_.fields(true, static_cast<std::uint64_t>(n));
    for (int i = 0; i < 3 && signs_.weighs_more(); ++i)
        signs_.below(true);
    return true;
}

point point_reader::read(const handed_row& row, const line_place& at)
{
    return read_cells(row_cells_of(row), row.fields(), at);
}

point point_reader::read(const handed_row& row, const line_place& at, exact_point& exact,
                         bool exact_angle)
{
    exact = exact_point{};
    return read_cells(row_cells_of(row), row.fields(), at, &exact, exact_angle);
}

template <class Cells>
point point_reader::read_cells(const Cells& fields, std::ptrdiff_t n, const line_place& at,
                               exact_point* exact, bool exact_angle)
{
    std::uint64_t line_number = at.number;
    bool line_one = at.line_one;
    // A line without any of the columns has nothing to rewrite: not a mistake.
    bool has_one = false;
    for (std::int32_t c : columns_)
        has_one = has_one || (c >= 1 && c <= n);
    reach_.line();
    reach_.fields(has_one, static_cast<std::uint64_t>(n));
    // A cell named twice (x and y both column 2) is one cell, counted once.
    bool y_own = columns_[1] != columns_[0];
    bool a_own = columns_[2] != columns_[0] && columns_[2] != columns_[1];
    line_cells cells{line_number, line_one ? line_one_notes_ : notes_};
    point p;
    if (exact) {
        p = {cell(fields, n, columns_[0], has_one, cells, &exact->x, &exact->has_x),
             cell(fields, n, columns_[1], has_one && y_own, cells, &exact->y, &exact->has_y),
             cell(fields, n, columns_[2], has_one && a_own, cells, exact_angle ? &exact->a : nullptr,
                  &exact->has_a)};
    } else {
        p = {cell(fields, n, columns_[0], has_one, cells, nullptr, nullptr),
             cell(fields, n, columns_[1], has_one && y_own, cells, nullptr, nullptr),
             cell(fields, n, columns_[2], has_one && a_own, cells, nullptr, nullptr)};
    }
    if (line_one)
        signs_.line_one(cells.present > 0 && cells.numbers == 0 && cells.filled == cells.present,
                        at.number);
    else
        for (int i = 0; i < cells.present && signs_.weighs_more(); ++i)
            signs_.below(i < cells.numbers);
    return p;
}

void point_reader::merge(const point_reader& later, std::uint64_t line_offset)
{
    notes_.merge(later.notes_, line_offset);
    line_one_notes_.merge(later.line_one_notes_, line_offset);
    signs_.merge(later.signs_);
    reach_.merge(later.reach_);
}

void point_reader::add_warning(std::string_view input_path, warning_list& warnings) const
{
    bool looks_like_header = signs_.looks_like_header();
    if (looks_like_header)
        warnings.push_back({std::string(input_path), looks_like_header_warning(signs_.line())});
    cell_notes all = looks_like_header ? cell_notes{} : line_one_notes_;
    all.merge(notes_, 0);
    all.add_warning(input_path, warnings);
    std::string named = columns_named();
    if (reach_.nowhere() && !named.empty())
        warnings.push_back({std::string(input_path), no_line_has(named, reach_.widest())});
}

// The cell whose leading number took used bytes, not all, is still a number: what is left
// is white space or the unit. Out of the cells' loop: few cells come here.
bool point_reader::ends_as_number(std::string_view text, std::size_t used) const
{
    return is_wholly_real(text) || (!unit_.empty() && equal_ignoring_case(text.substr(used), unit_));
}

// noted: this cell counts (the line has one of the columns, and no other name of the
// three is this cell's).
template <class Cells>
double point_reader::cell(const Cells& fields, std::ptrdiff_t n, std::int32_t column,
                          bool noted, line_cells& cells, exact_decimal* exact,
                          bool* is_exact) const
{
    double value;
    bool decimal = exact && fields.decimal(column, *exact);
    if (decimal || fields.number(column, value)) {
        // A number's text, printed by a step: always there, filled, wholly a number. An
        // exact decimal's is taken in its digits.
        if (decimal) {
            *is_exact = true;
            value = 0.0;
        }
        if (noted && column >= 1 && column <= n) {
            ++cells.present;
            ++cells.filled;
            ++cells.numbers;
        }
        return value;
    }
    std::string_view text = fields.text(column);
    std::size_t used = 0;
    // A column the row lacks, or none, is an empty cell: 0, and no number.
    if (exact && read_exact_decimal(fields.readable(text), text, *exact, used)) {
        *is_exact = true;
        value = 0.0;
    } else {
        value = text.empty() ? 0.0 : real_value(text, used);
    }
    // A column below 1 names no cell: the parameters' warning says so.
    if (!noted || column < 1)
        return value;
    bool number = used != 0 && (used == text.size() || ends_as_number(text, used));
    if (column <= n) {
        ++cells.present;
        cells.filled += !text.empty();
        cells.numbers += number;
    }
    if (!number)
        cells.notes.note(cells.line_number, column, column > n, text);
    return value;
}

// "6, 7 or 8": the columns from 1, each once; empty when none is.
std::string point_reader::columns_named() const
{
    std::vector<std::int32_t> named;
    for (std::int32_t c : columns_)
        if (c >= 1 && std::find(named.begin(), named.end(), c) == named.end())
            named.push_back(c);
    std::string text;
    for (std::size_t i = 0; i < named.size(); ++i)
        text += (i == 0 ? "" : i + 1 == named.size() ? say(table_msg::or_word) : ", ") +
                std::to_string(named[i]);
    return text;
}
