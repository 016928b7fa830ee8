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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
#if UINTPTR_MAX > 0xffffffffu
    word_decimal digits = read_word_decimal<true>(readable, p, n);
    if (digits.longer || digits.decimals > 6 || digits.whole_digits + digits.decimals == 0)
        return false;  // more digits than this path takes, or none
    whole = digits.whole;
    fraction = digits.fraction * millionths_per_digit[digits.decimals];
    at = digits.used;
#else
    // A digit at a time, in 32 bits, which this build has registers for.
    (void)readable;
    at = 0;
    int decimals = 0;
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

namespace exact_decimal_detail {

#if defined(__SSE2__)

// The bytes of v moved count (0 to 7) lanes up, zeros coming in: SSE2 moves a whole
// vector by a constant only, each half by a count in a register.
inline __m128i lanes_up(__m128i v, int count)
{
    __m128i bits = _mm_cvtsi32_si128(8 * count), rest = _mm_cvtsi32_si128(64 - 8 * count);
    return _mm_or_si128(_mm_sll_epi64(v, bits), _mm_srl_epi64(_mm_slli_si128(v, 8), rest));
}

// The values of the digits (0 to 9, one a byte) in lanes 8 to 15 of a and of b, lane 15
// the last digit of each: pairs, fours and eights by products of 16-bit lanes.
inline void eight_digit_values(__m128i a, __m128i b, std::uint32_t& value_a, std::uint32_t& value_b)
{
    __m128i both = _mm_unpackhi_epi64(a, b), zero = _mm_setzero_si128();
    __m128i tens = _mm_set1_epi32(0x0001000a);  // 16-bit lanes 10, 1, 10, 1, ...
    __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(both, zero), tens),
                                    _mm_madd_epi16(_mm_unpackhi_epi8(both, zero), tens));
    __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));
    fours = _mm_packs_epi32(fours, fours);
    __m128i eights = _mm_madd_epi16(fours, _mm_set1_epi32(0x00012710));
    value_a = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
    value_b = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
}

#endif

}  // namespace exact_decimal_detail

// The text, whole, as read_exact_decimal takes it and to its end: what nearly every
// coordinate cell is. Where sixteen bytes end with it at or after readable, one vector of
// them is read, every byte tested at once and the two parts' digits joined together;
// otherwise as read_exact_decimal reads it.
[[gnu::always_inline]] inline bool read_plain_decimal(const char* readable, std::string_view text,
                                                      exact_decimal& d)
{
    using namespace exact_decimal_detail;
#if defined(__SSE2__)
    const char* end = text.data() + text.size();
    if (text.size() - 1 < 15 && end - readable >= 16) {
        char first = text[0];
        std::size_t sign = (first == '-') | (first == '+');
        int body_size = static_cast<int>(text.size() - sign);  // 0 to 15 bytes after the sign
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
        __m128i values = _mm_sub_epi8(v, _mm_set1_epi8('0'));
        __m128i is_digit = _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
        auto digits = static_cast<unsigned>(_mm_movemask_epi8(is_digit));
        auto points = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))));
        unsigned body = 0xffffu << (16 - body_size) & 0xffffu;
        points &= body;
        if (((digits | points) & body) != body || (points & (points - 1)) != 0)
            return false;  // a byte that is neither digit nor point, or two points
        int point = points != 0 ? __builtin_ctz(points) : 16;  // the lane, 16 for none
        int decimals = 15 - point + (points == 0);
        int whole_digits = body_size - decimals - (points != 0);
        if (decimals > 6 || whole_digits > 7 || whole_digits + decimals == 0)
            return false;
        // Digits only, each part apart; the whole's moved up to end at lane 15.
        __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        __m128i at_point = _mm_set1_epi8(static_cast<char>(point));
        values = _mm_and_si128(values, is_digit);
        __m128i in_body = _mm_cmpgt_epi8(lanes, _mm_set1_epi8(static_cast<char>(15 - body_size)));
        values = _mm_and_si128(values, in_body);
        __m128i after = _mm_and_si128(values, _mm_cmpgt_epi8(lanes, at_point));
        __m128i before = lanes_up(_mm_and_si128(values, _mm_cmplt_epi8(lanes, at_point)), 16 - point);
        std::uint32_t fraction, whole;
        eight_digit_values(after, before, fraction, whole);
        bool negative = first == '-';
        d.whole = signed_part(whole, negative);
        d.millionths = signed_part(fraction * millionths_per_digit[decimals], negative);
        d.negative = negative;
        return true;
    }
#endif
    std::size_t used;
    return read_exact_decimal(readable, text, d, used) && used == text.size();
}

// a + b as doubles add them, -0 only as -0 + -0 is: the sum's sign and parts made one
// again without a branch, as the signs of a column's values fall either way.
inline exact_decimal decimal_sum(exact_decimal a, exact_decimal b)
{
    using namespace exact_decimal_detail;
    constexpr std::int32_t unit = 1000000;
#if UINTPTR_MAX > 0xffffffffu
    // In one 64-bit count of millionths, parted again by a product (a constant divisor).
    std::int64_t total = std::int64_t{a.whole + b.whole} * unit + (a.millionths + b.millionths);
    bool negative = (total < 0) | ((total == 0) & a.negative & b.negative);
    std::uint64_t magnitude = total < 0 ? 0 - static_cast<std::uint64_t>(total) : static_cast<std::uint64_t>(total);
    std::uint64_t whole = magnitude / unit;
    auto millionths = static_cast<std::uint32_t>(magnitude - whole * unit);
    return {signed_part(static_cast<std::uint32_t>(whole), negative), signed_part(millionths, negative), negative};
#else
    // In the parts, 32 bits each, which this build adds natively: a carry, then a borrow
    // where the parts' signs differ.
    std::int32_t whole = a.whole + b.whole, millionths = a.millionths + b.millionths;
    std::int32_t carry = (millionths >= unit) - (millionths <= -unit);
    whole += carry;
    millionths -= carry * unit;
    std::int32_t borrow = (whole > 0 && millionths < 0) - (whole < 0 && millionths > 0);
    whole -= borrow;
    millionths += borrow * unit;
    bool zero = (whole | millionths) == 0;
    bool negative = ((whole | millionths) < 0) | (zero & a.negative & b.negative);
    return {whole, millionths, negative};
#endif
}

// -a, as doubles negate (a difference is a sum with it, as in doubles).
inline exact_decimal negated(exact_decimal a)
{
    return {-a.whole, -a.millionths, !a.negative};
}
