#pragma once

// --where COLUMN=VALUE: the rows a job changes, draws or counts, chosen as "2001" chooses
// them: the field read on its own, equal to the value ignoring ASCII case (Shift-JIS-safe).
// Several --where must all hold.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text_compare.h"
#include "warning.h"

// Whether a field is a value: the whole field, ASCII case ignored, each text in its own
// reading. --where and "2001" both choose rows by it.
bool field_equals(std::string_view field, std::string_view value, text_reading value_reading);

// What --where met in its column, for the warning of a --where that chose no row: whether
// it chose one, whether a line reached the column, and the first values the column held
// (their first spellings, as "2001" would group them). Nothing is kept once a row is
// chosen. Chunks merge in input order, so the values named are the table's first.
class where_tally {
public:
    static constexpr std::size_t values_named = 4;
    // Of a value, what a diagnostic can show (it cuts a quoted text at about 80 bytes).
    static constexpr std::size_t value_bytes_kept = 120;

    // A row's cell in the column and whether the filter chose it; count_fields() gives
    // the line's field count, asked only while no line is known to reach the column.
    template <class CountFields>
    void see(std::string_view cell, bool chosen, std::int32_t column, CountFields&& count_fields)
    {
        if (chosen_)
            return;
        chosen_ = chosen;
        if (!reached_ && column >= 1 &&
            (!cell.empty() || count_fields() >= static_cast<std::uint64_t>(column)))
            reached_ = true;
        if (!chosen_ && values_.size() < values_named)
            note_value(cell);
    }
    void merge(const where_tally& later);
    bool chosen() const { return chosen_; }

    // The warning when no row was chosen ("" when one was), the column and the value as
    // the user typed them.
    // patterned: the value is --where's patterns, lists or file (matching, not equal);
    // negated: it chose the rows that do not match.
    std::string warning(std::string_view column_text, std::string_view value, bool patterned = false,
                        bool negated = false) const;

private:
    void note_value(std::string_view cell);

    bool chosen_ = false;
    bool reached_ = false;
    std::vector<std::string> values_;
};

class row_filter {
public:
    row_filter() = default;
    // column_text: the column as the user typed it, a number or a name.
    row_filter(std::int32_t column, std::string_view value, std::string_view column_text = {})
        : active_(true), column_(column), value_(value), reading_(reading_of(value)),
          column_text_(column_text.empty() ? std::to_string(column) : std::string(column_text))
    {
    }

    // --where's own reading of its value: alternatives between |, each a glob of * and ?
    // or a value, or the values of a file; negated (COLUMN!=VALUE): every row but those.
    void choose_any_of(std::vector<std::string> alternatives, bool negated)
    {
        alternatives_ = std::move(alternatives);
        negated_ = negated;
        patterned_ = true;
    }
    // Whether it reads more than one value, as 2001 compares one.
    bool patterned() const { return patterned_; }

    bool active() const { return active_; }
    // The column, by number; one given by name is set here once the header is read.
    std::int32_t& column() { return column_; }
    std::int32_t column() const { return column_; }
    bool matches(std::string_view field) const
    {
        if (!patterned_)
            return field_equals(field, value_, reading_);
        return any_matches(field) != negated_;
    }

    // A further --where that must hold too. Its column is then set through
    // also_held(k).column(): room for count of them is made first, so that a column
    // taken by name keeps its place.
    void make_room_for(std::size_t count) { more_.reserve(count); }
    void also(row_filter filter) { more_.push_back(std::move(filter)); }
    std::size_t also_count() const { return more_.size(); }
    row_filter& also_held(std::size_t k) { return more_[k]; }
    // The column as the user typed it.
    const std::string& column_text() const { return column_text_; }

    // Whether a row is chosen: every --where holds. cell_of(column) gives the row's cell
    // in a column, count_fields() its field count. Noted for the warning of a filter
    // that chose none: a later --where sees only the rows the earlier ones chose.
    template <class CellOf, class CountFields>
    bool chooses_row(CellOf&& cell_of, CountFields&& count_fields)
    {
        bool chosen = chooses(cell_of(column_), count_fields);
        for (std::size_t k = 0; chosen && k < more_.size(); ++k)
            chosen = more_[k].chooses(cell_of(more_[k].column_), count_fields);
        return chosen;
    }
    // Whether every --where holds for a row, noting nothing (a row read again later).
    template <class CellOf>
    bool holds_for(CellOf&& cell_of) const
    {
        if (!matches(cell_of(column_)))
            return false;
        for (const row_filter& more : more_)
            if (!more.matches(cell_of(more.column_)))
                return false;
        return true;
    }
    // The filter of the rows after these (a later chunk's).
    void merge(const row_filter& later)
    {
        tally_.merge(later.tally_);
        for (std::size_t k = 0; k < more_.size(); ++k)
            more_[k].merge(later.more_[k]);
    }
    // Once every row is seen: at path, that the filter chose none, if so, naming the
    // first --where that left no row.
    void add_warning(std::string_view path, warning_list& warnings) const;

private:
    // Whether the row whose cell in the column this is is chosen, noted for the warning.
    template <class CountFields>
    bool chooses(std::string_view cell, CountFields&& count_fields)
    {
        bool chosen = matches(cell);
        tally_.see(cell, chosen, column_, count_fields);
        return chosen;
    }
    bool any_matches(std::string_view field) const;

    bool active_ = false;
    bool patterned_ = false;
    bool negated_ = false;
    std::vector<std::string> alternatives_;
    std::int32_t column_ = 0;
    std::string value_;
    text_reading reading_ = text_reading::utf8;
    std::string column_text_;
    where_tally tally_;
    std::vector<row_filter> more_;  // the further --where, in the order given
};
