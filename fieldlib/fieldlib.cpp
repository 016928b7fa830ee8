/*
 * Puts a C interface over the splitting rules: a call turns its pointer into a string view, picks
 * the separator byte and leaves the work to the functions of field_split.h. Calls without a length
 * read up to the NUL and write into buffers of the header's fixed sizes, while those with a length
 * go by it, so a NUL does not end their text. No state is kept between calls.
 */
#include "fieldlib.h"

#include <climits>
#include <cstring>
#include <string_view>

#include "byte_scan.h"
#include "field_split.h"

namespace {

std::string_view text_of(const char* text, size_t length)
{
    // A null pointer becomes the empty text whatever the length, so counts give 0 and field copies
    // write just a NUL.
    return text ? std::string_view(text, length) : std::string_view();
}

int clamp_count(size_t count)
{
    // Saturates, since a count above INT_MAX could come out negative as an int.
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

std::string_view text_of(const char* text)
{
    return text ? std::string_view(text) : std::string_view();
}

}  // namespace

// Each field copy below is one body, flattened, its search inlined: a caller's row loop
// calls one a line, and the Windows build otherwise calls the search apart.

extern "C" {

int fl_list_count(const char* list)
{
    return clamp_count(field_count(text_of(list), ','));
}

[[gnu::flatten]] void fl_list_field(const char* list, int n, char* out)
{
    // No capacity is passed, so out must have room for the whole constant.
    if (out)
        copy_field(nth_field(text_of(list), ',', n), out, fl_list_field_buffer);
}

int fl_line_count(const char* line, int kind)
{
    return clamp_count(field_count(text_of(line), fl_separator_byte(kind)));
}

[[gnu::flatten]] void fl_line_field(const char* line, int n, char* out)
{
    if (out)
        copy_field(nth_field(text_of(line), '\t', n), out, fl_line_field_buffer);
}

[[gnu::flatten]] void fl_line_field_kind(const char* line, int n, char* out, int kind)
{
    if (out)
        copy_field(nth_field(text_of(line), fl_separator_byte(kind), n), out, fl_line_field_kind_buffer);
}

int fl_list_count_len(const char* list, size_t length)
{
    return clamp_count(field_count(text_of(list, length), ','));
}

[[gnu::flatten]] size_t fl_list_field_len(const char* list, size_t length, int n, char* out,
                                          size_t capacity)
{
    // out is not tested here: it may be null only with capacity 0, when nothing is written.
    return copy_field(nth_field(text_of(list, length), ',', n), out, capacity);
}

int fl_line_count_len(const char* line, size_t length, int kind)
{
    return clamp_count(field_count(text_of(line, length), fl_separator_byte(kind)));
}

[[gnu::flatten]] size_t fl_line_field_len(const char* line, size_t length, int n, char* out,
                                          size_t capacity)
{
    return copy_field(nth_field(text_of(line, length), '\t', n), out, capacity);
}

[[gnu::flatten]] size_t fl_line_field_kind_len(const char* line, size_t length, int n, char* out,
                                               size_t capacity, int kind)
{
    return copy_field(nth_field(text_of(line, length), fl_separator_byte(kind), n), out, capacity);
}

int fl_line_fields(const char* line, size_t length, int kind, size_t* ends, int capacity)
{
    // Needed because scan_field_ends counts one field even in an empty text, which by the
    // library's rule has none.
    if (!line || length == 0)
        return 0;
    // A negative capacity becomes 0; cast directly, it would be a huge size.
    size_t count = scan_field_ends(std::string_view(line, length), fl_separator_byte(kind), ends,
                                   capacity > 0 ? static_cast<size_t>(capacity) : 0);
    return clamp_count(count);
}

}  // extern "C"
