#include "table_head.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "line_reader.h"
#include "messages.h"
#include "pass_messages.h"
#include "platform.h"
#include "text_values.h"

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

bool is_gap(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == ';';
}

// Calls visit(field) for each field of a line: split at each TAB (tabs), or the runs of
// text between gaps that the eye sees.
template <class Visit>
void each_field(std::string_view line, bool tabs, Visit&& visit)
{
    if (tabs) {
        if (line.empty())
            return;
        for (std::size_t end; (end = line.find('\t')) != std::string_view::npos; line.remove_prefix(end + 1))
            visit(line.substr(0, end));
        visit(line);
        return;
    }
    for (std::size_t i = 0; i < line.size();) {
        if (is_gap(line[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !is_gap(line[end]))
            ++end;
        visit(line.substr(i, end - i));
        i = end;
    }
}

// Whether a comment's text can name columns: not a note one level deeper (KiCad's
// "## End" under "# Ref ..."), and not a ruler of dashes or stars alone.
bool names_columns(std::string_view text, std::string_view prefix)
{
    std::string_view rest = text.substr(prefix.size());
    if (!prefix.empty() && rest.substr(0, prefix.size()) == prefix)
        return false;
    for (char c : rest)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
            static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

}  // namespace

std::size_t shown_fields(std::string_view line)
{
    std::size_t count = 0;
    each_field(line, false, [&](std::string_view) { ++count; });
    return count;
}

// A comment header's names as the table's fields end: for a TAB table, a header written
// with spaces alone has each run of them made one TAB.
std::string table_head::header_names(std::string_view text) const
{
    if (!frame_.tab_fields || text.find('\t') != std::string_view::npos)
        return std::string(text);
    // Only spaces part names: a comma or a semicolon stays a name's.
    std::string spaced;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != ' ') {
            spaced += text[i++];
            continue;
        }
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (!spaced.empty() && i < text.size())
            spaced += '\t';
    }
    return spaced;
}

// Whether names head a table whose first data line is row: as many fields, or more above a
// row that holds a number (a part whose first columns are empty, as in a KiCad .pos).
bool table_head::heads(std::string_view names, std::string_view row) const
{
    std::size_t named = 0, fields = 0;
    if (frame_.tab_fields)
        each_field(names, true, [&](std::string_view) { ++named; });
    else
        named = shown_fields(names);
    bool number = false;
    each_field(row, frame_.tab_fields, [&](std::string_view field) {
        ++fields;
        number = number || is_wholly_real(field);
    });
    return named == fields || (named > fields && number);
}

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
            return fail(err, path, say(pass_msg::read_error_because, {{"reason", system_reason(errno)}}));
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
                                say(pass_msg::skip_to_not_found, {{"text", frame_.skip_to}}));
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
    // Leading comment lines. With a header, the one that names the columns is the header:
    // the last before the first data line that is no ruler (#-----) and no note (## End),
    // read without its prefix and the blanks after it. The comments after it are held
    // (a few notes, a ruler) until it is decided, so that passed ones keep their order.
    std::string header;
    std::vector<std::string> after;
    std::size_t after_bytes = 0;
    bool comment_header = false;
    auto give_up_header = [&]() {
        if (comment_header)
            leave(header, out, passed);
        for (const std::string& held : after)
            leave(held, out, passed);
        after.clear();
        after_bytes = 0;
        comment_header = false;
    };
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
            if (names_columns(text_of(line), frame_.comment_prefix)) {
                give_up_header();
                header = line;
                comment_header = true;
            } else if (comment_header && after_bytes + line.size() <= head_block) {
                after_bytes += line.size();
                after.push_back(line);
            } else {
                give_up_header();  // too far from the data to be its header
                leave(line, out, passed);
            }
        }
    }
    std::size_t from = frame_.comment_prefix.size();
    while (comment_header && from < header.size() && (header[from] == ' ' || header[from] == '\t'))
        ++from;
    std::string names;
    if (comment_header)
        names = header_names(text_of(std::string_view(header).substr(from)));
    // A comment above a line of another shape is a comment, and that line the header.
    if (comment_header && frame_.weighs_comment_header) {
        if (fill_line(path, err) != 0)
            return -1;
        std::size_t lf = held_.find('\n', at_);
        std::string_view next(held_.data() + at_,
                              (lf == std::string::npos ? held_.size() : lf + 1) - at_);
        std::string row = text_of(next.substr(0, ctrl_z_in(next)));
        if (!row.empty() && !heads(names, row))
            give_up_header();
    }
    for (const std::string& held : after)
        leave(held, out, passed);
    if (comment_header) {
        // Read again as the table's first line, its names as the table's fields end.
        std::string_view rest = std::string_view(header).substr(from);
        if (names != text_of(rest))
            held_.insert(at_, names + (rest.back() == '\n' ? "\n" : ""));
        else
            held_.insert(at_, header, from);
    }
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
