#pragma once

// The field library's C calls for C++ callers: each grows its buffer and asks again when
// a field or a line's fields do not fit, so no caller writes that loop. Not exported.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fieldlib.h"

// Field n of a comma-separated list, whole however long it is; empty when missing.
inline std::string list_field(std::string_view list, int n)
{
    std::string field(256, '\0');
    std::size_t size = fl_list_field(list.data(), list.size(), n, field.data(), field.size());
    if (size >= field.size()) {
        field.resize(size + 1);
        fl_list_field(list.data(), list.size(), n, field.data(), field.size());
    }
    field.resize(size);
    return field;
}

// Field n of data lines under a separator kind, in a buffer kept from line to line.
class line_field_reader {
public:
    explicit line_field_reader(int kind) : kind_(kind) {}

    // Valid until the next call.
    std::string_view field(std::string_view line, int n)
    {
        std::size_t size = fl_line_field_kind(line.data(), line.size(), n, buffer_.data(),
                                              buffer_.size(), kind_);
        if (size >= buffer_.size()) {
            buffer_.resize(size + 1);
            fl_line_field_kind(line.data(), line.size(), n, buffer_.data(), buffer_.size(),
                               kind_);
        }
        return std::string_view(buffer_.data(), size);
    }

private:
    int kind_;
    std::string buffer_ = std::string(256, '\0');
};

// The field spans of one TAB-separated line, found in one pass. Counts are in the
// machine's word, which the 32-bit build adds and compares in one step; a line of more
// fields than it holds could not be held in memory there either.
class line_fields {
public:
    std::ptrdiff_t split(std::string_view line)
    {
        int count = fl_line_fields(line.data(), line.size(), fl_separator_tab, ends_.data(),
                                   static_cast<int>(ends_.size()));
        if (static_cast<std::size_t>(count) > ends_.size()) {
            ends_.resize(count);
            fl_line_fields(line.data(), line.size(), fl_separator_tab, ends_.data(), count);
        }
        line_ = line;
        count_ = count;
        return count;
    }

    // Field i from 1; the empty text outside 1 to the count.
    std::string_view field(std::ptrdiff_t i) const
    {
        if (i < 1 || i > count_)
            return {};
        return cells(i, i);
    }

    // Fields first to last (within 1 to the count) with the TABs between them.
    std::string_view cells(std::ptrdiff_t first, std::ptrdiff_t last) const
    {
        std::size_t begin = first == 1 ? 0 : ends_[first - 2] + 1;
        return line_.substr(begin, ends_[last - 1] - begin);
    }

private:
    std::vector<std::size_t> ends_ = std::vector<std::size_t>(64);
    std::string_view line_;
    std::ptrdiff_t count_ = 0;
};
