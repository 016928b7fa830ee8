#pragma once

// "1001 --csv" and "--tsv": RFC 4180 fields. In double quotes every byte is data and ""
// is one quote; outside them, bytes are converted as the map has them, and a field's
// spaces are data but for those beside a separator or the line's ends. A TAB in quotes,
// or a line end inside them (the record goes on to the next line), becomes a space.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "conversion_map.h"
#include "warning.h"

class csv_reading {
public:
    // A record that ended on the line just read: its fields, the line it began on, whether
    // that line is noted (not the header), and whether its last field is an empty one
    // after a separator. No fields and no line: no record ended.
    struct record_end {
        std::size_t fields = 0;
        std::uint64_t line = 0;
        bool noted = false;
        bool empty_last = false;
    };

    // The line's fields into to (room for line.size() + 2 bytes), and the line end where
    // the record ends there; gives the length. unended: the input ends with this line.
    std::size_t line(std::string_view line, const conversion_map& map, std::uint64_t number,
                     bool noted, bool unended, char* to, record_end& ended);
    // A line without quotes, converted by the map: the spaces beside its separators and
    // at its ends dropped, in place; gives the new length.
    static std::size_t trim_fields(char* text, std::size_t length);

    // The last line ended inside quotes, opened on quote_line(); the record left open.
    bool quoted() const { return quoted_; }
    std::uint64_t quote_line() const { return quote_line_; }
    record_end open_record() const { return {record_tabs_ + 1, record_line_, record_noted_}; }
    // TABs and line ends in quotes that were made spaces.
    const line_tally& spaced() const { return spaced_; }

private:
    bool quoted_ = false;
    std::uint64_t quote_line_ = 0;
    std::size_t record_tabs_ = 0;  // the record's TABs so far, on its lines
    std::uint64_t record_line_ = 0;
    bool record_noted_ = false;
    line_tally spaced_;
};
