// The placement parameter parser and the integer and real value rules: the real value
// agrees with strtod in the C locale wherever both read the text alike.
#include <fuzzer/FuzzedDataProvider.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "fieldlib.h"
#include "fuzz_check.h"
#include "placement_params.h"
#include "text_values.h"

namespace {

// strtod also reads hexadecimal and "nan(...)", which the real value rule does not.
bool strtod_reads_alike(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i + 3 < text.size() && (text[i] | 0x20) == 'n' && (text[i + 1] | 0x20) == 'a' &&
        (text[i + 2] | 0x20) == 'n' && text[i + 3] == '(')
        return false;
    return !(i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 2048)
        return 0;
    std::string text(reinterpret_cast<const char*>(data), size);

    std::string c_text = text.substr(0, text.find('\0'));
    if (strtod_reads_alike(c_text)) {
        char* end = nullptr;
        double want = std::strtod(c_text.c_str(), &end);
        std::size_t used;
        double got = real_value(c_text, used);
        // As far as strtod reads, and no further.
        check(used == static_cast<std::size_t>(end - c_text.c_str()));
        check(std::isnan(want) ? std::isnan(got)
                               : std::memcmp(&want, &got, sizeof want) == 0);
    }
    // Leading white space and digits only: the value wraps as 32-bit arithmetic does.
    std::int32_t value = integer_value(text);
    if (!text.empty() && text[0] >= '1' && text[0] <= '9' && text.size() < 10 &&
        text.find_first_not_of("0123456789") == std::string::npos)
        check(value == std::atoi(text.c_str()));

    // The "%f" writer against the C library's, on the double the first eight bytes make
    // and on the value the text reads as.
    double values[2] = {real_value(c_text), 0};
    if (size >= sizeof(double))
        std::memcpy(&values[1], data, sizeof(double));
    for (double v : values) {
        char ours[fixed_text_capacity + 1];
        char theirs[fixed_text_capacity + 8];
        std::size_t length = format_fixed(v, ours);
        // Every NaN is written "nan", whatever its sign bit ("-nan" from the C library).
        int want = std::isnan(v) ? std::snprintf(theirs, sizeof theirs, "nan")
                                 : std::snprintf(theirs, sizeof theirs, "%f", v);
        check(want >= 0 && static_cast<std::size_t>(want) == length &&
              std::memcmp(ours, theirs, length) == 0);
    }

    // The exact decimals' reader, on the text after each of its first bytes (the bytes before
    // it readable, as a cell's line is): where it takes the text, real_value's value and
    // length, and format_fixed's text of that value.
    for (std::size_t at = 0; at < 3 && at <= text.size(); ++at) {
        std::string_view cell = std::string_view(text).substr(at);
        exact_decimal d;
        std::size_t used = 0, real_used = 0;
        if (!read_exact_decimal(text.data(), cell, d, used))
            continue;
        double want = real_value(cell, real_used);
        double got = decimal_double(d);
        check(used == real_used && std::memcmp(&want, &got, sizeof want) == 0);
        char ours[fixed_text_capacity], theirs[fixed_text_capacity];
        std::size_t length = format_exact_decimal(d, ours);
        check(length == format_fixed(want, theirs) && std::memcmp(ours, theirs, length) == 0);
    }

    placement_params params;
    warning_list warnings;
    error_record err;
    int status = parse_placement_params(c_text.c_str(), params, warnings, err);
    check(warnings.size() <= 4);  // one line a kind of mistake
    check((status == 0) == (fl_list_count_len(c_text.data(), c_text.size()) == 6));
    if (status == 0) {
        std::size_t comma = c_text.find(',');
        check(params.column_x == integer_value(c_text.substr(0, comma)));
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::setlocale(LC_ALL, "C");
    return 0;
}
