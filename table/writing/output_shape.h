#pragma once

// The shape of the file a machine or an assembly house takes: which columns, in which
// order, under which names; how numbers are written; the separator, the line end, the
// header. Kept in a small text file a user can write, one setting a line; the program
// ships the shapes of the common targets by name.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error_record.h"

// What a written column holds: one of the row's five cells the write names, another
// column of the table, or a text of the shape's own.
enum class shape_source { ref, x, y, angle, side, column, constant };

struct shape_column {
    std::string name;     // in the header line
    shape_source source;
    std::string text;     // the table's column as written (a name or a number), or the constant
    // @A|B|C: the first of these names the header has; with |"" at the end, none is an
    // empty cell rather than a failure (a shipped shape's columns of other tools' names).
    std::vector<std::string> alternatives;
    bool may_lack = false;
    std::int32_t column = 0;  // the table's column, once found
    std::vector<std::pair<std::string, std::string>> map;  // its values: left, ASCII case ignored
};

struct output_shape {
    std::string name;        // the shipped name, or the shape file's path
    char separator = '\t';
    bool crlf = true;
    bool header = true;
    std::vector<std::string> preamble;  // lines written first, as they stand
    bool signed_angle = false;          // (-180, 180] rather than [0, 360)
    int decimals[3] = {6, 6, 6};        // x, y, angle
    std::string unit;                   // written after x and y
    bool unmapped_fails = false;        // a value a column's map lacks fails the job, else kept
    std::vector<shape_column> columns;

    bool writes(shape_source source) const
    {
        for (const shape_column& c : columns)
            if (c.source == source)
                return true;
        return false;
    }
};

// A shape's text into shape, each line a setting:
//   separator tab | comma | semicolon     line-end crlf | lf     header yes | no
//   preamble TEXT                         a line written before the header
//   decimals N | decimals x|y|angle N     0 to 9
//   unit TEXT                             after x and y (mm)
//   angle 0..360 | -180..180
//   column NAME = ref | x | y | angle | side | @COLUMN | "TEXT"
//   map side LEFT:RIGHT,...  or  map NAME = LEFT:RIGHT,...   (the side's, or a column's)
//   unmapped keep | fail
// with # comments and empty lines. 0, or -1 with err naming where and the line.
int read_shape_text(std::string_view text, std::string_view where, output_shape& shape,
                    error_record& err);

// A shipped shape by name (ASCII case ignored), or a shape file at path (taken from folder
// when relative). 0, or -1 with err filled.
int load_shape(std::string_view name, std::string_view folder, output_shape& shape,
               error_record& err);

// The shipped shapes' names, each with what it is for, a line each.
std::string shipped_shapes_list();
