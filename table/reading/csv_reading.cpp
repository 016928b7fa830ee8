/*
 * Turns quoted, separated text into TAB-separated fields, one line at a time. Whether a quote is
 * open, and the TABs counted so far, carry over between calls, so one object must be given the
 * lines of an input in order. A record that spans lines comes out in pieces for the caller to
 * join, and ended is filled in only by the call that finishes it. trim_fields keeps no state and
 * serves lines already converted.
 */
#include "csv_reading.h"

#include <cstring>

#include "byte_scan.h"
#include "line_shapes.h"
#include "text_writer.h"

std::size_t csv_reading::line(std::string_view line, const conversion_map& map,
                              std::uint64_t number, bool noted, bool unended, char* to,
                              record_end& ended)
{
    std::size_t length = 0;
    bool continued = quoted_;  // the line goes on with a record begun before it
    bool keep_pairs = map.set_meets_shift_jis && reading_of(line) == text_reading::shift_jis;
    bool field_start = !quoted_;
    // Spaces outside quotes after a field's last text are dropped at its end.
    std::size_t content_end = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        auto c = static_cast<unsigned char>(line[i]);
        if (quoted_) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                to[length++] = '"';
                ++i;
            } else if (c == '"') {
                quoted_ = false;
            } else if (c == '\t') {
                to[length++] = ' ';
                if (noted)
                    spaced_.add(number);
            } else {
                to[length++] = line[i];
            }
            // Whatever stood in quotes counts as content, spaces too, so the trimming below cannot
            // cut it.
            content_end = length;
            continue;
        }
        // Tested before quotes and separators, so that the second byte of a pair is never taken
        // for one.
        if (std::size_t pair = shift_jis_pair(line, i, keep_pairs); pair != 0) {
            to[length++] = line[i];
            to[length++] = line[++i];
            field_start = false;
        } else if (c == '"' && field_start) {
            quoted_ = true;
            quote_line_ = number;
            field_start = false;
        } else if (map.to[c] == '\t') {
            // Going back to content_end drops the spaces before the separator: for "ab  ,c" the
            // length falls from 4 to 2 before the TAB is written.
            length = content_end;
            to[length++] = '\t';
            content_end = length;
            field_start = true;
            continue;
        } else if (c == ' ' && field_start) {
            continue;  // before the field's text, or its opening quote
        } else if (map.kept[c]) {
            // A quote after the field's first text lands here as data unless the map makes it a
            // separator: 5" stays 5".
            to[length++] = line[i];
            field_start = false;
        }
        if (c != ' ')
            content_end = length;
    }
    if (!quoted_)
        length = content_end;
    // A record's fields are counted once it ends, on the line it began.
    if (!continued) {
        record_tabs_ = 0;
        record_line_ = number;
        record_noted_ = noted;
    }
    // TABs in quotes are spaces by now, so each TAB counted is a separator; two of them make three
    // fields. An empty line that continues nothing reports 0 fields.
    record_tabs_ += tabs_in(to, length);
    if (quoted_) {
        // The line end inside quotes is a space; the input's end is none.
        if (!unended) {
            to[length++] = ' ';
            if (noted)
                spaced_.add(number);
        }
    } else {
        ended = {length == 0 && !continued ? 0 : record_tabs_ + 1, record_line_, record_noted_,
                 length != 0 && to[length - 1] == '\t'};
        length += put_line_end(to + length);
    }
    return length;
}

std::size_t csv_reading::trim_fields(char* text, std::size_t length)
{
    if (!holds_byte(text, length, ' '))
        return length;
    std::size_t to = 0, field = 0, content_end = 0;
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\t') {
            to = content_end;
            text[to++] = '\t';
            // While to equals field the field has no text yet, and its leading spaces are dropped.
            field = content_end = to;
        } else if (c != ' ' || to != field) {
            text[to++] = c;
            if (c != ' ')
                content_end = to;
        }
    }
    return content_end;
}
