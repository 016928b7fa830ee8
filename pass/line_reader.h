#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "byte_buffer.h"
#include "byte_scan.h"
#include "byte_stream.h"
#include "error_record.h"

// What follows the empty line that ended a table, as far as the reader may look.
enum class after_end { nothing, more_lines, unknown };

// The most a pass reads past the empty line that ends its table, to tell whether more
// lines follow: from a regular file only, and never from a pipe or a device.
constexpr std::size_t look_ahead_limit = std::size_t{64} << 10;

// True when bytes hold anything but line ends (CR, LF): data, after a Ctrl-Z.
bool holds_data(const char* bytes, std::size_t size);

// A line's text as the reader reads it (line: its bytes, its LF included when it has one):
// every CR dropped, cut at its first NUL, without its LF. For the lines read before the
// reader takes over (the head of a table), so that they read as every line does.
std::string line_text(std::string_view line);
// Reads up to limit more bytes of source to tell whether data follows a Ctrl-Z that came
// at the end of what was read; read errors tell nothing.
bool data_follows(byte_source source, std::size_t limit);

// Drops the bytes of a block that no line's text holds: from each NUL to the LF after it,
// the NUL itself kept to mark the cut. in_nul_tail says that the block starts inside such
// a tail, and is left saying whether it ends inside one. Gives the block's new size.
std::size_t drop_nul_tails(char* block, std::size_t size, bool& in_nul_tail);

// Where the first empty line of raw bytes (CRs not yet dropped, NUL tails dropped) ends:
// just past its LF, or past its NUL when it starts with one; npos when there is none.
// at_line_start says that bytes starts a line, and is left saying whether its end does.
std::size_t find_empty_line(const char* bytes, std::size_t size, bool& at_line_start);

// Reads a table's lines by the text-mode rules: every CR is dropped, the first Ctrl-Z
// ends the input, LF ends a line, and a line's text ends at its first NUL; what follows a
// NUL in its line is skipped as it is read, never stored. Lines of any length; the input
// is read in blocks of at most block_size bytes.
class line_reader {
public:
    static constexpr std::size_t default_block_size = std::size_t{64} << 10;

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
        if (lf == last || open_nul_line_)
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
    // Gives the size of the rewritten bytes, which read the same when read in place again.
    std::size_t read_in_place(char* bytes, std::size_t size);

    // After the empty line that ended a table: whether a line that is not empty follows,
    // from what is already read, and when may_read from at most limit bytes more. Read
    // errors here make it unknown, as the job itself is done.
    after_end look_past_end(bool may_read, std::size_t limit);
    // The bytes start inside the cut tail of a line (after its NUL): up to its LF they are
    // no line of their own.
    void starts_in_cut_line() { open_nul_line_ = true; }
    // True when the last line handed out ended where the input did, not at an LF.
    bool last_line_unended() const { return last_line_unended_; }
    // Once the input has ended at a Ctrl-Z: whether data (not line ends) follows it, from
    // what is already read, and when may_read from at most limit bytes more.
    bool data_after_ctrl_z(bool may_read, std::size_t limit);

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
    // Reads the next block, of at most most bytes, after what is pending.
    int refill(error_record& err, std::size_t most = SIZE_MAX);
    // Applies the text-mode rules to a block just read at data_ + end_: gives its new size.
    std::size_t filter_block(char* block, std::size_t size);
    void grow();

    byte_source source_;
    std::string_view path_;
    std::size_t block_size_;
    std::size_t buffer_limit_;
    byte_buffer buffer_;  // the reader's own
    char* data_;                      // its own buffer, or bytes read in place
    std::size_t capacity_;
    std::size_t begin_ = 0;    // first byte not yet handed out
    std::size_t scanned_ = 0;  // bytes from begin_ known to hold no LF
    std::size_t end_ = 0;      // end of the filtered bytes
    bool at_end_ = false;      // nothing more will be read
    bool in_nul_tail_ = false;  // the last block read ended inside a NUL's tail
    bool open_nul_line_ = false;  // a line was handed out at its NUL, before its LF came
    enum class ctrl_z_seen { no, data_after, end_of_block };
    ctrl_z_seen ctrl_z_ = ctrl_z_seen::no;  // a Ctrl-Z ended the input, and what followed
    bool last_line_unended_ = false;
    std::size_t last_read_ = 0;  // bytes the last read gave, before the rules dropped any
    bool may_hold_nul_ = false;
    bool line_was_cut_ = false;
    bool past_end_ = false;
};
