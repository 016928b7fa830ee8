#include "field_calls.h"

#include <cstring>
#include <string>

#include "field_split.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The same calls through the six fixed operations. Each takes a copy of its text, NUL
// ended, and a buffer larger than any field of it (and than the fixed operations' own
// limits), so nothing the library writes can pass its end.
std::string text_copy(const char* text, size_t length)
{
    return text ? std::string(text, length) : std::string();
}

// Which fixed operation splits: a list's (ordinal 4), a line's of a kind (ordinal 6), or
// a TAB-separated line's (ordinal 9), as the rewriting of x, y and angle calls it.
enum class fixed_split { list, line_of_kind, tab_line };

std::string fixed_field(const std::string& text, int n, int kind, fixed_split split)
{
    std::string buffer(text.size() + fl_line_field_kind_buffer + 1, '\0');
    if (split == fixed_split::list)
        fl_list_field(text.c_str(), n, buffer.data());
    else if (split == fixed_split::tab_line)
        fl_line_field(text.c_str(), n, buffer.data());
    else
        fl_line_field_kind(text.c_str(), n, buffer.data(), kind);
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

int fixed_list_count(const char* list, size_t length)
{
    return fl_list_count(text_copy(list, length).c_str());
}

size_t fixed_list_field(const char* list, size_t length, int n, char* out, size_t capacity)
{
    return copy_field(fixed_field(text_copy(list, length), n, fl_separator_comma, fixed_split::list), out,
                    capacity);
}

size_t fixed_line_field_kind(const char* line, size_t length, int n, char* out, size_t capacity,
                             int kind)
{
    return copy_field(fixed_field(text_copy(line, length), n, kind, fixed_split::line_of_kind), out, capacity);
}

int fixed_line_fields(const char* line, size_t length, int kind, size_t* ends, int capacity)
{
    std::string text = text_copy(line, length);
    int count = fl_line_count(text.c_str(), kind);
    size_t end = 0;
    fixed_split split = kind == fl_separator_tab ? fixed_split::tab_line : fixed_split::line_of_kind;
    for (int i = 1; i <= count && i <= capacity; ++i) {
        end += fixed_field(text, i, kind, split).size();
        ends[i - 1] = end++;
    }
    return count;
}

int fixed_count_rows(const char* input_path, int column, const char* output_path, int kind,
                     struct fl_table_frame*, struct fl_count_report*)
{
    fl_count_rows(input_path, column, output_path, kind, 2048);
    return 0;
}

#ifndef PLACETAB_FIELDLIB_LINKED
#define PLACETAB_FIELDLIB_LINKED 0
#endif

#if defined(_WIN32) && !PLACETAB_FIELDLIB_LINKED
// This program's own calls in the KELVO.DLL it was started with, by ordinal; all of them,
// or the six fixed operations alone.
field_call_table calls_in_library()
{
    HMODULE library = GetModuleHandleA("KELVO.DLL");
    auto find = [&](int ordinal) {
        return library ? GetProcAddress(library, MAKEINTRESOURCEA(ordinal)) : nullptr;
    };
    FARPROC found[6] = {find(10), find(11), find(12), find(15), find(18), find(13)};
    for (FARPROC f : found)
        if (!f)
            return fixed_field_calls();
    field_call_table calls;
    calls.line_fields = reinterpret_cast<decltype(calls.line_fields)>(reinterpret_cast<void*>(found[0]));
    calls.list_count = reinterpret_cast<decltype(calls.list_count)>(reinterpret_cast<void*>(found[1]));
    calls.list_field = reinterpret_cast<decltype(calls.list_field)>(reinterpret_cast<void*>(found[2]));
    calls.line_field_kind =
        reinterpret_cast<decltype(calls.line_field_kind)>(reinterpret_cast<void*>(found[3]));
    calls.count_rows = reinterpret_cast<decltype(calls.count_rows)>(reinterpret_cast<void*>(found[4]));
    calls.reports = true;
    return calls;
}
#endif

}  // namespace

field_call_table fixed_field_calls()
{
    return {fixed_line_fields, fixed_list_count, fixed_list_field, fixed_line_field_kind,
            fixed_count_rows, false};
}

int first_cut_entry(std::string_view list, int most)
{
    if (field_calls().reports)
        return 0;  // the library's own calls give every entry whole
    int count = list_count(list);
    std::size_t at = 0;
    for (int i = 1; i <= count && i <= most; ++i) {
        std::size_t size = list_field(list, i).size();
        at += size;
        if (size >= fixed_list_entry_limit && at < list.size() && list[at] != ',')
            return i;
        ++at;  // past the comma
    }
    return 0;
}

const field_call_table& field_calls()
{
#if defined(_WIN32) && !PLACETAB_FIELDLIB_LINKED
    static const field_call_table calls = calls_in_library();
#else
    // The library is linked in (always on Linux; on Windows in the unit tests): its own
    // calls are always there.
    static const field_call_table calls = {fl_line_fields, fl_list_count_len, fl_list_field_len,
                                           fl_line_field_kind_len, fl_count_rows_framed, true};
#endif
    return calls;
}
