#include "text_values.h"

#include "digit_words.h"
#include "text_compare.h"

#include <array>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The exact paths here round every operation to double once: a build whose arithmetic
// keeps extended precision (x87 without -mfpmath=sse) would round twice.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must not keep extended precision");
// Digits are read eight bytes to a word, the first byte the lowest.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the digit words assume little-endian bytes");

namespace {

bool is_white_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// value, negated when negative, without a branch (signs in a column are as often one as
// the other): times 1 or -1, which is exact and keeps the value among the floating-point
// registers, where flipping its bit would move it out and wait on the division that made it.
double with_sign(double value, bool negative)
{
    static constexpr double signs[2] = {1.0, -1.0};
    return value * signs[negative];
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool starts_with_word(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(text[i]) != word[i])
            return false;
    return true;
}

std::size_t skip_white_space(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && is_white_space(text[i]))
        ++i;
    return i;
}

constexpr std::uint32_t powers_of_ten_32[] = {1,       10,       100,       1000,      10000,
                                               100000,  1000000,  10000000,  100000000, 1000000000};

// The exact powers of ten a double holds.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Digits with an optional point and no exponent, at most 19 digits in all making an
// integer of at most 2^53, at most 22 after the point: then the integer and the power of
// ten are exact doubles and one division rounds correctly.
bool long_simple_decimal(std::string_view text, double& value, std::size_t& length)
{
    const char* p = text.data();
    const char* end = p + text.size();
    // Nine digits fit 32 bits, which the 32-bit build multiplies natively; only longer
    // numbers go on in 64 bits, which wrap past 19 digits and are then refused.
    std::uint32_t head = 0;
    std::uint64_t digits = 0;
    std::size_t count = 0, fraction = 0;
    auto take = [&](char c) {
        if (++count <= 9)
            head = head * 10 + static_cast<unsigned>(c - '0');
        else
            digits = digits * 10 + static_cast<unsigned>(c - '0');
    };
    for (; p < end && is_digit(*p); ++p)
        take(*p);
    if (p < end && *p == '.') {
        const char* first = ++p;
        for (; p < end && is_digit(*p); ++p)
            take(*p);
        fraction = static_cast<std::size_t>(p - first);
    }
    if (count == 0 || count > 19 || fraction > 22)
        return false;
    if (p < end && (*p == 'e' || *p == 'E'))
        return false;  // an exponent, complete or not, is left to the full conversion
    if (count <= 9) {
        value = static_cast<double>(head);
    } else {
        // head times 10^(count - 9), plus the later digits, as one 64-bit integer.
        std::uint64_t scale = 1;
        for (std::size_t i = 9; i < count; ++i)
            scale *= 10;
        std::uint64_t whole = head * scale + digits;
        if (whole > (std::uint64_t{1} << 53))
            return false;
        value = static_cast<double>(whole);
    }
    if (fraction > 0)
        value /= exact_powers_of_ten[fraction];
    length = static_cast<std::size_t>(p - text.data());
    return true;
}

#if UINTPTR_MAX > 0xffffffffu

// What most coordinates are, at most seven digits before the point and eight after, read
// eight bytes at a time and joined by one product (below 10^15, an exact double); the
// rest goes on to long_simple_decimal, which rounds the same way, or with or_long false
// is refused (so that the quick path calls nothing).
template <bool or_long>
[[gnu::always_inline]] inline bool simple_decimal(std::string_view text, double& value,
                                                  std::size_t& length)
{
    const char* p = text.data();
    std::size_t n = text.size();
    word_decimal d = read_word_decimal<false>(p, p, n);
    if (d.longer)
        return or_long && long_simple_decimal(text, value, length);
    if (d.whole_digits + d.decimals == 0)
        return false;  // no digit
    if (d.used < n && (p[d.used] == 'e' || p[d.used] == 'E'))
        return false;  // an exponent, complete or not, is left to the full conversion
    value = static_cast<double>(std::uint64_t{d.whole} * powers_of_ten_32[d.decimals] + d.fraction);
    if (d.decimals > 0)
        value /= exact_powers_of_ten[d.decimals];
    length = d.used;
    return true;
}

#else

// The same, for the 32-bit build, whose 64-bit words cost several instructions each: at most
// nine digits before the point and nine after, each part in 32 bits, a digit at a time.
inline const char* nine_digits(const char* p, const char* end, std::uint32_t& value)
{
    const char* limit = end - p > 9 ? p + 9 : end;
    std::uint32_t v = 0;
    for (unsigned d; p < limit && (d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p)
        v = v * 10 + d;
    value = v;
    return p;
}

template <bool or_long>
[[gnu::always_inline]] inline bool simple_decimal(std::string_view text, double& value,
                                                  std::size_t& length)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    std::uint32_t whole, fraction = 0;
    const char* p = nine_digits(begin, end, whole);
    std::size_t decimals = 0;
    bool point = p < end && *p == '.';
    if (point) {
        const char* first = p + 1;
        p = nine_digits(first, end, fraction);
        decimals = static_cast<std::size_t>(p - first);
    }
    if (p < end && is_digit(*p))
        return or_long && long_simple_decimal(text, value, length);  // more than nine digits
    if (p - begin == (point ? 1 : 0))
        return false;  // no digit
    if (p < end && (*p == 'e' || *p == 'E'))
        return false;  // an exponent, complete or not, is left to the full conversion
    std::uint64_t all = std::uint64_t{whole} * powers_of_ten_32[decimals] + fraction;
    if (all > (std::uint64_t{1} << 53))
        return false;
    // In doubles, as this build converts no 64-bit integer but through memory and the x87
    // stack: both parts are below 10^9, and their product and sum integers of at most 2^53,
    // so each step is exact and gives the integer itself.
    value = static_cast<double>(static_cast<std::int32_t>(whole)) * exact_powers_of_ten[decimals] +
            static_cast<double>(static_cast<std::int32_t>(fraction));
    if (decimals > 0)
        value /= exact_powers_of_ten[decimals];
    length = static_cast<std::size_t>(p - begin);
    return true;
}

#endif

// A value too large or too small for a double: decides which from the decimal
// exponent of its leading digit, as there is nothing between the two cases.
double out_of_range_value(std::string_view number)
{
    constexpr long long cap = 1'000'000'000;
    long long leading = 0;  // power of ten of the first nonzero digit, plus one
    std::size_t i = 0;
    bool seen_nonzero = false;
    for (; i < number.size() && is_digit(number[i]); ++i) {
        if (number[i] != '0')
            seen_nonzero = true;
        if (seen_nonzero && leading < cap)
            ++leading;
    }
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && is_digit(number[i]); ++i) {
            if (seen_nonzero)
                continue;
            if (number[i] != '0')
                seen_nonzero = true;
            else if (leading > -cap)
                --leading;
        }
    }
    long long exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+'))
            ++i;
        for (; i < number.size() && is_digit(number[i]); ++i)
            if (exponent < cap)
                exponent = exponent * 10 + (number[i] - '0');
        if (negative)
            exponent = -exponent;
    }
    return leading + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Each whole below 1000 as its digits, in the word's first bytes, and their count in its
// last: printed by one load and one store, with no branch on the count, which a column's
// values change from row to row.
constexpr std::array<std::uint32_t, 1000> short_wholes = [] {
    std::array<std::uint32_t, 1000> table{};
    for (std::uint32_t w = 0; w < 1000; ++w) {
        std::uint32_t count = w >= 100 ? 3 : w >= 10 ? 2 : 1, entry = count << 24;
        for (std::uint32_t i = 0, rest = w; i < count; ++i, rest /= 10)
            entry |= ('0' + rest % 10) << (8 * (count - 1 - i));
        table[w] = entry;
    }
    return table;
}();

// m * 10^6 as a 128-bit number, for m below 2^53, in 64-bit halves.
struct wide_product {
    std::uint64_t high;
    std::uint64_t low;
};

// m (below 2^53) times scale (at most 10^6), in 128 bits.
wide_product times_scale(std::uint64_t m, std::uint64_t scale)
{
    std::uint64_t low_part = (m & 0xffffffffu) * scale;  // below 2^52
    std::uint64_t high_part = (m >> 32) * scale;         // below 2^41
    std::uint64_t low = low_part + (high_part << 32);
    std::uint64_t high = (high_part >> 32) + (low < low_part ? 1 : 0);
    return {high, low};
}

// |value| (-0 for -0), where it is: the 32-bit build's fabs passes through memory and the
// x87 stack.
inline double magnitude_of(double value)
{
#if UINTPTR_MAX > 0xffffffffu
    return std::fabs(value);
#else
    return value < 0 ? -value : value;
#endif
}

// The point and the six digits of fraction (below 10^6): three pairs, each from the table.
inline char* write_point_fraction(char* p, std::uint32_t fraction)
{
    *p = '.';
    std::uint32_t high = fraction / 10000, low = fraction - 10000 * high;
    std::uint32_t middle = low / 100;
    std::memcpy(p + 1, digit_pairs + 2 * high, 2);
    std::memcpy(p + 3, digit_pairs + 2 * middle, 2);
    std::memcpy(p + 5, digit_pairs + 2 * (low - 100 * middle), 2);
    return p + 7;
}

// write_fixed_digits of a whole of 1000 or more: out of its path, which for the short wholes
// of most coordinates then calls nothing and so saves no registers.
template <class Whole>
[[gnu::noinline]] char* write_long_fixed_digits(char* p, Whole whole, std::uint32_t fraction)
{
    if (sizeof(Whole) <= 4 || whole <= UINT32_MAX)
        p = std::to_chars(p, p + 24, static_cast<std::uint32_t>(whole)).ptr;
    else
        p = std::to_chars(p, p + 24, whole).ptr;
    return write_point_fraction(p, fraction);
}

// The digits of whole, then the point and the six digits of fraction (below 10^6). A whole
// below 1000 from short_wholes: its four bytes stored, of which the point and the fraction
// then overwrite those past the digits. A template on whole's type, so that a 32-bit one is
// compared in one register on the 32-bit build.
template <class Whole>
inline char* write_fixed_digits(char* p, Whole whole, std::uint32_t fraction)
{
    if (whole >= 1000)
        return write_long_fixed_digits(p, whole, fraction);
    std::uint32_t entry = short_wholes[static_cast<std::uint32_t>(whole)];
    std::memcpy(p, &entry, 4);
    return write_point_fraction(p + (entry >> 24), fraction);
}

// "%f" of a finite value below 2^44 in magnitude, from its exact binary value rounded
// half to even at the sixth decimal, as printf rounds; 0 for any other value. Below 2^44
// the binary point lies at least 9 bits into the 53-bit mantissa, so the integer part is
// the mantissa shifted right and the fraction's bits are all below it; the general path
// takes the rest, which tables of coordinates seldom hold.
// The units of 1/scale (scale 10^d, d from 0 to 6) of a finite value below 2^44 in
// magnitude, as "%.*f" rounds them: its sign, integer part and d decimals. False for any
// other value.
// A template on the scale, so that each use is folded with its constant (the six decimals
// of every number a job hands on are the hot path).
template <std::uint32_t scale>
inline bool fixed_units(double value, bool& negative, std::uint64_t& whole, std::uint32_t& fraction)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    negative = bits >> 63;
    int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased >= 1023 + 44)
        return false;
    int exponent = biased == 0 ? -1074 : biased - 1075;
    if (biased != 0)
        m |= std::uint64_t{1} << 52;

    // The integer part straight from the bits, and the fraction's millionths rounded
    // half to even (the parity of all the millionths is the fraction's): no 64-bit
    // division, which the 32-bit build would call a library routine for.
    if (-exponent >= 75) {
        whole = 0;
        fraction = 0;  // below half a millionth
    } else {
        int shift = -exponent;
        std::uint64_t rest = m;
        whole = 0;
        if (shift < 64) {
            whole = m >> shift;
            rest = m & ((std::uint64_t{1} << shift) - 1);
        }
        wide_product p = times_scale(rest, scale);
        std::uint64_t quotient, rest_high, rest_low;  // p >> shift, p mod 2^shift
        if (shift < 64) {
            quotient = (p.low >> shift) | (p.high << (64 - shift));
            rest_high = 0;
            rest_low = p.low & ((std::uint64_t{1} << shift) - 1);
        } else {
            quotient = shift == 64 ? p.high : p.high >> (shift - 64);
            rest_high = shift == 64 ? 0 : p.high & ((std::uint64_t{1} << (shift - 64)) - 1);
            rest_low = p.low;
        }
        // Compare the rest with half of 2^shift.
        std::uint64_t half_high = shift - 1 >= 64 ? std::uint64_t{1} << (shift - 1 - 64) : 0;
        std::uint64_t half_low = shift - 1 >= 64 ? 0 : std::uint64_t{1} << (shift - 1);
        bool above = rest_high > half_high || (rest_high == half_high && rest_low > half_low);
        bool tie = rest_high == half_high && rest_low == half_low;
        // A tie goes to the even last digit: the fraction's, or with no decimals the whole's.
        bool odd = scale == 1 ? (whole & 1) != 0 : (quotient & 1) != 0;
        fraction = static_cast<std::uint32_t>(quotient) + ((above || (tie && odd)) ? 1 : 0);
        if (fraction == scale) {
            ++whole;
            fraction = 0;
        }
    }
    return true;
}

bool fixed_millionths(double value, bool& negative, std::uint64_t& whole, std::uint32_t& fraction)
{
    return fixed_units<1000000>(value, negative, whole, fraction);
}

bool fixed_units_of(int decimals, double value, bool& negative, std::uint64_t& whole,
                    std::uint32_t& fraction)
{
    switch (decimals) {
    case 0: return fixed_units<1>(value, negative, whole, fraction);
    case 1: return fixed_units<10>(value, negative, whole, fraction);
    case 2: return fixed_units<100>(value, negative, whole, fraction);
    case 3: return fixed_units<1000>(value, negative, whole, fraction);
    case 4: return fixed_units<10000>(value, negative, whole, fraction);
    default: return fixed_units<100000>(value, negative, whole, fraction);
    }
}

// "%.*f" of value with decimals from 0 to 5 (format_fixed has 6), or 0 where the value is
// past fixed_units.
std::size_t format_decimals_exactly(double value, int decimals, char* out)
{
    bool negative;
    std::uint64_t whole;
    std::uint32_t fraction;
    if (!fixed_units_of(decimals, value, negative, whole, fraction))
        return 0;
    char* p = out;
    if (negative)
        *p++ = '-';
    p = std::to_chars(p, p + 24, whole).ptr;
    if (decimals > 0) {
        *p++ = '.';
        for (int i = decimals - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        p += decimals;
    }
    return static_cast<std::size_t>(p - out);
}

// The millionths of a value below 2^31 - 1 in magnitude, from one product in doubles: the
// fraction's product rounds to the integer the exact one does unless it is itself a half
// (every half below 10^6 is a double, and rounding keeps order), and the fraction itself is
// exact. False for a half and past that, which take the exact path. In 32-bit integers
// alone, which the 32-bit build has no library call for.
inline bool quick_millionths(double value, std::uint32_t& whole, std::uint32_t& fraction)
{
    double magnitude = magnitude_of(value);
    if (!(magnitude < 2147483647.0))
        return false;  // the whole, carried, a 32-bit int still
    auto integer = static_cast<std::int32_t>(magnitude);
    double units = (magnitude - integer) * 1e6;
    auto below = static_cast<std::int32_t>(units);
    double rest = units - below;  // exact
    if (rest == 0.5)
        return false;
    auto rounded = static_cast<std::uint32_t>(below) + (rest > 0.5 ? 1u : 0u);
    bool carry = rounded == 1000000;
    whole = static_cast<std::uint32_t>(integer) + (carry ? 1u : 0u);
    fraction = carry ? 0 : rounded;
    return true;
}

std::size_t format_fixed_exactly(double value, char* out)
{
    bool negative;
    std::uint64_t whole;
    std::uint32_t fraction;
    if (!fixed_millionths(value, negative, whole, fraction))
        return 0;
    // The sign without a branch: signs in a column are as often one as the other.
    *out = '-';
    char* p = out + (negative ? 1 : 0);
    return static_cast<std::size_t>(write_fixed_digits(p, whole, fraction) - out);
}

}  // namespace

std::int32_t integer_value(std::string_view text)
{
    std::size_t i = skip_white_space(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<std::int32_t>(value);
}

bool begins_with_integer(std::string_view text)
{
    std::size_t i = skip_white_space(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    return i < text.size() && is_digit(text[i]);
}

namespace {

// What real_value reads of rest, the text after white space and a sign (i bytes), where
// it is not a simple decimal.
[[gnu::noinline]] double other_real_value(std::string_view rest, std::size_t i, bool negative,
                                          std::size_t& used)
{
    double value;
    std::size_t length;
    if (starts_with_word(rest, "inf")) {
        value = std::numeric_limits<double>::infinity();
        length = starts_with_word(rest, "infinity") ? 8 : 3;
    } else if (starts_with_word(rest, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
        length = 3;
    } else if (rest.empty() || !(is_digit(rest[0]) || rest[0] == '.')) {
        used = 0;
        return 0.0;  // no number: a sign alone is not -0, and from_chars would take "--5"
    } else {
        // general format takes no sign, no hexadecimal, and stops before an incomplete
        // exponent, which is what is wanted here.
        auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value,
                                      std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) {
            value = out_of_range_value(rest);
        } else if (result.ec != std::errc()) {
            used = 0;
            return 0.0;
        }
        length = static_cast<std::size_t>(result.ptr - rest.data());
    }
    used = i + length;
    return with_sign(value, negative);
}

// Everything real_value reads.
[[gnu::noinline]] double any_real_value(std::string_view text, std::size_t& used)
{
    std::size_t i = text.empty() || is_white_space(text[0]) ? skip_white_space(text) : 0;
    char first = i < text.size() ? text[i] : '\0';
    bool negative = first == '-';
    i += (first == '-') | (first == '+');
    std::string_view rest = text.substr(i);
    double value;
    std::size_t length;
    if (simple_decimal<true>(rest, value, length)) {
        used = i + length;
        return with_sign(value, negative);
    }
    return other_real_value(rest, i, negative, used);
}

}  // namespace

double real_value(std::string_view text, std::size_t& used)
{
    // Most cells, a sign or none and then a short decimal, in a path that calls nothing and
    // so saves no registers; the rest read again from the start.
    if (!text.empty()) {
        char first = text[0];
        std::size_t i = (first == '-') | (first == '+');
        double value;
        std::size_t length;
        if (simple_decimal<false>(std::string_view(text.data() + i, text.size() - i), value, length)) {
            used = i + length;
            return with_sign(value, first == '-');
        }
    }
    return any_real_value(text, used);
}

bool exact_decimal_of(double value, exact_decimal& d)
{
    std::uint32_t whole, fraction;
    if (!(magnitude_of(value) < 1e7) || !quick_millionths(value, whole, fraction))
        return false;
    bool negative = std::signbit(value);
    d = {exact_decimal_detail::signed_part(whole, negative),
         exact_decimal_detail::signed_part(fraction, negative), negative};
    double back = decimal_double(d);
    return std::memcmp(&back, &value, sizeof back) == 0;
}

std::size_t format_exact_decimal(exact_decimal d, char* out)
{
    *out = '-';
    char* p = out + (d.negative ? 1 : 0);
    auto whole = static_cast<std::uint32_t>(d.whole < 0 ? -d.whole : d.whole);
    auto fraction = static_cast<std::uint32_t>(d.millionths < 0 ? -d.millionths : d.millionths);
    return static_cast<std::size_t>(write_fixed_digits(p, whole, fraction) - out);
}

double real_value(std::string_view text)
{
    std::size_t used;
    return real_value(text, used);
}

bool is_wholly_real(std::string_view text)
{
    std::size_t used;
    real_value(text, used);
    return used > 0 && skip_white_space(text.substr(used)) == text.size() - used;
}

namespace {

// The whole text, but for white space around it and a "+", is a whole number: its value
// into value, held at 2^31 once past 2^31 - 1.
bool whole_number(std::string_view text, std::uint64_t& value)
{
    std::size_t i = skip_white_space(text);
    if (i < text.size() && text[i] == '+')
        ++i;
    std::size_t first = i;
    value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i)
        if (value <= INT32_MAX)
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
    if (value > INT32_MAX)
        value = std::uint64_t{INT32_MAX} + 1;
    return i > first && skip_white_space(text.substr(i)) == text.size() - i;
}

}  // namespace

bool is_column_number(std::string_view text)
{
    std::uint64_t value;
    return whole_number(text, value) && value >= 1 && value <= INT32_MAX;
}

bool is_too_large_column(std::string_view text)
{
    std::uint64_t value;
    return whole_number(text, value) && value > INT32_MAX;
}

namespace {

// What format_fixed prints past quick_millionths: out of its path, which then calls nothing
// and so saves no registers.
[[gnu::noinline]] std::size_t format_other_fixed(double value, char* out)
{
    if (std::isnan(value)) {
        std::memcpy(out, "nan", 3);
        return 3;
    }
    if (std::isinf(value)) {
        if (value < 0) {
            std::memcpy(out, "-inf", 4);
            return 4;
        }
        std::memcpy(out, "inf", 3);
        return 3;
    }
    std::size_t length = format_fixed_exactly(value, out);
    if (length != 0)
        return length;
    auto result = std::to_chars(out, out + fixed_text_capacity, value,
                                std::chars_format::fixed, 6);
    return static_cast<std::size_t>(result.ptr - out);
}

}  // namespace

std::size_t format_fixed(double value, char* out)
{
    std::uint32_t whole, fraction;
    if (quick_millionths(value, whole, fraction)) {
        // The sign without a branch: signs in a column are as often one as the other.
        *out = '-';
        char* p = out + (std::signbit(value) ? 1 : 0);
        return static_cast<std::size_t>(write_fixed_digits(p, whole, fraction) - out);
    }
    return format_other_fixed(value, out);
}

std::size_t format_decimals(double value, int decimals, char* out)
{
    if (decimals == 6 || !std::isfinite(value))
        return format_fixed(value, out);
    if (decimals >= 0 && decimals < 6)
        if (std::size_t length = format_decimals_exactly(value, decimals, out); length != 0)
            return length;
    auto result = std::to_chars(out, out + fixed_text_capacity, value, std::chars_format::fixed,
                                decimals);
    return static_cast<std::size_t>(result.ptr - out);
}

double printed_value(double value)
{
#if UINTPTR_MAX > 0xffffffffu
    // Below 10^9 the millionths are below 2^50, where every half is a double: the rounded
    // product lies on the same side of each half as the exact one (rounding keeps order),
    // so unless it is a half itself it rounds to the integer the sixth decimal prints,
    // read back as below without taking the value's bits apart.
    double magnitude = magnitude_of(value);
    if (magnitude < 1e9) {
        double units = magnitude * 1e6;
        auto below = static_cast<std::uint64_t>(units);
        double rest = units - static_cast<double>(below);  // exact
        if (rest != 0.5) {
            double back = static_cast<double>(below + (rest > 0.5 ? 1 : 0)) / exact_powers_of_ten[6];
            return with_sign(back, std::signbit(value));
        }
    }
#else
    // The same from the millionths format_fixed prints, as this build converts no 64-bit
    // integer but through memory: the integer of all the digits (below 2^51, so the product
    // and sum are exact), divided once by 10^6.
    std::uint32_t quick_whole, quick_fraction;
    if (quick_millionths(value, quick_whole, quick_fraction)) {
        double all = static_cast<double>(static_cast<std::int32_t>(quick_whole)) * exact_powers_of_ten[6] +
                     static_cast<double>(static_cast<std::int32_t>(quick_fraction));
        return with_sign(all / exact_powers_of_ten[6], std::signbit(value));
    }
#endif
    // The digits read back as the reader reads them: the integer of all the digits, an
    // exact double up to 2^53, divided once by 10^6, which rounds as reading the text does.
    bool negative;
    std::uint64_t whole;
    std::uint32_t fraction;
    constexpr std::uint64_t most_exact = std::uint64_t{1} << 53;
    if (fixed_millionths(value, negative, whole, fraction) && whole < most_exact / 1000000) {
        double back = static_cast<double>(whole * 1000000 + fraction);
        back /= exact_powers_of_ten[6];
        return with_sign(back, negative);
    }
    char text[fixed_text_capacity];
    return real_value(std::string_view(text, format_fixed(value, text)));
}
