/*
 * Tallies lines by field count and by whether the last field is empty, then turns the tally into
 * at most one warning about lines of an unusual count. add fills a tally, merge joins the tally of
 * a later stretch of input to it, and add_warning reads the result.
 */
#include "line_shapes.h"

#include <string>

#include "byte_scan.h"
#include "messages.h"
#include "table_messages.h"

void line_shapes::add(std::size_t fields, std::uint64_t line, bool empty_last)
{
    for (shape& s : shapes_)
        if (s.fields == fields && s.empty_last == empty_last) {
            ++s.lines;
            return;
        }
    shapes_.push_back({fields, empty_last, 1, line});
}

void line_shapes::merge(const line_shapes& later, std::uint64_t line_offset)
{
    // A count of 0 means no header was seen, so it must not wipe out one known here.
    if (later.header_fields_ != 0)
        header_fields_ = later.header_fields_;
    for (const shape& l : later.shapes_) {
        bool found = false;
        for (shape& s : shapes_)
            if (s.fields == l.fields && s.empty_last == l.empty_last) {
                // first stays as it is, since these lines come before later's.
                s.lines += l.lines;
                found = true;
            }
        if (!found)
            shapes_.push_back({l.fields, l.empty_last, l.lines, l.first + line_offset});
    }
}

void line_shapes::add_warning(std::string_view input_path, warning_list& warnings) const
{
    // The usual count: the header's, or that of most lines (the first such, on a tie).
    std::size_t usual = header_fields_;
    if (usual == 0) {
        const shape* most = nullptr;
        for (const shape& s : shapes_)
            if (!most || s.lines > most->lines || (s.lines == most->lines && s.first < most->first))
                most = &s;
        if (!most)
            return;
        usual = most->fields;
    }
    std::uint64_t others = 0;
    const shape* first = nullptr;
    // An empty field after the header's is a separator at the line's end (some CAD tools
    // end every line so, but not their header), not another shape.
    auto usual_shape = [&](const shape& s) {
        // With a header of 5 fields, a line of 6 whose last is empty passes, but one of 6 with
        // text there is counted. Without a header only the exact count passes.
        return s.fields == usual || (header_fields_ != 0 && s.empty_last && s.fields == usual + 1);
    };
    for (const shape& s : shapes_)
        if (!usual_shape(s)) {
            // The count covers every unusual shape together, while the line and field count told
            // are those of the earliest one.
            others += s.lines;
            if (!first || s.first < first->first)
                first = &s;
        }
    if (others == 0)
        return;
    std::string usual_text = std::to_string(usual), fields = std::to_string(first->fields);
    std::string line = std::to_string(first->first), count = std::to_string(others);
    bool header = header_fields_ != 0, one_field = first->fields == 1;
    table_msg id = others == 1 ? (header ? (one_field ? table_msg::shape_one_header_field : table_msg::shape_one_header)
                                   : (one_field ? table_msg::shape_one_most_field : table_msg::shape_one_most))
                         : (header ? (one_field ? table_msg::shape_many_header_field : table_msg::shape_many_header)
                                   : (one_field ? table_msg::shape_many_most_field : table_msg::shape_many_most));
    warnings.push_back({std::string(input_path),
                        say(id, {{"fields", fields}, {"usual", usual_text}, {"line", line},
                                 {"count", count}})});
}

std::size_t tabs_in(const char* text, std::size_t size)
{
    return count_byte(text, size, '\t');
}
