#pragma once

// The field library's calls for this program's C++ code: each grows its buffer and asks
// again when a field or a line's fields do not fit, so no caller writes that loop. Not
// exported: this is the program's side of the library.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "byte_scan.h"
#include "fieldlib.h"

// The calls the program makes: the library's own, ordinals 10 and up (always on Linux; on
// Windows looked up in KELVO.DLL when the program starts), or, with a KELVO.DLL that has
// only the six fixed operations, the same done through those, in buffers sized from the
// text they split. Then fields longer than the fixed operations write are cut, and the
// row count reports nothing back (reports is false).
struct field_call_table {
    int (*line_fields)(const char* line, size_t length, int kind, size_t* ends, int capacity);
    int (*list_count)(const char* list, size_t length);
    size_t (*list_field)(const char* list, size_t length, int n, char* out, size_t capacity);
    size_t (*line_field_kind)(const char* line, size_t length, int n, char* out,
                              size_t capacity, int kind);
    int (*count_rows)(const char* input_path, int column, const char* output_path, int kind,
                      struct fl_table_frame* frame, struct fl_count_report* report);
    bool reports;
};
const field_call_table& field_calls();
// The calls through the six fixed operations alone, as a KELVO.DLL of only those gives.
field_call_table fixed_field_calls();

// Fields of a comma-separated list.
inline int list_count(std::string_view list)
{
    return field_calls().list_count(list.data(), list.size());
}

// Field n of a comma-separated list, whole however long it is; empty when missing.
inline std::string list_field(std::string_view list, int n)
{
    std::string field(256, '\0');
    auto list_field_call = field_calls().list_field;
    std::size_t size = list_field_call(list.data(), list.size(), n, field.data(), field.size());
    if (size >= field.size()) {
        field.resize(size + 1);
        list_field_call(list.data(), list.size(), n, field.data(), field.size());
    }
    field.resize(size);
    return field;
}

// The longest list entry the six fixed operations give whole (ordinal 4 writes 256 bytes
// with the NUL).
constexpr std::size_t fixed_list_entry_limit = 255;

// The first of a list's first `most` entries that the library cut, from 1, or 0 when all
// came whole: only the six fixed operations cut one. Told from where the entries the
// library gave stand in the list: a whole entry ends at a comma or the list's end.
int first_cut_entry(std::string_view list, int most);

// Field n of data lines under a separator kind, in a buffer kept from line to line.
class line_field_reader {
public:
    explicit line_field_reader(int kind) : kind_(kind), call_(field_calls().line_field_kind) {}

    // The line's field count.
    std::uint64_t count(std::string_view line) const
    {
        return static_cast<std::uint64_t>(
            field_calls().line_fields(line.data(), line.size(), kind_, nullptr, 0));
    }

    // Valid until the next call.
    std::string_view field(std::string_view line, int n)
    {
        std::size_t size = call_(line.data(), line.size(), n, buffer_.data(), buffer_.size(), kind_);
        if (size >= buffer_.size()) {
            buffer_.resize(size + 1);
            call_(line.data(), line.size(), n, buffer_.data(), buffer_.size(), kind_);
        }
        return std::string_view(buffer_.data(), size);
    }

private:
    int kind_;
    size_t (*call_)(const char*, size_t, int, char*, size_t, int);
    std::string buffer_ = std::string(256, '\0');
};

// The field spans of one TAB-separated line, found in one pass. Counts are in the
// machine's word, which the 32-bit build adds and compares in one step; a line of more
// fields than it holds could not be held in memory there either.
class line_fields {
public:
    std::ptrdiff_t split(std::string_view line)
    {
        int count = call_(line.data(), line.size(), fl_separator_tab, ends_.data(),
                          static_cast<int>(ends_.size()));
        if (static_cast<std::size_t>(count) > ends_.size()) {
            ends_.resize(count);
            call_(line.data(), line.size(), fl_separator_tab, ends_.data(), count);
        }
        line_ = line;
        count_ = count;
        return count;
    }

    // Fields 1 to through as split() finds them, and the rest of the line after the TAB
    // that ends field through as one more field, TABs and all: what a row needs that
    // rewrites cells up to there and copies the rest, without looking for the TABs after
    // them. The count is then at most through + 1. Only with the library's own splitting
    // (every TAB ends a field; field_calls().reports), which it does here itself. Through a
    // field past the room kept for ends, the whole split: the room follows the line, never
    // a column number.
    std::ptrdiff_t split_through(std::string_view line, std::ptrdiff_t through)
    {
        auto most = static_cast<std::size_t>(through);
        if (through < 1 || most >= ends_.size())
            return split(line);
        std::size_t found = find_first_bytes(line.data(), line.size(), '\t', ends_.data(), most);
        ends_[found] = line.size();
        line_ = line;
        count_ = line.empty() ? 0 : static_cast<std::ptrdiff_t>(found) + 1;  // as split()'s
        return count_;
    }

    // Field i from 1; the empty text outside 1 to the count. Inlined where it is asked: out of
    // line, its caller saves every register it holds for a call of six instructions.
    [[gnu::always_inline]] std::string_view field(std::ptrdiff_t i) const
    {
        if (i < 1 || i > count_)
            return {};
        return cells(i, i);
    }

    // Fields first to last (within 1 to the count) with the TABs between them.
    [[gnu::always_inline]] std::string_view cells(std::ptrdiff_t first, std::ptrdiff_t last) const
    {
        std::size_t begin = first == 1 ? 0 : ends_[first - 2] + 1;
        return std::string_view(line_.data() + begin, ends_[last - 1] - begin);
    }
    // The line split last.
    std::string_view line() const { return line_; }

private:
    int (*call_)(const char*, size_t, int, size_t*, int) = field_calls().line_fields;
    std::vector<std::size_t> ends_ = std::vector<std::size_t>(128);  // a 64-byte step stores whole
    std::string_view line_;
    std::ptrdiff_t count_ = 0;
};
