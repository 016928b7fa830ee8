#pragma once

#include <cstddef>
#include <string_view>

#include "byte_copy.h"
#include "byte_scan.h"

// The splitting rules behind the field library's operations.

// Fields of text between separators; the empty text has none.
std::size_t field_count(std::string_view text, char separator);

// Field n (from 1) of text; the empty text for a number outside 1 to the count. Here, so
// that a line loop calls the search itself (the 32-bit build keeps the two calls apart).
[[gnu::always_inline]] inline std::string_view nth_field(std::string_view text, char separator,
                                                     int n)
{
    // More separators than bytes are never there; fewer are counted in the machine's word,
    // which the 32-bit build passes and counts down in one register.
    if (n < 1 || text.empty() || static_cast<unsigned>(n - 1) > text.size())
        return {};
    byte_span span = span_after_nth_byte(text.data(), text.data() + text.size(), separator,
                                         static_cast<std::size_t>(n - 1));
    if (span.begin == nullptr)
        return {};
    return std::string_view(span.begin, static_cast<std::size_t>(span.end - span.begin));
}

// The end offset of each of the first capacity fields of a non-empty text into ends, in
// one pass; gives the field count.
std::size_t scan_field_ends(std::string_view text, char separator, std::size_t* ends,
                            std::size_t capacity);

// Where a text of more than limit bytes is cut to fit in limit: before the character
// that would not fit whole (a Shift-JIS pair, a UTF-8 sequence).
std::size_t whole_characters(std::string_view text, std::size_t limit);

// field into a caller's buffer of capacity bytes, cut to fit (never inside a character)
// and ended with NUL; gives the field's whole length, so a caller can tell it was cut.
inline std::size_t copy_field(std::string_view field, char* out, std::size_t capacity)
{
    if (capacity > 0) {
        std::size_t copied = field.size() < capacity ? field.size() : whole_characters(field, capacity - 1);
        copy_text(out, field.data(), copied);  // none from an empty field, which may have no bytes
        out[copied] = '\0';
    }
    return field.size();
}
