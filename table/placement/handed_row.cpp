#include "handed_row.h"

#include <algorithm>
#include <string>
#include <vector>

#include "row_step.h"
#include "text_values.h"

std::string_view handed_row::cell_text(std::ptrdiff_t column, char* buffer) const
{
    if (column < 1 || column > n_)
        return {};
    if (const handed_cell* c = changed(column))
        return c->written(buffer);
    return fields_->field(column);
}

bool handed_row::add_cells(std::initializer_list<handed_cell> more)
{
    for (const handed_cell& c : more) {
        if (c.column < 1 || c.column > n_ || changed(c.column))
            continue;
        if (count_ == most_cells)
            return false;
        put(c);
    }
    return true;
}

bool handed_row::with_cells(std::initializer_list<handed_cell> more, handed_row& into) const
{
    into.fields_ = fields_;
    into.n_ = n_;
    into.count_ = 0;
    into.columns_ = 0;
    if (!into.add_cells(more))
        return false;
    for (int i = 0; i < count_; ++i) {
        if (into.changed(cells_[i].column))
            continue;
        if (into.count_ == most_cells)
            return false;
        into.put(cells_[i]);
    }
    return true;
}

void handed_row::append_to(std::string& text) const
{
    char buffer[fixed_text_capacity];
    for (std::ptrdiff_t i = 1; i <= n_; ++i) {
        if (i > 1)
            text += '\t';
        text.append(cell_text(i, buffer));
    }
}

void handed_row::write_to(text_writer& out, change_order* order) const
{
    write_row(out, *fields_, n_, cells_, static_cast<std::size_t>(count_), order);
}

namespace {

// The changed cells within the row's n fields, in the order of their columns, the first
// that names a column only: into order, their count returned.
std::size_t ordered_changes(const handed_cell* changed, std::size_t count, std::ptrdiff_t n,
                            const handed_cell** order)
{
    std::size_t ordered = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const handed_cell* c = &changed[k];
        if (c->column < 1 || c->column > n)
            continue;
        std::size_t at = ordered;
        while (at > 0 && order[at - 1]->column > c->column)
            --at;
        if (at > 0 && order[at - 1]->column == c->column)
            continue;  // an earlier cell named it
        for (std::size_t j = ordered; j > at; --j)
            order[j] = order[j - 1];
        order[at] = c;
        ++ordered;
    }
    return ordered;
}

// The row through put: each run of cells between the changed ones (in column order)
// whole, TABs and all, each changed cell, then the line end.
template <class Put>
[[gnu::always_inline]] inline void put_row(const line_fields& fields, std::ptrdiff_t n,
                                           const handed_cell* const* order, std::size_t count,
                                           Put& put)
{
    std::ptrdiff_t next = 1;  // the first column not yet put
    for (std::size_t k = 0; k < count; ++k) {
        const handed_cell* c = order[k];
        if (c->column > next) {
            put.text(fields.cells(next, c->column - 1));
            put.tab();
        }
        switch (c->what) {
        case handed_cell::kind::number: put.number(c->number); break;
        case handed_cell::kind::decimal: put.decimal(c->decimal); break;
        case handed_cell::kind::text: put.text(c->text()); break;
        }
        if (c->column < n)
            put.tab();
        next = c->column + 1;
    }
    if (next <= n)
        put.text(fields.cells(next, n));
    put.end();
}

}  // namespace

bool change_order::same_columns(const handed_cell* changed, std::size_t count,
                                std::ptrdiff_t n) const
{
    if (!known_ || count != count_ || n < widest_)
        return false;
    for (std::size_t k = 0; k < count; ++k)
        if (changed[k].column != columns_[k])
            return false;
    return true;
}

std::size_t change_order::put_in_order(const handed_cell* changed, std::size_t count,
                                       std::ptrdiff_t n, const handed_cell** order)
{
    if (same_columns(changed, count, n)) {
        for (std::size_t k = 0; k < picked_; ++k)
            order[k] = &changed[picks_[k]];
        return picked_;
    }
    std::size_t ordered = ordered_changes(changed, count, n, order);
    // Kept only where no cell lies outside the row, so that any row as wide orders alike.
    known_ = count <= handed_row::most_cells;
    widest_ = 0;
    for (std::size_t k = 0; k < count && known_; ++k) {
        known_ = changed[k].column >= 1 && changed[k].column <= n;
        columns_[k] = changed[k].column;
        widest_ = std::max(widest_, changed[k].column);
    }
    if (known_) {
        count_ = count;
        picked_ = ordered;
        for (std::size_t k = 0; k < ordered; ++k)
            picks_[k] = static_cast<unsigned char>(order[k] - changed);
    }
    return ordered;
}

namespace {

// Into room reserved for the whole row: one piece, short texts copied without a call.
struct put_in_place {
    char* p;
    void text(std::string_view t)
    {
        copy_text(p, t.data(), t.size());
        p += t.size();
    }
    void tab() { *p++ = '\t'; }
    void number(double value) { p += format_fixed(value, p); }
    void decimal(exact_decimal value) { p += format_exact_decimal(value, p); }
    void end() { p += put_line_end(p); }
};

// Through the writer, for a row too long to gather: a long text is written as it stands.
struct put_through {
    text_writer& out;
    void text(std::string_view t) { out.write(t); }
    void tab() { out.write('\t'); }
    void number(double value)
    {
        char* room = out.reserve(fixed_text_capacity);
        out.commit(format_fixed(value, room));
    }
    void decimal(exact_decimal value)
    {
        char* room = out.reserve(fixed_text_capacity);
        out.commit(format_exact_decimal(value, room));
    }
    void end() { out.end_line(); }
};

// Rows up to this long (with their changed cells) are put together in the writer's
// buffer in one piece; longer ones through it.
constexpr std::size_t most_gathered_row = std::size_t{1} << 16;

}  // namespace

void write_row(text_writer& out, const line_fields& fields, std::ptrdiff_t n,
               const handed_cell* changed, std::size_t count, change_order* memo)
{
    const handed_cell* few[handed_row::most_cells];
    std::vector<const handed_cell*> many;
    const handed_cell** order = few;
    if (count > handed_row::most_cells) {
        many.resize(count);
        order = many.data();
    }
    count = memo && count <= handed_row::most_cells ? memo->put_in_order(changed, count, n, order)
                                                    : ordered_changes(changed, count, n, order);
    write_ordered_row(out, fields, n, order, count);
}

namespace {

// The row in room bytes of the writer's buffer, in one piece. Inlined, so that a known count
// unrolls.
[[gnu::always_inline]] inline void put_gathered(text_writer& out, const line_fields& fields,
                                                std::ptrdiff_t n, const handed_cell* const* order,
                                                std::size_t count, std::size_t room)
{
    char* start = out.reserve(room);
    put_in_place put{start};
    put_row(fields, n, order, count, put);
    out.commit(static_cast<std::size_t>(put.p - start));
}

}  // namespace

void write_ordered_row(text_writer& out, const line_fields& fields, std::ptrdiff_t n,
                       const handed_cell* const* order, std::size_t count)
{
    std::size_t room = fields.line().size() + line_end.size();
    for (std::size_t k = 0; k < count; ++k)
        room += order[k]->is_text() ? order[k]->text_of.size : fixed_text_capacity;
    if (room > most_gathered_row) {
        put_through put{out};
        put_row(fields, n, order, count, put);
        return;
    }
    put_gathered(out, fields, n, order, count, room);
}

void write_three_numbers(text_writer& out, const line_fields& fields, std::ptrdiff_t n,
                         const handed_cell* const* order)
{
    std::size_t room = fields.line().size() + line_end.size() + 3 * fixed_text_capacity;
    if (room > most_gathered_row) {
        write_ordered_row(out, fields, n, order, 3);  // a long row, out of this path
        return;
    }
    put_gathered(out, fields, n, order, 3, room);
}

void row_output::hand_line(std::string_view line, const line_place& at, text_writer& out) const
{
    if (next_)
        next_->line(line, at, out);
    else
        out.write_line(line);
}

void row_output::hand_row(const line_fields& fields, std::ptrdiff_t n,
                     std::initializer_list<handed_cell> changed, const line_place& at,
                     text_writer& out) const
{
    if (!next_) {
        write_row(out, fields, n, changed.begin(), changed.size(), &order_);
        return;
    }
    handed_row handed(fields, n);
    handed.add_cells(changed);  // a step's few cells: they fit
    next_->row(handed, at, out);
}

void row_output::hand_row(const handed_row& row, std::initializer_list<handed_cell> changed,
                     const line_place& at, text_writer& out) const
{
    if (changed.size() == 0) {
        if (next_)
            next_->row(row, at, out);
        else
            row.write_to(out, &order_);
        return;
    }
    handed_row more(row.fields_of(), row.fields());
    if (!row.with_cells(changed, more)) {
        // More cells changed than a row holds: the row as text, then the cells on it.
        std::string text;
        row.append_to(text);
        line_fields fields;
        std::ptrdiff_t n = fields.split(text);
        hand_row(fields, n, changed, at, out);
        return;
    }
    if (next_)
        next_->row(more, at, out);
    else
        more.write_to(out, &order_);
}
