#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plot_frame.h"
#include "point_layer.h"
#include "spread_frame.h"
#include "text_writer.h"

// One table's points in a picture.
struct picture_layer {
    const point_layer* points;
    std::string name;   // the table's name, as XML text
    edge_marks beyond;  // its points beyond the view
    bool grey = false;  // drawn under the others, as what they are compared with
};

// What a picture of a table's points shows.
struct plot_picture {
    std::vector<picture_layer> layers;  // drawn in this order: the last on top
    frame_box view;                     // the units in view
    bool any_points = false;
    bool fixed_view = false;     // the view was set by hand, drawn as it is
    std::string x_name = "x", y_name = "y";  // as XML text
    std::string category_name;               // the column the colours tell apart, as XML text
    std::vector<std::string> categories;     // its values with a colour of their own
    bool other_category = false;             // and the rest in one colour
};

// The picture as a standalone SVG 1.1 file, in UTF-8, lines ended by CR LF: x to the
// right and y up, one unit as long on both axes; axes with ticks in the table's units,
// the origin marked where it is in view, a title line and, where there is more than one
// colour or shade, a legend. Each point is a dot with a stroke towards its angle (degrees,
// counter-clockwise from +x), or, where they are too many or too close to tell apart,
// their counts in cells, darker for more.
void write_svg(const plot_picture& picture, text_writer& out);
