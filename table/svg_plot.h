#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "density_grid.h"
#include "point_cells.h"
#include "text_writer.h"

// What a picture of a table's points shows: the points one by one (with their labels,
// when there are any), or, for a table of many, their density in cells.
struct plot_picture {
    std::string_view name;      // the input's name, for the title
    std::uint64_t points = 0;   // the points drawn
    double low_x = 0, high_x = 0, low_y = 0, high_y = 0;  // their bounds, when any
    std::vector<point> each;    // one by one, or empty when drawn as density
    std::vector<std::string> labels;  // beside each of them, as XML text, or empty
    const density_grid* density = nullptr;
    std::string x_name, y_name;  // the axes' names, as XML text, or empty
    bool fixed_view = false;     // the bounds are a view set by hand, drawn as they are
    std::uint64_t outside = 0;   // with it, the points beyond it ...
    std::vector<point> marks;    // ... and the first of them, marked on its edge
};

// The picture as a standalone SVG 1.1 file, in UTF-8, lines ended by CR LF: x to the
// right and y up, one unit as long on both axes, the view fitted to the points; axes with
// ticks in the table's units, the origin marked where it is in view, and a title line.
// Each point is a dot with a stroke towards its angle (degrees, counter-clockwise from +x).
void write_svg(const plot_picture& picture, text_writer& out);
