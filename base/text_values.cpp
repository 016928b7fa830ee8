/*
 * Turns text into integers and doubles, and prints doubles with six decimals. Both readers skip
 * leading white space, take one sign, read as far as the number goes and ignore what follows; text
 * with no number gives 0 rather than an error. real_value leaves plain numbers to std::from_chars
 * and falls back on out_of_range_value when that reports a range error.
 */
#include "text_values.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool is_white_space(char c)
{
    // The range from TAB to CR takes in LF, vertical tab and form feed, so with the space these
    // are the six characters isspace knows in the C locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// word must be in lower case, as only text is folded. It matches a prefix: "Infinity" and "info"
// both start with "inf".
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

// A value too large or too small for a double: decides which from the decimal
// exponent of its leading digit, as there is nothing between the two cases.
double out_of_range_value(std::string_view number)
{
    // Bounds both counts, so that no run of digits, however long, overflows them: exponent stops
    // growing once it reaches cap, at most 9,999,999,999.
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
    // "123e400" gives leading 3 and exponent 400, so infinity; "0.001e-400" gives -2 and -400, so
    // 0.
    return leading + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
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
    // Unsigned, so that too many digits wrap modulo 2^32 instead of overflowing: "4294967298"
    // gives 2. "-5" becomes 4294967291, which the cast turns into -5.
    std::uint32_t value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<std::int32_t>(value);
}

double real_value(std::string_view text)
{
    std::size_t i = skip_white_space(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string_view rest = text.substr(i);
    double value;
    if (starts_with_word(rest, "inf")) {
        value = std::numeric_limits<double>::infinity();
    } else if (starts_with_word(rest, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
    } else if (rest.empty() || !(is_digit(rest[0]) || rest[0] == '.')) {
        return 0.0;  // no number: a sign alone is not -0, and from_chars would take "--5"
    } else {
        // general format takes no sign, no hexadecimal, and stops before an incomplete
        // exponent, which is what is wanted here.
        auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value,
                                      std::chars_format::general);
        // from_chars leaves value unset here and reports too large and too small alike.
        if (result.ec == std::errc::result_out_of_range)
            value = out_of_range_value(rest);
        else if (result.ec != std::errc())
            return 0.0;
    }
    // The sign is applied last, so "-0" gives -0.0 and "-inf" minus infinity.
    return negative ? -value : value;
}

// Returns the length and adds no terminating NUL: 1.5 gives "1.500000", 8 bytes. out must have
// room for fixed_text_capacity bytes.
std::size_t format_fixed(double value, char* out)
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
    auto result = std::to_chars(out, out + fixed_text_capacity, value,
                                std::chars_format::fixed, 6);
    return static_cast<std::size_t>(result.ptr - out);
}
