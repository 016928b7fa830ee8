#pragma once

#include <cstddef>
#include <string_view>

// The splitting rules behind the field library's operations.

char separator_of(int kind);

// Fields of text between separators; the empty text has none.
std::size_t field_count(std::string_view text, char separator);

// Field n (from 1) of text; the empty text for a number outside 1 to the count.
std::string_view nth_field(std::string_view text, char separator, long long n);
