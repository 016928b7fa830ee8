#include "line_reader.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "byte_scan.h"
#include "messages.h"
#include "pass_messages.h"
#include "platform.h"

namespace {

// Drops every CR of [first, last) in place; gives the new end.
char* drop_cr(char* first, char* last)
{
    char* out = find_byte_in_block(first, last, '\r');
    if (out == last)
        return last;
    char* in = out + 1;
    while (in < last) {
        char* stop = find_byte_in_block(in, last, '\r');
        std::memmove(out, in, stop - in);
        out += stop - in;
        in = stop + 1;
    }
    return out;
}

}  // namespace

std::string line_text(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    std::string text = std::string(line.substr(0, line.find('\0')));
    text.erase(drop_cr(text.data(), text.data() + text.size()) - text.data());
    return text;
}

bool holds_data(const char* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != '\r' && bytes[i] != '\n')
            return true;
    return false;
}

bool data_follows(byte_source source, std::size_t limit)
{
    char block[4096];
    while (limit > 0) {
        std::ptrdiff_t got = source.read(source.context, block, std::min(limit, sizeof block));
        if (got <= 0)
            return false;
        if (holds_data(block, static_cast<std::size_t>(got)))
            return true;
        limit -= static_cast<std::size_t>(got);
    }
    return false;
}

std::size_t drop_nul_tails(char* block, std::size_t size, bool& in_nul_tail)
{
    char* out = block;
    char* in = block;
    char* last = block + size;
    while (in < last) {
        if (in_nul_tail) {
            in = find_byte_in_block(in, last, '\n');
            if (in == last)
                break;
            in_nul_tail = false;
        }
        char* nul = find_byte_in_block(in, last, '\0');
        char* stop = nul != last ? nul + 1 : last;
        if (out != in)
            std::memmove(out, in, stop - in);
        out += stop - in;
        in = stop;
        if (nul != last)
            in_nul_tail = true;
    }
    return static_cast<std::size_t>(out - block);
}

std::size_t find_empty_line(const char* bytes, std::size_t size, bool& at_line_start)
{
    const char* last = bytes + size;
    const char* at = bytes;
    for (;;) {
        if (at_line_start) {
            // CRs are dropped: a line of CRs alone is empty.
            while (at < last && *at == '\r')
                ++at;
            if (at == last)
                return std::string_view::npos;
            if (*at == '\n' || *at == '\0')
                return static_cast<std::size_t>(at + 1 - bytes);
            at_line_start = false;
        }
        // A line that starts with anything but CR, LF or NUL is not empty: only the others
        // are looked at.
        const char* lf = find_lf_before_blank(at, last);
        if (lf == last)
            return std::string_view::npos;
        at = lf + 1;
        at_line_start = true;
    }
}

line_reader::line_reader(byte_source source, std::string_view path, std::size_t block_size,
                         std::size_t buffer_limit)
    : source_(source),
      path_(path),
      block_size_(block_size ? block_size : 1),
      buffer_limit_(buffer_limit),
      data_(nullptr),
      capacity_(block_size_)
{
    buffer_.reserve(block_size_);
    data_ = buffer_.data();
}

std::size_t line_reader::read_in_place(char* bytes, std::size_t size)
{
    source_ = {nullptr, nullptr};
    data_ = bytes;
    capacity_ = size;
    begin_ = scanned_ = 0;
    may_hold_nul_ = line_was_cut_ = in_nul_tail_ = open_nul_line_ = false;
    ctrl_z_ = ctrl_z_seen::no;
    at_end_ = true;
    past_end_ = false;
    end_ = filter_block(bytes, size);
    return end_;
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
        if (open_nul_line_) {
            // The rest of a line handed out at its NUL: only its LF is left of it.
            const char* lf = find_byte(first, first + pending, '\n');
            begin_ = lf == first + pending ? end_ : static_cast<std::size_t>(lf + 1 - data_);
            open_nul_line_ = lf == first + pending;
            if (!open_nul_line_)
                continue;
            if (at_end_) {
                line = std::string_view(data_ + end_, 0);
                past_end_ = true;
                line_was_cut_ = false;
                return 0;
            }
            if (refill(err) != 0)
                return -1;
            continue;
        }
        const char* lf = find_byte(first + scanned_, first + pending, '\n');
        if (lf != first + pending) {
            line = std::string_view(first, lf - first);
            begin_ += line.size() + 1;
            past_end_ = false;
            break;
        }
        scanned_ = pending;
        // A line that starts with a NUL is empty whatever follows in it: it ends the
        // table now, its tail unread.
        if (pending != 0 && *first == '\0') {
            line = std::string_view(first, 0);
            begin_ += 1;
            open_nul_line_ = true;
            line_was_cut_ = true;
            past_end_ = false;
            scanned_ = 0;
            return 0;
        }
        if (at_end_) {
            line = std::string_view(first, pending);
            begin_ = end_;
            past_end_ = pending == 0;
            last_line_unended_ = last_line_unended_ || pending != 0;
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

int line_reader::refill(error_record& err, std::size_t most)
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
    std::size_t room = capacity_ - end_;
    std::ptrdiff_t got = source_.read(source_.context, block, room < block_size_ ? room
                                                                 : most < block_size_ ? most
                                                                                      : block_size_);
    last_read_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    if (got < 0) {
        at_end_ = true;
        return fail(err, path_, say(pass_msg::read_error_because, {{"reason", system_reason(errno)}}));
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
    if (traits.end < size) {
        at_end_ = true;  // a Ctrl-Z: nothing after it is read, but to tell what follows
        ctrl_z_ = holds_data(block + traits.end + 1, size - traits.end - 1)
                      ? ctrl_z_seen::data_after
                      : ctrl_z_seen::end_of_block;
    }
    if (traits.has_lone_cr)
        last = drop_cr(block, last);
    if (traits.has_nul || in_nul_tail_) {
        may_hold_nul_ = may_hold_nul_ || traits.has_nul;
        last = block + drop_nul_tails(block, last - block, in_nul_tail_);
    }
    return static_cast<std::size_t>(last - block);
}

bool line_reader::data_after_ctrl_z(bool may_read, std::size_t limit)
{
    if (ctrl_z_ == ctrl_z_seen::data_after)
        return true;
    return ctrl_z_ == ctrl_z_seen::end_of_block && may_read && source_.read &&
           data_follows(source_, limit);
}

after_end line_reader::look_past_end(bool may_read, std::size_t limit)
{
    // The look covers limit bytes of text past the end, CRs not counted (the text-mode
    // rules drop them, in some blocks before this and in others not), however much the
    // buffer already holds: the same answer whatever the blocks were, one thread or many.
    // What it reads is bounded too, for a run of CRs that is no text at all.
    std::size_t unseen = limit;
    std::size_t budget = may_read ? 2 * limit : 0;
    error_record ignored;
    for (;;) {
        // The lines in the buffer. Lone CRs are dropped there already, so a CR is always
        // that of a CR LF pair, and a NUL's tail is dropped up to its LF.
        while (begin_ < end_) {
            if (unseen == 0)
                return after_end::unknown;
            char* first = data_ + begin_;
            char* last = data_ + end_;
            const char* lf = find_byte(first, last, '\n');
            const char* next = lf == last ? last : lf + 1;
            if (open_nul_line_) {
                open_nul_line_ = lf == last;
            } else {
                if (*first == '\0')
                    return after_end::more_lines;  // a line that starts with NUL holds bytes
                if (lf != first && !(lf - first == 1 && *first == '\r'))
                    return after_end::more_lines;
                // A CR that ends what is read waits for its LF in the next block: never
                // step past the end, whatever the block holds.
            }
            std::size_t text = static_cast<std::size_t>(
                (next - first) - std::count(static_cast<const char*>(first), next, '\r'));
            unseen -= std::min(unseen, text);
            begin_ = static_cast<std::size_t>(next - data_);
        }
        if (at_end_)
            return after_end::nothing;
        if (unseen == 0 || budget == 0)
            return after_end::unknown;
        if (refill(ignored, std::min(budget, unseen)) != 0)
            return after_end::unknown;
        budget -= std::min(budget, last_read_);
    }
}

void line_reader::grow()
{
    // Room for another block; the buffer grows by its own steps beyond that.
    std::size_t needed = end_ + block_size_;
    if (needed > buffer_limit_ || needed < end_)
        throw std::bad_alloc();
    // The room is the reader's own here: bytes read in place are never grown.
    buffer_.size = end_;
    buffer_.reserve(needed);
    data_ = buffer_.data();
    capacity_ = buffer_.capacity();
}
