#include "table_head.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "line_reader.h"
#include "messages.h"
#include "platform.h"

namespace {

constexpr std::size_t head_block = std::size_t{64} << 10;

// A line's text as the reader gives it.
std::string text_of(std::string_view line)
{
    return line_text(line);
}

// Where a Ctrl-Z in the line ends the input, or npos.
std::size_t ctrl_z_in(std::string_view line)
{
    return line.find('\x1a');
}

}  // namespace

int table_head::fill_line(std::string_view path, error_record& err)
{
    while (held_.find('\n', at_) == std::string::npos && !source_ended_) {
        // What was handed on is dropped before reading more, so only a line is held.
        held_.erase(0, at_);
        at_ = 0;
        std::size_t size = held_.size();
        held_.resize(size + head_block);
        std::ptrdiff_t got = source_.read(source_.context, held_.data() + size, head_block);
        if (got < 0) {
            held_.resize(size);
            return fail(err, path, say(msg::read_error_because, {{"reason", system_reason(errno)}}));
        }
        held_.resize(size + static_cast<std::size_t>(got));
        if (got == 0)
            source_ended_ = true;
    }
    return 0;
}

int table_head::next_line(std::string& line, std::string_view path, error_record& err)
{
    if (fill_line(path, err) != 0)
        return -1;
    std::size_t lf = held_.find('\n', at_);
    std::size_t end = lf == std::string::npos ? held_.size() : lf + 1;
    line.assign(held_, at_, end - at_);
    at_ = end;
    return line.empty() ? 0 : 1;
}

void table_head::leave(std::string_view line, text_writer& out, bool passed)
{
    ++lines_before_;
    if (passed && frame_.comments == comment_use::passed)
        out.write_line(text_of(line));
}

int table_head::read(text_writer& out, bool passed, const header_hook& hook,
                     std::string_view path, error_record& err)
{
    std::string line;
    // Gives the line back, whole or from `from` on, to be read as the table's.
    auto give_back = [&](std::size_t from) { at_ -= line.size() - from; };
    // A Ctrl-Z ends the input: the reader is given it, and says what follows it.
    auto ends_input = [&]() {
        std::size_t z = ctrl_z_in(line);
        if (z == std::string::npos)
            return false;
        give_back(z);
        return true;
    };
    if (frame_.skip_lines != 0 || frame_.skips_to) {
        for (;;) {
            int got = next_line(line, path, err);
            if (got < 0)
                return -1;
            if (got == 0) {
                if (frame_.skips_to)
                    return fail(err, path,
                                say(msg::skip_to_not_found, {{"text", frame_.skip_to}}));
                skipped_past_end_ = lines_before_ < frame_.skip_lines;
                break;
            }
            if (ends_input())
                break;
            bool first = frame_.skips_to
                             ? text_of(line).substr(0, frame_.skip_to.size()) == frame_.skip_to
                             : lines_before_ == frame_.skip_lines;
            if (first) {
                give_back(0);
                break;
            }
            ++lines_before_;
        }
    }
    // Leading comment lines. With a header, the last one right before the first data line
    // is the header, read without its prefix and the spaces after it.
    std::string header;
    bool comment_header = false;
    if (frame_.comments != comment_use::data) {
        for (;;) {
            int got = next_line(line, path, err);
            if (got < 0)
                return -1;
            if (got == 0)
                break;
            if (ctrl_z_in(line) != std::string::npos || !frame_.is_comment(text_of(line))) {
                give_back(0);
                break;
            }
            if (!frame_.header) {
                leave(line, out, passed);
                continue;
            }
            if (comment_header)
                leave(header, out, passed);
            header = line;
            comment_header = true;
        }
    }
    std::size_t from = frame_.comment_prefix.size();
    while (comment_header && from < header.size() && header[from] == ' ')
        ++from;
    // A comment above a line of another shape is a comment, and that line the header.
    if (comment_header && frame_.count_shown_fields) {
        if (fill_line(path, err) != 0)
            return -1;
        std::size_t lf = held_.find('\n', at_);
        std::string_view next(held_.data() + at_,
                              (lf == std::string::npos ? held_.size() : lf + 1) - at_);
        if (!text_of(next).empty() &&
            frame_.count_shown_fields(text_of(std::string_view(header).substr(from))) !=
                frame_.count_shown_fields(text_of(next))) {
            leave(header, out, passed);
            comment_header = false;
        }
    }
    if (comment_header)
        held_.insert(at_, header, from);  // read again as the table's first line
    if (!hook.read || !frame_.header)
        return 0;
    // The header line's text, as the reader will read it; only looked at.
    if (fill_line(path, err) != 0)
        return -1;
    std::size_t lf = held_.find('\n', at_);
    std::string_view first(held_.data() + at_,
                           (lf == std::string::npos ? held_.size() : lf + 1) - at_);
    first = first.substr(0, ctrl_z_in(first));
    std::string text = text_of(first);
    std::string_view header_text = text;
    return hook.read(hook.context, first.empty() || text.empty() ? nullptr : &header_text,
                     comment_header ? from : 0, err);
}

std::ptrdiff_t table_head::read_rest(void* context, char* buffer, std::size_t capacity)
{
    auto* head = static_cast<table_head*>(context);
    if (head->at_ < head->held_.size()) {
        std::size_t n = std::min(capacity, head->held_.size() - head->at_);
        std::memcpy(buffer, head->held_.data() + head->at_, n);
        head->at_ += n;
        if (head->at_ == head->held_.size())
            std::string().swap(head->held_), head->at_ = 0;
        return static_cast<std::ptrdiff_t>(n);
    }
    if (head->source_ended_)
        return 0;
    return head->source_.read(head->source_.context, buffer, capacity);
}
