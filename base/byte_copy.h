#pragma once

#include <cstddef>
#include <cstring>

// Copies of texts of any length in the hot paths. Most cells, fields and lines are short,
// and copied here without a call: the Windows C library's memcpy is one call a copy, and
// its tails go a few bytes an instruction.

// The longest text copy_short_text takes.
constexpr std::size_t short_text_size = 256;

// n bytes, n at most short_text_size, in fixed-size copies, the last overlapping as
// needed.
inline void copy_short_text(char* to, const char* from, std::size_t n)
{
    if (n > 32) {
        for (std::size_t i = 0; i + 32 < n; i += 32)
            std::memcpy(to + i, from + i, 32);
        std::memcpy(to + n - 32, from + n - 32, 32);
    } else if (n >= 16) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// Text of any length: short ones as above.
inline void copy_text(char* to, const char* from, std::size_t n)
{
    if (n <= short_text_size)
        copy_short_text(to, from, n);
    else
        std::memcpy(to, from, n);
}
