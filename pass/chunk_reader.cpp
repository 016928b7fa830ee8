#include "chunk_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "byte_scan.h"
#include "messages.h"
#include "pass_messages.h"
#include "platform.h"

namespace {

// The bytes a chunk read past the table's end, then the input, for the look past it:
// the input only when it may be read on, and to its end only when nothing is left.
struct tail_source {
    std::string bytes;
    std::size_t at = 0;
    byte_source rest;
    bool rest_readable;  // false: a pipe or device, whose unread bytes stay unknown
    bool rest_ended;     // the input's end (or its Ctrl-Z) is already read

    static std::ptrdiff_t read(void* context, char* buffer, std::size_t capacity)
    {
        auto* self = static_cast<tail_source*>(context);
        if (self->at < self->bytes.size()) {
            std::size_t n = std::min(capacity, self->bytes.size() - self->at);
            std::memcpy(buffer, self->bytes.data() + self->at, n);
            self->at += n;
            return static_cast<std::ptrdiff_t>(n);
        }
        if (self->rest_ended)
            return 0;
        if (!self->rest_readable)
            return -1;
        std::ptrdiff_t got = self->rest.read(self->rest.context, buffer, capacity);
        // The first Ctrl-Z ends the input here as everywhere.
        if (got > 0)
            if (const void* ctrl_z = std::memchr(buffer, '\x1a', static_cast<std::size_t>(got))) {
                self->rest_ended = true;
                got = static_cast<const char*>(ctrl_z) - buffer;
            }
        return got;
    }
};

}  // namespace

chunk_reader::chunk_reader(byte_source source, std::size_t chunk_size, std::size_t block_size,
                           bool may_look_ahead)
    : source_(source),
      chunk_size_(chunk_size ? chunk_size : 1),
      block_size_(block_size ? block_size : 1),
      may_look_ahead_(may_look_ahead)
{
}

int chunk_reader::next(byte_buffer& chunk, error_record& err, std::string_view path)
{
    chunk.size = 0;
    reserve(chunk, carry_.size() + chunk_size_);
    if (!carry_.empty())
        std::memcpy(chunk.data(), carry_.data(), carry_.size());
    chunk.size = carry_.size();
    carry_.clear();
    // Read until the chunk holds a line end past its first chunk_size bytes, or the end.
    std::size_t searched = 0;  // bytes looked at for the last LF
    std::size_t last_lf = std::string::npos;
    for (;;) {
        if (const char* lf = find_last_byte(chunk.data() + searched, chunk.data() + chunk.size, '\n'))
            last_lf = static_cast<std::size_t>(lf - chunk.data());
        searched = chunk.size;
        if (last_lf != std::string::npos && (chunk.size >= chunk_size_ || at_end_)) {
            carry_.assign(chunk.data() + last_lf + 1, chunk.size - last_lf - 1);
            chunk.size = last_lf + 1;
            return 0;
        }
        if (at_end_)
            return 0;  // the last line, without its line end (or nothing at all)
        reserve(chunk, chunk.size + block_size_);
        char* block = chunk.data() + chunk.size;
        std::ptrdiff_t got = source_.read(source_.context, block, block_size_);
        if (got < 0) {
            at_end_ = true;
            return fail(err, path, say(pass_msg::read_error_because, {{"reason", system_reason(errno)}}));
        }
        // The first Ctrl-Z ends the input: nothing after it is read, but to tell what
        // follows it.
        const char* block_end = block + got;
        const char* ctrl_z = find_byte_in_block(block, block_end, '\x1a');
        bool data_after_ctrl_z = false;
        if (ctrl_z != block_end) {
            std::size_t after = static_cast<std::size_t>(got) - (ctrl_z + 1 - block);
            data_after_ctrl_z = holds_data(ctrl_z + 1, after) ||
                                (may_look_ahead_ && data_follows(source_, look_ahead_limit));
            got = ctrl_z - block;
            at_end_ = true;
        }
        if (got == 0)
            at_end_ = true;
        // What follows a NUL in its line is never held; the table ends at its first empty
        // line, and only a look past it is read after that.
        std::size_t kept = drop_nul_tails(block, static_cast<std::size_t>(got), in_nul_tail_);
        std::size_t end = find_empty_line(block, kept, at_line_start_);
        if (end != std::string_view::npos) {
            look_past_table(block + end, kept - end);
            chunk.size += end;
            return 0;
        }
        ctrl_z_before_data_ = data_after_ctrl_z;
        chunk.size += kept;
    }
}

void chunk_reader::reserve(byte_buffer& chunk, std::size_t needed)
{
    try {
        chunk.reserve(needed);
    } catch (const std::bad_alloc&) {
        // Growing fails before the chunk changes: it can be tried again once there is room.
        if (!relieve_ || !relieve_(relief_context_))
            throw;
        chunk.reserve(needed);
    }
}

void chunk_reader::look_past_table(const char* rest, std::size_t size)
{
    tail_source tail{std::string(rest, size), 0, source_, may_look_ahead_, at_end_};
    line_reader reader({tail_source::read, &tail}, "", block_size_);
    // A table that ends inside a NUL's tail: the rest of that tail is skipped.
    if (in_nul_tail_)
        reader.starts_in_cut_line();
    after_table_ = reader.look_past_end(true, look_ahead_limit);
    table_ended_ = true;
    at_end_ = true;
}
