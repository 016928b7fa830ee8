// The field library on arbitrary bytes: fields joined by their separator give the text
// back, a field past the count is empty, and no buffer is written past its capacity.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fieldlib.h"
#include "fuzz_check.h"

namespace {

std::string field_of(const std::string& text, int n, int kind, bool list)
{
    std::size_t capacity = 8;
    for (;;) {
        // A canary byte after the capacity must survive every call.
        std::vector<char> out(capacity + 1, '\x5a');
        std::size_t length =
            list ? fl_list_field_len(text.data(), text.size(), n, out.data(), capacity)
                 : (kind == fl_separator_tab && n % 2
                        ? fl_line_field_len(text.data(), text.size(), n, out.data(), capacity)
                        : fl_line_field_kind_len(text.data(), text.size(), n, out.data(), capacity, kind));
        check(out[capacity] == '\x5a');
        if (length < capacity) {
            check(out[length] == '\0');
        } else {
            // Cut before a character that does not fit whole: up to 3 bytes before the end.
            bool ended = false;
            for (std::size_t back = 1; back <= 4 && back <= capacity; ++back)
                ended = ended || out[capacity - back] == '\0';
            check(ended);
        }
        if (length < capacity)
            return std::string(out.data(), length);
        capacity = length + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;  // long texts find nothing short ones do not
    FuzzedDataProvider provider(data, size);
    int kind = provider.ConsumeIntegralInRange(0, 3);
    bool list = provider.ConsumeBool();
    std::string text = provider.ConsumeRemainingBytesAsString();
    char separator = list || kind == fl_separator_comma ? ',' : '\t';

    int count = list ? fl_list_count_len(text.data(), text.size())
                     : fl_line_count_len(text.data(), text.size(), kind);
    check(text.empty() ? count == 0 : count >= 1);

    std::vector<std::size_t> ends(count > 0 ? count : 1);
    if (!list)
        check(fl_line_fields(text.data(), text.size(), kind, ends.data(), count) == count);

    std::string joined;
    for (int n = 1; n <= count; ++n) {
        std::string field = field_of(text, n, kind, list);
        check(field.find(separator) == std::string::npos);
        if (n > 1)
            joined += separator;
        joined += field;
        if (!list)
            check(ends[n - 1] == joined.size());
    }
    check(joined == text);
    for (int n : {0, -1, count + 1, count + 1000})
        check(field_of(text, n, kind, list).empty());
    return 0;
}
