#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exact_decimal.h"

// Integer value of a text: leading white space, an optional sign, then decimal digits
// up to the first other byte, in 32-bit arithmetic that wraps; no digits give 0.
std::int32_t integer_value(std::string_view text);

// Real value of a text: leading white space, an optional sign, decimal digits with an
// optional point and exponent (an incomplete exponent is ignored), or inf, infinity and
// nan in any case; text after the number is ignored; 0 when no number starts the text.
// Correctly rounded and independent of the locale.
double real_value(std::string_view text);
// As above, and used says how many bytes the number took, white space and sign included:
// 0 when no number starts the text.
double real_value(std::string_view text, std::size_t& used);

// The whole text, but for white space around it, is a number by the rule above.
bool is_wholly_real(std::string_view text);
// The whole text, but for white space around it, is a whole number from 1 to 2^31 - 1.
bool is_column_number(std::string_view text);
// The whole text, but for white space around it and a "+", is a whole number past
// 2^31 - 1: a column number that wraps.
bool is_too_large_column(std::string_view text);

// An integer starts the text (after white space and a sign): integer_value reads digits.
bool begins_with_integer(std::string_view text);

// Enough room for any double in "%f" form: 309 integer digits, sign, point and six.
constexpr std::size_t fixed_text_capacity = 328;

// value as printf "%f" prints it, with "inf", "-inf" and "nan" for values that are not
// finite. Writes into out (fixed_text_capacity bytes) and gives the length.
std::size_t format_fixed(double value, char* out);

// value as printf "%.*f" prints it with decimals (0 to 9) after the point, rounded from its
// exact binary value half to even; not finite as format_fixed writes it.
std::size_t format_decimals(double value, int decimals, char* out);

// An exact decimal (what read_exact_decimal reads) as real_value reads its text: its count of
// millionths (below 2^53, an exact double) divided by 10^6, one correctly rounded division.
// Inline, so that the division overlaps the reading of the next cells.
inline double decimal_double(exact_decimal d)
{
    double all = static_cast<double>(d.whole < 0 ? -d.whole : d.whole) * 1e6 +
                 static_cast<double>(d.millionths < 0 ? -d.millionths : d.millionths);
    double magnitude = all / 1e6;
    return d.negative ? -magnitude : magnitude;
}
// value as an exact decimal, where it is the double the decimal's text reads as. False for
// any other value, which the doubles' path takes.
bool exact_decimal_of(double value, exact_decimal& d);
// d (or a sum of two) as format_fixed prints the double it stands for.
std::size_t format_exact_decimal(exact_decimal d, char* out);

// What real_value reads back of format_fixed's text of value, without the text: the value
// a later step of a job reads in a cell an earlier one wrote.
double printed_value(double value);
