#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A mistake the job passed over: it changes no output and no exit status. The front end
// writes each as the line "placetab: WHERE: warning: WHAT".
struct warning {
    std::string where;  // the input path, or the parameter or list text concerned
    std::string what;
};
using warning_list = std::vector<warning>;

// Lines of a kind: how many, and the first, counted across chunks.
struct line_tally {
    std::uint64_t count = 0;
    std::uint64_t first = 0;

    void add(std::uint64_t line_number)
    {
        if (count++ == 0)
            first = line_number;
    }
    // The lines of the next chunk, whose numbers start after line_offset lines.
    void merge(const line_tally& later, std::uint64_t line_offset)
    {
        if (count == 0 && later.count != 0)
            first = later.first + line_offset;
        count += later.count;
    }
};

// Lines of a kind and the text the first one had (a key no rule matched, a side no map
// holds), counted across chunks.
struct texts_seen {
    line_tally lines;
    std::string first;

    void note(std::uint64_t line_number, std::string_view text)
    {
        if (lines.count == 0)
            first = text;
        lines.add(line_number);
    }
    void merge(const texts_seen& later, std::uint64_t line_offset)
    {
        if (lines.count == 0 && later.lines.count != 0)
            first = later.first;
        lines.merge(later.lines, line_offset);
    }
};

// How a warning of a kind seen count times reads: "ONE: FIRST" for one, and
// "COUNT MANY; first: FIRST" for more, so millions of cases make one short line.
std::string counted(std::uint64_t count, std::string_view one, std::string_view many,
                    std::string_view first);
// "line N", as a warning names where something was first seen.
std::string line_text(std::uint64_t line);
