#include "field_split.h"

#include "byte_scan.h"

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
    std::size_t count = 0;
    auto add_end = [&](std::size_t at) {
        if (count < capacity)
            ends[count] = at;
        ++count;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, each separator found by its bit in the mask.
    const __m128i wanted = _mm_set1_epi8(separator);
    for (; i + 16 <= text.size(); i += 16) {
        __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, wanted)));
        for (; mask != 0; mask &= mask - 1)
            add_end(i + __builtin_ctz(mask));
    }
#endif
    for (; i < text.size(); ++i)
        if (text[i] == separator)
            add_end(i);
    add_end(text.size());
    return count;
}
