/*
 * Counts fields, records where they end and finds where a text can be cut between characters.
 */
#include "field_split.h"

#include "byte_scan.h"
#include "text_compare.h"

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

std::size_t scan_field_ends(std::string_view text, char separator, std::size_t* ends,
                            std::size_t capacity)
{
    // The last field has no separator after it, so its end is the text's size, stored only if a
    // slot is left: "a,b" with capacity 1 stores 1 and gives 2.
    std::size_t count = find_every_byte(text.data(), text.size(), separator, ends, capacity);
    if (count < capacity)
        ends[count] = text.size();
    return count + 1;
}

std::size_t whole_characters(std::string_view text, std::size_t limit)
{
    // Walked from the start, since a Shift-JIS trail byte can look like a lead byte when read
    // backwards.
    if (reading_of(text) == text_reading::shift_jis) {
        std::size_t at = 0;
        while (at < limit) {
            std::size_t step = is_shift_jis_pair(text, at) ? 2 : 1;
            if (at + step > limit)
                break;
            at += step;
        }
        return at;
    }
    // UTF-8: a cut at a continuation byte moves back to its sequence's first byte.
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80)
        --limit;
    // The loop reads text[limit], so the text must be longer than limit.
    return limit;
}
