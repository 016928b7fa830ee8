#pragma once

// What the cells of a table's columns say about the table: a line 1 of names above lines
// of numbers (a header the job was not told of), or no line that has the columns at all
// (a table that is not TAB-separated).

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "table_frame.h"
#include "warning.h"

// "line 1 looks like a header; ...": the table's first line (line), of names above lines
// of numbers.
std::string looks_like_header_warning(std::uint64_t line);
// That no line of the table has the columns named ("6, 7 or 8"), the widest having
// widest fields: most often a table that is not TAB-separated.
std::string no_line_has(std::string_view columns, std::uint64_t widest);

// Whether the table's first line reads as names above lines that read as numbers: its
// cells are there, none empty and none a number, while nearly all (three in four) of the
// first cells under it read as numbers. Which cells count is the caller's to say; chunks
// merge in input order, so the cells weighed are the table's first.
class header_signs {
public:
    static constexpr std::size_t cells_weighed = 1024;

    void line_one(bool names, std::uint64_t line)
    {
        line_one_names_ = names;
        line_ = line;
    }
    // Whether a cell under it is still weighed: below() is then asked.
    bool weighs_more() const { return weighed_ < cells_weighed; }
    void below(bool number)
    {
        if (weighed_ < cells_weighed)
            numbers_[weighed_++] = number;
    }
    void merge(const header_signs& later);
    bool looks_like_header() const;
    std::uint64_t line() const { return line_; }  // the table's first line, once seen

private:
    bool line_one_names_ = false;
    std::uint64_t line_ = 0;
    std::bitset<cells_weighed> numbers_;  // of the cells weighed, in order
    std::size_t weighed_ = 0;
};

// Whether some line reaches the columns, and the most fields of a line while none has.
class column_reach {
public:
    bool found() const { return found_; }
    void line() { any_line_ = true; }
    void fields(bool reaches, std::uint64_t count)
    {
        found_ = found_ || reaches;
        if (count > widest_)
            widest_ = count;
    }
    void merge(const column_reach& later)
    {
        any_line_ = any_line_ || later.any_line_;
        found_ = found_ || later.found_;
        if (later.widest_ > widest_)
            widest_ = later.widest_;
    }
    bool nowhere() const { return any_line_ && !found_; }
    std::uint64_t widest() const { return widest_; }

private:
    bool any_line_ = false;  // a flag, not a count: a 64-bit count costs the 32-bit build
    bool found_ = false;
    std::uint64_t widest_ = 0;
};

// The survey of one column.
class column_survey {
public:
    explicit column_survey(std::int32_t column) : column_(column) {}

    // A line's cell in the column (empty when the line lacks it). count_fields() gives the
    // line's field count; it is asked only while no line is known to have the column.
    template <class CountFields>
    void see(std::string_view cell, const line_place& at, CountFields&& count_fields)
    {
        reach_.line();
        if (!reach_.found() && column_ >= 1) {
            if (!cell.empty())
                reach_.fields(true, 0);
            else {
                std::uint64_t n = count_fields();
                reach_.fields(n >= static_cast<std::uint64_t>(column_), n);
            }
        }
        // An empty cell is no name, and no number: only a cell with text can be either. Past
        // line 1 and the cells weighed, nothing is noted: no call for the lines after.
        if (!cell.empty() && (at.line_one || signs_.weighs_more()))
            note_cell(cell, at);
    }

    // The survey of the lines after these.
    void merge(const column_survey& later);
    void add_warnings(std::string_view input_path, warning_list& warnings) const;

    bool looks_like_header() const { return signs_.looks_like_header(); }
    std::uint64_t first_line() const { return signs_.line(); }
    bool column_nowhere() const { return column_ >= 1 && reach_.nowhere(); }
    std::uint64_t widest() const { return reach_.widest(); }

private:
    // A cell with text, on line 1 or while cells are weighed.
    void note_cell(std::string_view cell, const line_place& at);

    std::int32_t column_;
    column_reach reach_;
    header_signs signs_;
};
