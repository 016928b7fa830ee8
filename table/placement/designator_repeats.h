#pragma once

// A designator written on two rows: each row's designator kept as a 64-bit hash and its
// line. Once a chunk is read, on its own thread, its entries are put in order of their
// hashes' top bits; once the table is read, each part of the hashes from every chunk meets
// in a table of them that the cache holds. What it holds is 16 bytes
// a row; if that cannot be had, the check stops, said in its warning, and the job goes on.

#include <cstdint>
#include <string>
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
    void note(std::string_view designator, std::uint64_t line);
    // All of the chunk is read: its entries put in order of their parts, on its thread.
    void close_run();
    void merge(designator_repeats&& later, std::uint64_t line_offset);
    // Once every row is seen, at path: the rows whose designator a row before had.
    void add_warning(std::string_view path, warning_list& warnings);

private:
    struct entry {
        std::uint64_t hash;
        std::uint64_t line;
    };
    static constexpr unsigned part_bits = 8;
    static constexpr std::size_t parts = std::size_t{1} << part_bits;
    struct run {
        std::vector<entry> entries;         // in order of their parts
        std::vector<std::uint32_t> starts;  // where each part begins, and the end
        std::uint64_t line_offset;
    };
    // What the parts a thread checked hold: rows whose designator a row before had, the
    // first of them and the row it repeats.
    struct found_repeats {
        std::uint64_t repeats = 0, first = 0, repeat = 0;
        bool out_of_memory = false;
    };
    // The parts t, t + threads, ... of the runs.
    void check_parts(unsigned t, unsigned threads, found_repeats& found) const;
    void give_up();

    std::int32_t column_ = 0;
    std::vector<entry> open_;  // seen since the last chunk ended, unsorted
    std::vector<run> runs_;
    bool given_up_ = false;  // memory ran out: nothing more is checked
    std::string scratch_;            // a designator not ASCII, folded
};
