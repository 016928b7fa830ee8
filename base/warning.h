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

// What a table pass saw besides the lines it handed on. Line numbers count from 1.
struct table_notes {
    std::uint64_t early_end_line = 0;  // an empty line that ends the table before more lines
    bool early_end_unsure = false;     // ... or before input that was not looked at
    std::uint64_t ctrl_z_line = 0;     // the line of a Ctrl-Z that ended the input before data
    std::uint64_t nul_cut_lines = 0;   // lines whose text was cut at a NUL byte
    std::uint64_t first_nul_cut_line = 0;
};

// The warnings the notes call for, about the input at input_path.
void add_table_warnings(const table_notes& notes, std::string_view input_path,
                        warning_list& warnings);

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

// How a warning of a kind seen count times reads: "ONE: FIRST" for one, and
// "COUNT MANY; first: FIRST" for more, so millions of cases make one short line.
std::string counted(std::uint64_t count, std::string_view one, std::string_view many,
                    std::string_view first);

// "line 1 looks like a header; ...": a first line of names above lines of numbers.
extern const char looks_like_header_warning[];
// That no line of the table has the columns named ("6, 7 or 8"), the widest having
// widest fields: most often a table that is not TAB-separated.
std::string no_line_has(std::string_view columns, std::uint64_t widest);
