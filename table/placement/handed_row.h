#pragma once

// The rows the steps of a job hand one another: the fields of the line a step split, and
// the cells changed since, numbers kept as numbers until the last step writes them. What a
// step reads of such a cell is what it would read of the text an earlier step wrote, so a
// job gives the bytes of its steps run one after another, without printing and reading
// every number at every step.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "field_calls.h"
#include "table_frame.h"
#include "text_values.h"
#include "text_writer.h"

// A cell a step writes anew: a number in %f's form ({column, number}), an exact decimal
// in the same form, or a text.
struct handed_cell {
    enum class kind : unsigned char { number, decimal, text };

    handed_cell() = default;  // a row's room for cells: left as it is until a cell is put there
    handed_cell(std::ptrdiff_t c, double value) : column(c), number(value), what(kind::number) {}
    handed_cell(std::ptrdiff_t c, exact_decimal value) : column(c), decimal(value), what(kind::decimal)
    {
    }
    handed_cell(std::ptrdiff_t c, std::string_view whole)
        : column(c), text_of{whole.data(), whole.size()}, what(kind::text)
    {
    }

    bool is_text() const { return what == kind::text; }
    std::string_view text() const { return {text_of.data, text_of.size}; }
    // The number, read as its text would be by a later step.
    double read_back() const
    {
        return what == kind::decimal ? decimal_double(decimal) : printed_value(number);
    }
    // Its text into buffer (fixed_text_capacity bytes), or a text cell's own text.
    std::string_view written(char* buffer) const
    {
        switch (what) {
        case kind::number: return {buffer, format_fixed(number, buffer)};
        case kind::decimal: return {buffer, format_exact_decimal(decimal, buffer)};
        default: return text();
        }
    }

    std::ptrdiff_t column;
    // Not a string_view, which would clear every cell of a row's room.
    struct text_span {
        const char* data;
        std::size_t size;
    };
    union {
        double number;
        exact_decimal decimal;
        text_span text_of;
    };
    kind what;
};

// A text cell.
inline handed_cell text_cell(std::ptrdiff_t column, std::string_view text)
{
    return handed_cell(column, text);
}

class change_order;

class handed_row {
public:
    static constexpr int most_cells = 8;

    handed_row(const line_fields& fields, std::ptrdiff_t n) : fields_(&fields), n_(n) {}

    std::ptrdiff_t fields() const { return n_; }
    const line_fields& fields_of() const { return *fields_; }
    // The cell a step changed in column, or null.
    const handed_cell* changed(std::ptrdiff_t column) const
    {
        if (!(columns_ >> (column & 63) & 1))
            return nullptr;  // most cells a step reads are no changed one's
        for (int i = 0; i < count_; ++i)
            if (cells_[i].column == column)
                return &cells_[i];
        return nullptr;
    }
    // The cell's text as the step before would have written it (a number printed into
    // buffer, fixed_text_capacity bytes); the empty text outside 1 to the field count.
    std::string_view cell_text(std::ptrdiff_t column, char* buffer) const;
    // The row with more cells changed, the first of them naming a column winning over the
    // rest and over those before; cells outside the row are not cells. False, into left
    // as it was, when they do not fit.
    bool with_cells(std::initializer_list<handed_cell> more, handed_row& into) const;
    // More cells changed on this row, as with_cells() adds them. False when they do not fit.
    bool add_cells(std::initializer_list<handed_cell> more);

    // The row's text, without its line end.
    void append_to(std::string& text) const;
    void write_to(text_writer& out, change_order* order = nullptr) const;

private:
    const line_fields* fields_;
    std::ptrdiff_t n_;
    // Put a cell in the row's room.
    void put(const handed_cell& c)
    {
        cells_[count_++] = c;
        columns_ |= std::uint64_t{1} << (c.column & 63);
    }

    handed_cell cells_[most_cells];
    int count_ = 0;
    std::uint64_t columns_ = 0;  // bit k: a changed cell's column may be k modulo 64
};

// The order in which a row's changed cells are written, kept from one row to the next: a
// step changes the same columns row after row, so it is worked out again only when the
// columns differ or a row is shorter than the widest of them.
class change_order {
public:
    // The changed cells within the row's n fields, in the order of their columns, the first
    // that names a column only: into order, their count returned.
    std::size_t put_in_order(const handed_cell* changed, std::size_t count, std::ptrdiff_t n,
                             const handed_cell** order);

private:
    bool same_columns(const handed_cell* changed, std::size_t count, std::ptrdiff_t n) const;

    std::ptrdiff_t columns_[handed_row::most_cells];
    unsigned char picks_[handed_row::most_cells];  // the cells written, by their place
    std::size_t count_ = 0;
    std::size_t picked_ = 0;
    std::ptrdiff_t widest_ = 0;
    bool known_ = false;
};

// A row of n fields (split in fields) written with the changed cells (the first that
// names a column wins) and every other cell copied as it stands, runs of them TABs and all.
// The order, where given, is kept for the next row.
void write_row(text_writer& out, const line_fields& fields, std::ptrdiff_t n,
               const handed_cell* changed, std::size_t count, change_order* order = nullptr);

// The same of cells already in the order of their columns, each within the row's n fields
// and none named twice: as write_row writes them once it has put them in order.
void write_ordered_row(text_writer& out, const line_fields& fields, std::ptrdiff_t n,
                       const handed_cell* const* order, std::size_t count);
// The same of three cells that are numbers or decimals, no text: the room they need known
// without a look at them, and the three put in one straight run (a point's row).
void write_three_numbers(text_writer& out, const line_fields& fields, std::ptrdiff_t n,
                         const handed_cell* const* order);

class row_step;

// Where a step's rows go: written as text to the output it is handed, or, in a job, to
// the next step as rows.
class row_output {
public:
    void hand_to(row_step* next) { next_ = next; }
    // Rows are handed to a next step, not written here.
    bool hands_on() const { return next_ != nullptr; }

    // The line as it stands.
    void hand_line(std::string_view line, const line_place& at, text_writer& out) const;
    // The row of fields split from a line, with cells changed.
    void hand_row(const line_fields& fields, std::ptrdiff_t n,
                  std::initializer_list<handed_cell> changed, const line_place& at, text_writer& out) const;
    // A handed row, with more cells changed (or none).
    void hand_row(const handed_row& row, std::initializer_list<handed_cell> changed,
                  const line_place& at, text_writer& out) const;

private:
    row_step* next_ = nullptr;
    mutable change_order order_;  // of the rows written here
};
