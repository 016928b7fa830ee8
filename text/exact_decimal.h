#pragma once

// What most coordinates are, a decimal of at most six places, held as its digits. Below
// 2^31 in magnitude each step in doubles (reading, one sum, "%f") errs by less than a
// quarter of a millionth, so the "%f" text of such a number, of its sum with another or of
// their difference is the digits' own: offset and mirror print, add and negate the digits,
// and give the doubles' bytes without the division, the conversions and the rounding that
// reading and printing doubles wait on. The values here stay below 10^7, their sums below
// 2 * 10^7.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "digit_words.h"
#include "text_compare.h"

struct exact_decimal {
    std::int32_t whole;       // with the sign
    std::int32_t millionths;  // with the sign, never the other one than whole's; below 10^6
    bool negative;            // the sign, -0's too
};

namespace exact_decimal_detail {

constexpr std::uint32_t millionths_per_digit[] = {1000000, 100000, 10000, 1000, 100, 10, 1};

// magnitude with the sign, without a branch: signs in a column are as often one as the other.
inline std::int32_t signed_part(std::uint32_t magnitude, bool negative)
{
    std::int32_t flip = -static_cast<std::int32_t>(negative);
    return (static_cast<std::int32_t>(magnitude) ^ flip) - flip;
}

}  // namespace exact_decimal_detail

// The number real_value reads at the start of text where it is a sign or none, at most
// seven digits, and a point with at most six digits after it (a digit in all, and no
// exponent after them): into d, and the bytes it took into used. False for every other
// text, which real_value reads. readable: where readable bytes start, at or before the
// text (its line's start), so that a short text is read by one load ending where it does.
[[gnu::always_inline]] inline bool read_exact_decimal(const char* readable, std::string_view text,
                                                      exact_decimal& d, std::size_t& used)
{
    using namespace exact_decimal_detail;
    if (text.empty())
        return false;
    char first = text[0];
    std::size_t sign = (first == '-') | (first == '+');
    const char* p = text.data() + sign;
    std::size_t n = text.size() - sign;
    std::uint32_t whole = 0, fraction = 0;
    std::size_t at;
    int decimals = 0;
#if UINTPTR_MAX > 0xffffffffu
    std::uint64_t word = leading_word(readable, p, n);
    int whole_digits = leading_digits(word);
    if (whole_digits == 8)
        return false;
    if (whole_digits > 0)
        whole = digits_value(word, whole_digits);
    at = static_cast<std::size_t>(whole_digits);
    if (at < n && p[at] == '.') {
        std::uint64_t after = leading_word(readable, p + at + 1, n - at - 1);
        decimals = leading_digits(after);
        if (decimals > 6)
            return false;
        if (decimals > 0)
            fraction = digits_value(after, decimals) * millionths_per_digit[decimals];
        at += 1 + static_cast<std::size_t>(decimals);
    }
    if (whole_digits + decimals == 0)
        return false;  // no digit
#else
    // A digit at a time, in 32 bits, which this build has registers for.
    (void)readable;
    at = 0;
    for (unsigned digit; at < n && at < 8 && (digit = static_cast<unsigned char>(p[at]) - unsigned{'0'}) <= 9; ++at)
        whole = whole * 10 + digit;
    if (at == 8)
        return false;
    std::size_t whole_digits = at;
    if (at < n && p[at] == '.') {
        ++at;
        for (unsigned digit; at < n && decimals < 7 && (digit = static_cast<unsigned char>(p[at]) - unsigned{'0'}) <= 9; ++at, ++decimals)
            fraction = fraction * 10 + digit;
        if (decimals > 6)
            return false;
        fraction *= millionths_per_digit[decimals];
    }
    if (whole_digits + static_cast<std::size_t>(decimals) == 0)
        return false;  // no digit
#endif
    if (at < n && (p[at] | 0x20) == 'e')
        return false;  // an exponent, complete or not, is left to real_value
    bool negative = first == '-';
    d.whole = signed_part(whole, negative);
    d.millionths = signed_part(fraction, negative);
    d.negative = negative;
    used = sign + at;
    return true;
}

// a + b as doubles add them: the sum's sign and parts made one again, without a branch.
// -0 only as -0 + -0 is.
inline exact_decimal decimal_sum(exact_decimal a, exact_decimal b)
{
    constexpr std::int32_t unit = 1000000;
    std::int32_t whole = a.whole + b.whole, millionths = a.millionths + b.millionths;
    std::int32_t carry = (millionths >= unit) - (millionths <= -unit);
    whole += carry;
    millionths -= carry * unit;
    std::int32_t borrow = (whole > 0 && millionths < 0) - (whole < 0 && millionths > 0);
    whole -= borrow;
    millionths += borrow * unit;
    // Bitwise, as the signs of a column's values fall either way.
    bool zero = (whole | millionths) == 0;
    bool negative = ((whole | millionths) < 0) | (zero & a.negative & b.negative);
    return {whole, millionths, negative};
}

// -a, as doubles negate (a difference is a sum with it, as in doubles).
inline exact_decimal negated(exact_decimal a)
{
    return {-a.whole, -a.millionths, !a.negative};
}
