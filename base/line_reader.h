#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "byte_scan.h"
#include "byte_stream.h"
#include "error_record.h"

// Reads a table's lines by the text-mode rules: every CR is dropped, the first Ctrl-Z
// ends the input, LF ends a line, and a line's text ends at its first NUL. Lines of any
// length; the input is read in large blocks.
class line_reader {
public:
    static constexpr std::size_t default_block_size = std::size_t{1} << 20;

    // path names the input in diagnostics. A line that needs a buffer larger than
    // buffer_limit throws std::bad_alloc, as running out of memory does (tests set it).
    line_reader(byte_source source, std::string_view path,
                std::size_t block_size = default_block_size,
                std::size_t buffer_limit = SIZE_MAX);

    // The next line, without its LF; valid until the next call. At the end of the input
    // it is empty, and stays so. -1 (and err filled) on a read error.
    int next_line(std::string_view& line, error_record& err)
    {
        // Inline for the usual case, a whole line already in the buffer.
        char* first = data_ + begin_;
        char* last = data_ + end_;
        const char* lf = find_byte(first + scanned_, last, '\n');
        if (lf == last)
            return next_line_after_refill(line, err);
        line = std::string_view(first, lf - first);
        begin_ += line.size() + 1;
        scanned_ = 0;
        past_end_ = false;
        finish_line(line);
        return 0;
    }

    // Reads the lines of bytes in place, where the reader may rewrite them (drop CRs):
    // the whole input, with no copy (a worker's chunk). bytes must outlive the reading.
    void read_in_place(char* bytes, std::size_t size);

    std::string_view path() const { return path_; }
    // True when the last line handed out was cut at a NUL byte.
    bool line_was_cut() const { return line_was_cut_; }
    // True when no byte is left to read: the empty line last handed out was the end.
    bool exhausted() const { return at_end_ && begin_ >= end_; }
    // True when the last call found no line at all, the input having ended: its empty
    // line is no line of the input.
    bool at_input_end() const { return past_end_; }

private:
    void finish_line(std::string_view& line)
    {
        // CR LF pairs are left in the buffer; see refill().
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (may_hold_nul_)
            line_was_cut_ = cut_at_nul(line);
    }
    static bool cut_at_nul(std::string_view& line);
    int next_line_after_refill(std::string_view& line, error_record& err);
    int refill(error_record& err);
    // Applies the text-mode rules to a block just read at data_ + end_: gives its new size.
    std::size_t filter_block(char* block, std::size_t size);
    void grow();

    byte_source source_;
    std::string_view path_;
    std::size_t block_size_;
    std::size_t buffer_limit_;
    std::unique_ptr<char[]> buffer_;  // the reader's own
    char* data_;                      // its own buffer, or bytes read in place
    std::size_t capacity_;
    std::size_t begin_ = 0;    // first byte not yet handed out
    std::size_t scanned_ = 0;  // bytes from begin_ known to hold no LF
    std::size_t end_ = 0;      // end of the filtered bytes
    bool at_end_ = false;      // nothing more will be read
    bool may_hold_nul_ = false;
    bool line_was_cut_ = false;
    bool past_end_ = false;
};
