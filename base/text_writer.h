#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "byte_stream.h"
#include "error_record.h"

// Writes text lines by the text-mode rule that every line ends with CR LF, gathering
// them into large blocks. A failed write is kept and reported by finish().
class text_writer {
public:
    static constexpr std::size_t default_buffer_size = std::size_t{1} << 20;

    // path names the output in diagnostics.
    text_writer(byte_sink sink, std::string_view path,
                std::size_t buffer_size = default_buffer_size);

    void write(std::string_view text);
    void write(char byte)
    {
        if (used_ == capacity_)
            drain();
        buffer_[used_++] = byte;
    }
    void end_line() { write(std::string_view("\r\n", 2)); }

    // Room for size bytes in place; commit() then says how many were written there.
    char* reserve(std::size_t size);
    void commit(std::size_t size) { used_ += size; }

    bool failed() const { return failed_; }

    // Writes what is gathered; -1 (and err filled) when any write failed.
    int finish(error_record& err);

private:
    void drain();

    byte_sink sink_;
    std::string path_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    bool failed_ = false;
    int failed_errno_ = 0;
};

// One line of the program's own text (banner, message) on standard output, CR LF ended.
// -1 and err filled when it cannot be written.
int write_console_line(std::string_view text, error_record& err);
