#pragma once

// "1001 --aligned": a space-aligned export's line read into TAB-separated fields, and a
// line of fewer fields than the header put under the header's names by where each ends.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "conversion_map.h"

class aligned_reading {
public:
    // Runs of spaces, TABs and bytes of the set end fields; none at the ends of the line. A
    // field that opens with a double quote runs to the quote that closes it, spaces and all,
    // its quotes dropped as --csv drops them; one never closed is the rest of the line. The
    // fields into out (room for line.size() bytes); gives their length.
    std::size_t line(std::string_view line, const conversion_map& map, char* out);
    // Whether the line just read had a quote not closed on it.
    bool unclosed() const { return unclosed_; }
    // Where each field of the line begins in it.
    std::vector<std::size_t> starts(std::string_view line, const conversion_map& map);
    // The line just read, written at out (length bytes) with each field under the header
    // name it ends under (the header's names begin at starts) and the empty fields between:
    // a column left empty. Its new length, or 0 when the fields cannot be told apart so.
    std::size_t under_header(char* out, std::size_t length, const std::vector<std::size_t>& starts);

private:
    // Where a field stands in the line and in what was written.
    struct field {
        std::size_t start, last;  // its first and last bytes in the line
        std::size_t out_begin, out_end;
    };
    std::vector<field> fields_;
    std::vector<std::size_t> columns_;
    std::string placed_;
    bool unclosed_ = false;
};
