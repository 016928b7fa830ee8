#pragma once

// How many fields the lines "1001" writes have: the lines of each count, and the first, so
// that lines of another shape than the header (or than most lines) are told of once.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "warning.h"

class line_shapes {
public:
    void header_fields(std::size_t fields) { header_fields_ = fields; }
    // A line of fields fields, the last empty when empty_last (a trailing separator: one
    // field beyond the header's count so, it is of the header's shape).
    void add(std::size_t fields, std::uint64_t line, bool empty_last = false);
    // The shapes of the lines after these, whose numbers start after line_offset lines.
    void merge(const line_shapes& later, std::uint64_t line_offset);
    void add_warning(std::string_view input_path, warning_list& warnings) const;

private:
    struct shape {
        std::size_t fields;
        bool empty_last;
        std::uint64_t lines;
        std::uint64_t first;
    };
    std::size_t header_fields_ = 0;
    std::vector<shape> shapes_;  // few: most tables have one
};

// The fields of a converted line (or part of a record): its TABs.
std::size_t tabs_in(const char* text, std::size_t size);
