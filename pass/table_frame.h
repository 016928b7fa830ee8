#pragma once

// Which lines of a table are data, decided once under every command, on one thread and
// many. A command's per-line work sees data lines only; of the others it says only what
// becomes of them.

#include <cstdint>
#include <string_view>

#include "text_writer.h"

// How the job was told the table is laid out.
struct table_frame {
    bool header = false;  // line 1 names the columns
};

// What a command does with the header line: writes it as it stands, leaves it out, or
// takes it itself, through `void header(std::string_view line, text_writer& out)`.
enum class header_use { copied, left_out, own };

// Where a data line stands.
struct line_place {
    std::uint64_t number;  // from 1, within the lines handed to one state
    bool line_one;         // the table's line 1: perhaps a header the job was not told of
};

// The framing of one state's lines, which start the table or not. The state S says what
// becomes of a header by its `static constexpr header_use header_line`.
class table_framing {
public:
    table_framing(const table_frame& frame, bool starts_table)
        : frame_(frame), starts_table_(starts_table)
    {
    }

    template <class S>
    void line(S& state, std::string_view line, std::uint64_t number, text_writer& out) const
    {
        bool line_one = starts_table_ && number == 1;
        if (line_one && frame_.header) {
            if constexpr (S::header_line == header_use::copied)
                out.write_line(line);
            else if constexpr (S::header_line == header_use::own)
                state.header(line, out);
            return;
        }
        state.line(line, line_place{number, line_one}, out);
    }

private:
    table_frame frame_;
    bool starts_table_;
};
