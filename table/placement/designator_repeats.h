#pragma once

// A designator written on two rows: each row's designator kept as a 64-bit hash and its
// line, sorted on the chunk's own thread once the chunk is read, and the sorted runs merged
// once the table is read. What it holds is 16 bytes a row; if that cannot be had, the
// check stops, said in its warning, and the job goes on.

#include <cstdint>
#include <string_view>
#include <vector>

#include "warning.h"

class designator_repeats {
public:
    designator_repeats() = default;
    // column: the designators' column; 0 checks nothing.
    explicit designator_repeats(std::int32_t column) : column_(column) {}

    std::int32_t column() const { return column_; }
    bool active() const { return column_ >= 1; }
    // A row's designator (an empty one is no designator) and its line.
    void see(std::string_view designator, std::uint64_t line);
    // All of the chunk is read: its designators sorted, on its own thread.
    void chunk_ended();
    void merge(designator_repeats&& later, std::uint64_t line_offset);
    // Once every row is seen, at path: the rows whose designator a row before had.
    void add_warning(std::string_view path, warning_list& warnings);

private:
    struct entry {
        std::uint64_t hash;
        std::uint64_t line;
        bool operator<(const entry& other) const
        {
            return hash != other.hash ? hash < other.hash : line < other.line;
        }
    };
    struct run {
        std::vector<entry> entries;  // sorted
        std::uint64_t line_offset;
    };
    void give_up(std::uint64_t line);

    std::int32_t column_ = 0;
    std::vector<entry> open_;  // seen since the last chunk ended, unsorted
    std::vector<run> runs_;
    std::uint64_t given_up_at_ = 0;  // the line where memory ran out, or 0
};
