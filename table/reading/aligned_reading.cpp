/*
 * Splits a space-aligned line into TAB-separated fields and remembers, for each field, where it
 * stood in the line and where its text went in the output. line() does the split; under_header()
 * then uses those places to move the same output under the header's names, so it must follow the
 * line() call that wrote out. starts() runs line() into a scratch buffer and thereby replaces the
 * remembered fields.
 */
#include "aligned_reading.h"

#include <cstring>

namespace {

bool is_gap(unsigned char c, const conversion_map& map)
{
    // A comma is data here even where the map makes it a TAB, so 1,234 stays one field.
    return c == ' ' || c == '\t' || (c != ',' && map.to[c] == '\t');
}

// The quote that closes the one at line[open], or npos: "" inside is a quote.
std::size_t quoted_end(std::string_view line, std::size_t open)
{
    for (std::size_t j = open + 1; j < line.size(); ++j) {
        if (line[j] != '"')
            continue;
        if (j + 1 < line.size() && line[j + 1] == '"')
            ++j;
        else
            return j;
    }
    return std::string_view::npos;
}

}  // namespace

std::size_t aligned_reading::line(std::string_view line, const conversion_map& map, char* out)
{
    fields_.clear();
    unclosed_ = false;
    std::size_t length = 0;
    bool keep_pairs = map.set_meets_shift_jis && reading_of(line) == text_reading::shift_jis;
    std::size_t i = 0;
    while (i < line.size()) {
        if (shift_jis_pair(line, i, keep_pairs) == 0 &&
            is_gap(static_cast<unsigned char>(line[i]), map)) {
            ++i;
            continue;
        }
        if (!fields_.empty())
            out[length++] = '\t';
        field at{i, i, length, length};
        if (line[i] == '"') {
            std::size_t close = quoted_end(line, i);
            // A quote never closed (a comment cell cut short in an export) opens a
            // field that is the rest of the line; the fields before it stay.
            std::size_t end = close == std::string_view::npos ? line.size() : close;
            for (std::size_t j = i + 1; j < end; ++j) {
                out[length++] = line[j] == '\t' ? ' ' : line[j];
                j += line[j] == '"' && j + 1 < end;  // a doubled quote is one
            }
            i = end == line.size() ? end : close + 1;
            if (close == std::string_view::npos)
                unclosed_ = true;
        }
        // Text right after a closing quote, up to the next gap, joins the same field: "ab"cd gives
        // abcd.
        while (i < line.size()) {
            std::size_t pair = shift_jis_pair(line, i, keep_pairs);
            if (pair == 0 && is_gap(static_cast<unsigned char>(line[i]), map))
                break;
            out[length++] = line[i++];
            if (pair != 0)
                out[length++] = line[i++];
        }
        at.last = i - 1;
        at.out_end = length;
        fields_.push_back(at);
    }
    return length;
}

std::size_t aligned_reading::under_header(char* out, std::size_t length,
                                          const std::vector<std::size_t>& starts)
{
    if (starts.empty() || fields_.empty() || fields_.size() >= starts.size())
        return 0;
    std::vector<std::size_t>& column = columns_;
    column.clear();
    for (const field& f : fields_) {
        std::size_t c = 0;
        // Takes the last name that starts at or before the field's last byte. With starts 0, 10
        // and 20, a right-aligned number on bytes 7 to 12 goes under the second name although it
        // begins left of it.
        while (c + 1 < starts.size() && starts[c + 1] <= f.last)
            ++c;
        if (!column.empty() && c <= column.back())
            return 0;  // two fields under one name: not a column left empty
        column.push_back(c);
    }
    // The fields move right as TABs are added, so they are copied from a snapshot; moved in place,
    // one could overwrite the next. out grows by starts.size() - fields_.size() bytes and needs
    // room for them.
    placed_.assign(out, length);
    std::size_t at = 0;
    for (std::size_t c = 0, f = 0; c < starts.size(); ++c) {
        if (c != 0)
            out[at++] = '\t';
        if (f < fields_.size() && column[f] == c) {
            std::size_t size = fields_[f].out_end - fields_[f].out_begin;
            std::memcpy(out + at, placed_.data() + fields_[f].out_begin, size);
            at += size;
            ++f;
        }
    }
    return at;
}

std::vector<std::size_t> aligned_reading::starts(std::string_view line, const conversion_map& map)
{
    std::string scratch(line.size() + 1, '\0');
    this->line(line, map, scratch.data());
    std::vector<std::size_t> starts;
    for (const field& f : fields_)
        starts.push_back(f.start);
    return starts;
}
