#include "line_reader.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "platform.h"

namespace {

// Drops every CR of [first, last) in place; gives the new end.
char* drop_cr(char* first, char* last)
{
    char* out = static_cast<char*>(std::memchr(first, '\r', last - first));
    if (!out)
        return last;
    char* in = out + 1;
    while (in < last) {
        char* cr = static_cast<char*>(std::memchr(in, '\r', last - in));
        char* stop = cr ? cr : last;
        std::memmove(out, in, stop - in);
        out += stop - in;
        in = stop + 1;
    }
    return out;
}

}  // namespace

line_reader::line_reader(byte_source source, std::string_view path, std::size_t block_size,
                         std::size_t buffer_limit)
    : source_(source),
      path_(path),
      block_size_(block_size ? block_size : 1),
      buffer_limit_(buffer_limit),
      buffer_(new char[block_size_]),
      data_(buffer_.get()),
      capacity_(block_size_)
{
}

void line_reader::read_in_place(char* bytes, std::size_t size)
{
    source_ = {nullptr, nullptr};
    data_ = bytes;
    capacity_ = size;
    begin_ = scanned_ = 0;
    may_hold_nul_ = line_was_cut_ = false;
    at_end_ = true;
    past_end_ = false;
    end_ = filter_block(bytes, size);
}

bool line_reader::cut_at_nul(std::string_view& line)
{
    const void* nul = std::memchr(line.data(), '\0', line.size());
    if (!nul)
        return false;
    line = line.substr(0, static_cast<const char*>(nul) - line.data());
    return true;
}

int line_reader::next_line_after_refill(std::string_view& line, error_record& err)
{
    for (;;) {
        char* first = data_ + begin_;
        std::size_t pending = end_ - begin_;
        const char* lf = find_byte(first + scanned_, first + pending, '\n');
        if (lf != first + pending) {
            line = std::string_view(first, lf - first);
            begin_ += line.size() + 1;
            past_end_ = false;
            break;
        }
        scanned_ = pending;
        if (at_end_) {
            line = std::string_view(first, pending);
            begin_ = end_;
            past_end_ = pending == 0;
            scanned_ = 0;
            finish_line(line);
            return 0;
        }
        if (refill(err) != 0)
            return -1;
    }
    scanned_ = 0;
    finish_line(line);
    return 0;
}

int line_reader::refill(error_record& err)
{
    // Keep the unfinished line, moved to the front, and read the next block after it.
    if (begin_ > 0) {
        std::memmove(data_, data_ + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // Grow only when less than half a block is free, so a buffer of one block serves
    // every table whose lines are short.
    if (capacity_ - end_ <= block_size_ / 2)
        grow();
    char* block = data_ + end_;
    std::ptrdiff_t got = source_.read(source_.context, block, capacity_ - end_);
    if (got < 0) {
        at_end_ = true;
        return fail(err, path_, "read error: " + system_reason(errno));
    }
    if (got == 0) {
        at_end_ = true;
        return 0;
    }
    end_ += filter_block(block, static_cast<std::size_t>(got));
    return 0;
}

std::size_t line_reader::filter_block(char* block, std::size_t size)
{
    // CR LF pairs stay, and each line drops its final CR; any other CR means the whole
    // block is rewritten without them.
    block_traits traits = scan_block(block, size);
    char* last = block + traits.end;
    if (traits.end < size)
        at_end_ = true;  // a Ctrl-Z: nothing after it is read
    if (traits.has_lone_cr)
        last = drop_cr(block, last);
    if (traits.has_nul)
        may_hold_nul_ = true;
    return static_cast<std::size_t>(last - block);
}

void line_reader::grow()
{
    std::size_t capacity = capacity_;
    while (capacity - end_ <= block_size_ / 2) {
        if (capacity > buffer_limit_ / 2 || capacity > SIZE_MAX / 2)
            throw std::bad_alloc();
        capacity *= 2;
    }
    std::unique_ptr<char[]> buffer(new char[capacity]);
    std::memcpy(buffer.get(), data_, end_);
    buffer_ = std::move(buffer);
    data_ = buffer_.get();
    capacity_ = capacity;
}
