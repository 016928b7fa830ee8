#pragma once

// Which lines of a table are data, decided once under every command, on one thread and
// many. A command's per-line work sees data lines only; of the others it says only what
// becomes of them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text_writer.h"

// What becomes of comment lines.
enum class comment_use {
    data,    // there are none: every line is read as the table's
    passed,  // copied as they are, at their place, where a command writes rows
    skipped, // left out
};

// How the job was told the table is laid out.
struct table_frame {
    bool header = false;            // the table's first line names the columns
    std::uint64_t skip_lines = 0;   // lines before the table, whatever they hold
    std::string_view skip_to;       // or: the table begins at the first line beginning so
    bool skips_to = false;          // skip_to is given (it may be empty)
    comment_use comments = comment_use::data;
    std::string_view comment_prefix = "#";
    // A comment line before the first data line is the header only when it shows as many
    // fields as that line (or more, above a row with columns left empty). False: it always is.
    bool weighs_comment_header = false;
    // The table's fields end at TABs (every command but 1001, which reads its own way): a
    // comment header is counted so, and one written with spaces alone has them made TABs.
    bool tab_fields = false;
    // Set by the pass once the lines before the table are read: how many there were, so
    // that every line number said is the input's.
    std::uint64_t lines_before = 0;

    bool has_head() const { return skip_lines != 0 || skips_to || comments != comment_use::data; }
    bool is_comment(std::string_view line) const
    {
        return comments != comment_use::data && line.substr(0, comment_prefix.size()) == comment_prefix;
    }
};

// What a command does with the header line: writes it as it stands, leaves it out, or
// takes it itself, through `void header(std::string_view line, const line_place& at, text_writer&)`.
enum class header_use { copied, left_out, own };

// Where a data line stands.
struct line_place {
    std::uint64_t number;  // the input's line number, within the lines handed to one state
    bool line_one;         // the table's first line: perhaps a header the job was not told of
    bool unended;          // the line ends where the input does, with no line end
};

// Whether a command's output is the table's lines, so that passed comments go into it.
// A state says so by `static constexpr bool writes_rows`, true unless it says otherwise.
template <class S>
constexpr bool writes_rows()
{
    if constexpr (requires { S::writes_rows; })
        return S::writes_rows;
    else
        return true;
}

// The Windows build's optimizer, weighing a whole DLL at once, leaves a line's framing out
// of line: a call a line with its place passed on the stack. Elsewhere it is inlined as it
// stands (forcing it there makes the row count's loop longer).
#if defined(_WIN32)
#define PLACETAB_FRAMING_INLINE [[gnu::always_inline]]
#else
#define PLACETAB_FRAMING_INLINE
#endif

// The framing of one state's lines, which start the table or not. The state S says what
// becomes of a header by its `static constexpr header_use header_line`.
class table_framing {
public:
    table_framing(const table_frame& frame, bool starts_table)
        : frame_(frame), starts_table_(starts_table)
    {
    }

    template <class S>
    PLACETAB_FRAMING_INLINE void line(S& state, std::string_view line, std::uint64_t number,
                                      bool unended, text_writer& out) const
    {
        bool line_one = starts_table_ && number == 1;
        line_place at{number + frame_.lines_before, line_one, unended};
        if (line_one && frame_.header) {
            if constexpr (S::header_line == header_use::copied)
                out.write_line(line);
            else if constexpr (S::header_line == header_use::own)
                state.header(line, at, out);
            return;
        }
        if (frame_.is_comment(line)) {
            if (writes_rows<S>() && frame_.comments == comment_use::passed)
                out.write_line(line);
            return;
        }
        state.line(line, at, out);
    }

private:
    table_frame frame_;
    bool starts_table_;
};
