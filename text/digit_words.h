#pragma once

// Decimal digits eight bytes to a 64-bit word, the first byte the lowest: for the 64-bit
// build, whose words cost one instruction each (the 32-bit build reads a digit at a time).

#include <cstdint>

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

#endif
