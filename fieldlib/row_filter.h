#pragma once

// --where COLUMN=VALUE: the rows a job changes, draws or counts, chosen as "2001" chooses
// them: the field read on its own, equal to the value ignoring ASCII case (Shift-JIS-safe).

#include <cstdint>
#include <string>
#include <string_view>

#include "text_compare.h"

class row_filter {
public:
    row_filter() = default;
    row_filter(std::int32_t column, std::string_view value)
        : active_(true), column_(column), value_(value), reading_(reading_of(value))
    {
    }

    bool active() const { return active_; }
    // The column, by number; one given by name is set here once the header is read.
    std::int32_t& column() { return column_; }
    std::int32_t column() const { return column_; }
    bool matches(std::string_view field) const
    {
        return field.size() == value_.size() &&
               equal_ignoring_case(field, reading_of(field), value_, reading_);
    }

private:
    bool active_ = false;
    std::int32_t column_ = 0;
    std::string value_;
    text_reading reading_ = text_reading::utf8;
};
