#include "field_split.h"

#include "byte_scan.h"

std::size_t field_count(std::string_view text, char separator)
{
    if (text.empty())
        return 0;
    std::size_t count = 1;
    const char* p = text.data();
    const char* end = p + text.size();
    while ((p = find_byte(p, end, separator)) != end) {
        ++count;
        ++p;
    }
    return count;
}

std::string_view nth_field(std::string_view text, char separator, long long n)
{
    if (n < 1 || text.empty())
        return {};
    const char* p = text.data();
    const char* end = p + text.size();
    for (; n > 1; --n) {
        p = find_byte(p, end, separator);
        if (p == end)
            return {};
        ++p;
    }
    return std::string_view(p, find_byte(p, end, separator) - p);
}

std::size_t scan_field_ends(std::string_view text, char separator, std::size_t* ends,
                            std::size_t capacity)
{
    std::size_t count = find_every_byte(text.data(), text.size(), separator, ends, capacity);
    if (count < capacity)
        ends[count] = text.size();
    return count + 1;
}
