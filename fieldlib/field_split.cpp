#include "field_split.h"

#include <cstring>

#include "fieldlib.h"

char separator_of(int kind)
{
    return kind == fl_separator_comma ? ',' : '\t';
}

std::size_t field_count(std::string_view text, char separator)
{
    if (text.empty())
        return 0;
    std::size_t count = 1;
    const char* p = text.data();
    const char* end = p + text.size();
    while ((p = static_cast<const char*>(std::memchr(p, separator, end - p)))) {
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
        p = static_cast<const char*>(std::memchr(p, separator, end - p));
        if (!p)
            return {};
        ++p;
    }
    const char* stop = static_cast<const char*>(std::memchr(p, separator, end - p));
    return std::string_view(p, (stop ? stop : end) - p);
}
