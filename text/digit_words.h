#pragma once

// Decimal digits eight bytes to a 64-bit word, the first byte the lowest: for the 64-bit
// build, whose words cost one instruction each (the 32-bit build reads a digit at a time).

#include <cstddef>
#include <cstdint>

#include "text_compare.h"

#if UINTPTR_MAX > 0xffffffffu

constexpr std::uint64_t every_byte(std::uint8_t b)
{
    return 0x0101010101010101ull * b;
}

// How many of word's bytes, from the first, are digits (0 to 8).
inline int leading_digits(std::uint64_t word)
{
    // Each byte's value less '0' (without borrows: by exclusive or, which keeps a digit's
    // value and leaves every other byte at 10 or more, or with its top bit set).
    std::uint64_t x = word ^ every_byte('0');
    std::uint64_t not_digit = (((x & every_byte(0x7f)) + every_byte(0x76)) | x) & every_byte(0x80);
    return not_digit == 0 ? 8 : __builtin_ctzll(not_digit) >> 3;
}

// The value of word's first count digits (1 to 8): each pair, then each four, then all
// eight, by multiplications that keep the lanes apart.
inline std::uint32_t digits_value(std::uint64_t word, int count)
{
    std::uint64_t d = (word - every_byte('0')) << (8 * (8 - count));
    d = d * 10 + (d >> 8);
    d = ((d & 0x000000ff000000ffull) * (100 + (1000000ull << 32)) +
         ((d >> 16) & 0x000000ff000000ffull) * (1 + (10000ull << 32))) >> 32;
    return static_cast<std::uint32_t>(d);
}

// The digits at p (n bytes) of a decimal without a sign: at most seven, then a point and
// at most eight more, read a word at a time. With reach_back, readable says where readable
// bytes start, at or before p, so that a short text is read by one load that ends where it
// does; without, nothing before p is read.
struct word_decimal {
    std::uint32_t whole;     // the value of the digits before the point
    std::uint32_t fraction;  // the value of those after it
    int whole_digits;
    int decimals;
    std::size_t used;  // the bytes of both and the point
    bool longer;       // eight digits before the point, or more than eight after: not read
};

template <bool reach_back>
[[gnu::always_inline]] inline word_decimal read_word_decimal(const char* readable, const char* p,
                                                             std::size_t n)
{
    auto load = [readable](const char* at, std::size_t size) {
        return reach_back ? leading_word(readable, at, size) : leading_word(at, size);
    };
    word_decimal d{0, 0, 0, 0, 0, false};
    std::uint64_t word = load(p, n);
    d.whole_digits = leading_digits(word);
    if (d.whole_digits == 8) {
        d.longer = true;
        return d;
    }
    if (d.whole_digits > 0)
        d.whole = digits_value(word, d.whole_digits);
    d.used = static_cast<std::size_t>(d.whole_digits);
    if (d.used < n && p[d.used] == '.') {
        std::uint64_t after = load(p + d.used + 1, n - d.used - 1);
        d.decimals = leading_digits(after);
        std::size_t next = d.used + 9;
        if (d.decimals == 8 && next < n && static_cast<unsigned char>(p[next] - '0') <= 9) {
            d.longer = true;
            return d;
        }
        if (d.decimals > 0)
            d.fraction = digits_value(after, d.decimals);
        d.used += 1 + static_cast<std::size_t>(d.decimals);
    }
    return d;
}

#endif
