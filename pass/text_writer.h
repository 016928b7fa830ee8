#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "byte_buffer.h"
#include "byte_copy.h"
#include "byte_stream.h"
#include "error_record.h"

// Every line written ends so, on every build.
constexpr std::string_view line_end("\r\n", 2);
// The line end put at `at`, in room already reserved; gives its length.
inline std::size_t put_line_end(char* at)
{
    at[0] = '\r';
    at[1] = '\n';
    return line_end.size();
}

// Writes text lines by the text-mode rule that every line ends with CR LF, gathering
// them into large blocks. A failed write is kept and reported by finish().
class text_writer {
public:
    static constexpr std::size_t default_buffer_size = std::size_t{1} << 20;

    // path names the output in diagnostics.
    text_writer(byte_sink sink, std::string_view path,
                std::size_t buffer_size = default_buffer_size);
    // Lines gathered into store itself, which grows to hold them (std::bad_alloc where it
    // cannot), not copied to a sink: a chunk's output, written later as one block. Its
    // size says what is written once finish() is called.
    explicit text_writer(byte_buffer& store);

    void write(std::string_view text)
    {
        if (text.size() <= short_text && capacity_ - used_ >= short_text) {
            copy_short_text(buffer_ + used_, text.data(), text.size());
            used_ += text.size();
            return;
        }
        write_long(text);
    }
    void write(char byte)
    {
        if (used_ == capacity_)
            make_room(1);
        buffer_[used_++] = byte;
    }
    void end_line() { write(line_end); }
    void write_line(std::string_view text)
    {
        write(text);
        end_line();
    }
    // A large block written as it stands, after what is gathered, without a copy.
    void write_through(std::string_view block);

    // Room for size bytes in place; commit() then says how many were written there.
    char* reserve(std::size_t size)
    {
        if (size > capacity_ - used_)
            make_room(size);
        return buffer_ + used_;
    }
    void commit(std::size_t size) { used_ += size; }

    bool failed() const { return failed_; }

    // Writes what is gathered; -1 (and err filled) when any write failed.
    int finish(error_record& err);

private:
    static constexpr std::size_t short_text = short_text_size;

    void write_long(std::string_view text);
    void drain();
    // At least n bytes free in the buffer, after what is gathered is written (or, into a
    // store, the store grown).
    void make_room(std::size_t n);

    byte_sink sink_;
    std::string path_;
    std::unique_ptr<char[]> own_;  // the buffer, when it is not a store's
    byte_buffer* store_ = nullptr;
    char* buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    bool failed_ = false;
    int failed_errno_ = 0;
};

// One line of the program's own text (banner, message) on standard output, CR LF ended.
// -1 and err filled when it cannot be written.
int write_console_line(std::string_view text, error_record& err);
// The same, ended as the platform ends a text line (LF; CR LF on Windows): for --help and
// --version, which are text for a reader, not a table.
int write_text_line(std::string_view text, error_record& err);
