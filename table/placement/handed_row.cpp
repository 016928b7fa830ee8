#include "handed_row.h"

#include <string>

#include "row_step.h"
#include "text_values.h"

std::string_view handed_row::cell_text(std::ptrdiff_t column, char* buffer) const
{
    if (column < 1 || column > n_)
        return {};
    if (const handed_cell* c = changed(column))
        return c->is_text ? c->text : std::string_view(buffer, format_fixed(c->number, buffer));
    return fields_->field(column);
}

bool handed_row::add_cells(std::initializer_list<handed_cell> more)
{
    for (const handed_cell& c : more) {
        if (c.column < 1 || c.column > n_ || changed(c.column))
            continue;
        if (count_ == most_cells)
            return false;
        cells_[count_++] = c;
    }
    return true;
}

bool handed_row::with_cells(std::initializer_list<handed_cell> more, handed_row& into) const
{
    into.fields_ = fields_;
    into.n_ = n_;
    into.count_ = 0;
    if (!into.add_cells(more))
        return false;
    for (int i = 0; i < count_; ++i) {
        if (into.changed(cells_[i].column))
            continue;
        if (into.count_ == most_cells)
            return false;
        into.cells_[into.count_++] = cells_[i];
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

void handed_row::write_to(text_writer& out) const
{
    write_row(out, *fields_, n_, cells_, static_cast<std::size_t>(count_));
}

namespace {

// write_row for any row: cell by cell, a long text written through rather than gathered.
void write_row_by_cells(text_writer& out, const line_fields& fields, std::ptrdiff_t n,
                        const handed_cell* changed, std::size_t count)
{
    auto change_of = [&](std::ptrdiff_t i) -> const handed_cell* {
        for (std::size_t k = 0; k < count; ++k)
            if (changed[k].column == i)
                return &changed[k];
        return nullptr;
    };
    for (std::ptrdiff_t i = 1; i <= n; ++i) {
        if (const handed_cell* c = change_of(i)) {
            if (c->is_text) {
                out.write(c->text);
            } else {
                char* text = out.reserve(fixed_text_capacity);
                out.commit(format_fixed(c->number, text));
            }
        } else {
            std::ptrdiff_t last = i;
            while (last < n && !change_of(last + 1))
                ++last;
            out.write(fields.cells(i, last));
            i = last;
        }
        if (i == n)
            out.end_line();
        else
            out.write('\t');
    }
}

// Rows up to this long (with their changed cells) are put together in the writer's
// buffer in one piece; longer ones cell by cell.
constexpr std::size_t most_gathered_row = std::size_t{1} << 16;

}  // namespace

void write_row(text_writer& out, const line_fields& fields, std::ptrdiff_t n,
               const handed_cell* changed, std::size_t count)
{
    // The changed cells in the row, by column, the first naming a column winning: the
    // row is then the runs of cells between them, each copied once.
    const handed_cell* order[handed_row::most_cells];
    std::size_t k = 0;
    std::size_t room = fields.line().size() + line_end.size();
    for (std::size_t i = 0; i < count; ++i) {
        const handed_cell* c = &changed[i];
        if (c->column < 1 || c->column > n)
            continue;
        std::size_t at = k;
        while (at > 0 && order[at - 1]->column > c->column)
            --at;
        if (at > 0 && order[at - 1]->column == c->column)
            continue;  // named before
        if (k == handed_row::most_cells) {
            write_row_by_cells(out, fields, n, changed, count);
            return;
        }
        for (std::size_t j = k; j > at; --j)
            order[j] = order[j - 1];
        order[at] = c;
        ++k;
        room += c->is_text ? c->text.size() : fixed_text_capacity;
    }
    if (room > most_gathered_row) {
        write_row_by_cells(out, fields, n, changed, count);
        return;
    }
    char* start = out.reserve(room);
    char* p = start;
    std::ptrdiff_t next = 1;  // the first column not yet written
    for (std::size_t i = 0; i < k; ++i) {
        const handed_cell& c = *order[i];
        if (c.column > next) {
            std::string_view run = fields.cells(next, c.column - 1);
            copy_text(p, run.data(), run.size());
            p += run.size();
            *p++ = '\t';
        }
        if (c.is_text) {
            copy_text(p, c.text.data(), c.text.size());
            p += c.text.size();
        } else {
            p += format_fixed(c.number, p);
        }
        if (c.column < n)
            *p++ = '\t';
        next = c.column + 1;
    }
    if (next <= n) {
        std::string_view run = fields.cells(next, n);
        copy_text(p, run.data(), run.size());
        p += run.size();
    }
    p += put_line_end(p);
    out.commit(static_cast<std::size_t>(p - start));
}

void row_output::hand_line(std::string_view line, line_place at, text_writer& out) const
{
    if (next_)
        next_->line(line, at, out);
    else
        out.write_line(line);
}

void row_output::hand_row(const line_fields& fields, std::ptrdiff_t n,
                     std::initializer_list<handed_cell> changed, line_place at,
                     text_writer& out) const
{
    if (!next_) {
        write_row(out, fields, n, changed.begin(), changed.size());
        return;
    }
    handed_row handed(fields, n);
    handed.add_cells(changed);  // a step's few cells: they fit
    next_->row(handed, at, out);
}

void row_output::hand_row(const handed_row& row, std::initializer_list<handed_cell> changed,
                     line_place at, text_writer& out) const
{
    if (changed.size() == 0) {
        if (next_)
            next_->row(row, at, out);
        else
            row.write_to(out);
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
        more.write_to(out);
}
