// The placement parameter parser and the integer and real value rules: the real value
// agrees with strtod in the C locale wherever both read the text alike.
#include <fuzzer/FuzzedDataProvider.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fieldlib.h"
#include "fuzz_check.h"
#include "placement_params.h"
#include "text_values.h"

namespace {

// strtod also reads hexadecimal, which the real value rule does not.
bool strtod_reads_alike(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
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
        double want = std::strtod(c_text.c_str(), nullptr);
        double got = real_value(c_text);
        check(std::isnan(want) ? std::isnan(got)
                               : std::memcmp(&want, &got, sizeof want) == 0);
    }
    // Leading white space and digits only: the value wraps as 32-bit arithmetic does.
    std::int32_t value = integer_value(text);
    if (!text.empty() && text[0] >= '1' && text[0] <= '9' && text.size() < 10 &&
        text.find_first_not_of("0123456789") == std::string::npos)
        check(value == std::atoi(text.c_str()));

    placement_params params;
    warning_list warnings;
    error_record err;
    int status = parse_placement_params(c_text.c_str(), params, warnings, err);
    check(warnings.size() <= 3);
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
