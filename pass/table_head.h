#pragma once

// The head of a table, read before any of its lines is handed on: the lines before the
// table (a preamble, leading comment lines), and the header line, which a command may
// read first (to find its columns by name) before anything is written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "byte_stream.h"
#include "error_record.h"
#include "table_frame.h"
#include "text_writer.h"

// Called with the header line's text (its line end and what follows a NUL left out), or
// with no text when the table has no header line, and with the bytes its line had before
// that text (a comment's prefix and the spaces after it), so that its names stand where
// they stood: 0, or -1 with err filled, which fails the job before anything is written.
struct header_hook {
    int (*read)(void* context, const std::string_view* header, std::size_t indent,
                error_record& err) = nullptr;
    void* context = nullptr;
};

// The fields a line shows to the eye: runs of text between spaces, TABs, commas and
// semicolons, as a comment header's names are weighed against the line under it.
std::size_t shown_fields(std::string_view line);

class table_head {
public:
    table_head(byte_source source, const table_frame& frame) : source_(source), frame_(frame) {}

    // Reads the lines before the table: skipped, or (passed comments, where passed is
    // true) written to out; then the header line, when the frame has one, given to hook.
    // 0, or -1 with err filled.
    int read(text_writer& out, bool passed, const header_hook& hook, std::string_view path,
             error_record& err);
    // The table's bytes: the header line again (a comment header without its prefix),
    // then the rest of the input as it is.
    byte_source rest() { return {read_rest, this}; }
    // The input's lines before the table's first.
    std::uint64_t lines_before() const { return lines_before_; }
    // True when --skip-lines left out more lines than the input has: all it had.
    bool skipped_past_end() const { return skipped_past_end_; }

private:
    // The next whole line into line (its bytes, LF included when there is one): false at
    // the input's end with nothing left. -1 on a read error.
    int next_line(std::string& line, std::string_view path, error_record& err);
    // Reads until what is held from at_ on holds a whole line, or the input has ended.
    int fill_line(std::string_view path, error_record& err);
    // A line before the table, left out or (passed) written to out.
    void leave(std::string_view line, text_writer& out, bool passed);
    static std::ptrdiff_t read_rest(void* context, char* buffer, std::size_t capacity);
    std::string header_names(std::string_view text) const;
    bool heads(std::string_view names, std::string_view row) const;

    byte_source source_;
    table_frame frame_;
    std::string held_;   // read, not yet handed on: served first
    std::size_t at_ = 0;
    bool source_ended_ = false;
    std::uint64_t lines_before_ = 0;
    bool skipped_past_end_ = false;
};
