/*
 * Gathers text in a buffer and passes it to a sink in large pieces, or leaves it in a caller's
 * store that grows instead. The first sink failure is remembered with its errno and stops every
 * later sink call, so callers can go on writing and learn of it from finish(), which has to come
 * last. The two console functions at the end bypass the class and write one line to standard
 * output straight away.
 */
#include "text_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "messages.h"
#include "pass_messages.h"
#include "platform.h"

// A size of 0 becomes 1, so the buffer can hold at least one byte.
text_writer::text_writer(byte_sink sink, std::string_view path, std::size_t buffer_size)
    : sink_(sink),
      path_(path),
      own_(new char[buffer_size ? buffer_size : 1]),
      buffer_(own_.get()),
      capacity_(buffer_size ? buffer_size : 1)
{
}

text_writer::text_writer(byte_buffer& store)
    : sink_{nullptr, nullptr}, store_(&store), buffer_(store.data()), capacity_(store.capacity())
{
    store.size = 0;
}

void text_writer::drain()
{
    // used_ stays as it is here: the gathered bytes remain in the store, and later text goes after
    // them.
    if (store_) {
        store_->size = used_;
        return;
    }
    if (used_ > 0 && !failed_ && sink_.write(sink_.context, buffer_, used_) != 0) {
        failed_ = true;
        failed_errno_ = errno;
    }
    // Emptied after a failure too, so the buffer can be reused while the rest of the output is
    // dropped.
    used_ = 0;
}

void text_writer::make_room(std::size_t n)
{
    // Subtracting from capacity_ cannot wrap, as used_ + n could.
    if (n <= capacity_ - used_)
        return;
    if (store_) {
        store_->size = used_;
        store_->reserve(used_ + n);
        // Growing may move the store's memory, so a pointer from an earlier reserve() is stale
        // after this.
        buffer_ = store_->data();
        capacity_ = store_->capacity();
        return;
    }
    drain();
    if (n > capacity_) {
        own_.reset(new char[n]);
        buffer_ = own_.get();
        capacity_ = n;
    }
}

void text_writer::write_long(std::string_view text)
{
    // With capacity 8 and 3 bytes gathered, a text of 10 goes directly to the sink after those 3;
    // a text of 6 is copied once they are drained.
    if (!store_ && text.size() > capacity_ - used_ && text.size() >= capacity_) {
        // Longer than the buffer: written as it stands, after what is gathered.
        drain();
        if (!failed_ && sink_.write(sink_.context, text.data(), text.size()) != 0) {
            failed_ = true;
            failed_errno_ = errno;
        }
        return;
    }
    make_room(text.size());
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
}

void text_writer::write_through(std::string_view block)
{
    if (store_) {
        write_long(block);
        return;
    }
    drain();
    if (!block.empty() && !failed_ && sink_.write(sink_.context, block.data(), block.size()) != 0) {
        failed_ = true;
        failed_errno_ = errno;
    }
}

int text_writer::finish(error_record& err)
{
    drain();
    if (failed_)
        return fail(err, path_, say(pass_msg::write_error_because, {{"reason", system_reason(failed_errno_)}}));
    return 0;
}

namespace {

int write_ended_line(std::string_view text, std::string_view end, error_record& err)
{
    if (standard_output_closed())
        return fail(err, say(pass_msg::standard_output), say(pass_msg::is_closed));
    // Written as tables are, so a console shows it as a pipe carries it.
    std::string line(text);
    line += end;
    bool written = write_all(stdout, line.data(), line.size()) == 0;
    if (!written)
        return fail(err, say(pass_msg::standard_output),
                    say(pass_msg::write_error_because, {{"reason", system_reason(errno)}}));
    return 0;
}

}  // namespace

int write_console_line(std::string_view text, error_record& err)
{
    return write_ended_line(text, line_end, err);
}

int write_text_line(std::string_view text, error_record& err)
{
#ifdef _WIN32
    return write_ended_line(text, "\r\n", err);
#else
    return write_ended_line(text, "\n", err);
#endif
}
