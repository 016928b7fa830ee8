#pragma once

// The plot picture's geometry and colours: where the table's units land in it, and how
// its numbers and colours are written, shared by the parts of the SVG writer.

#include <cstdint>
#include <iterator>
#include <string>

#include "svg_plot.h"

constexpr double plot_side = 720;  // the longer side of the plotted area, in pixels
constexpr double margin_left = 80, margin_right = 24, margin_top = 44, margin_bottom = 52;
constexpr double legend_width = 200;  // beside the plotted area, when there is a legend
constexpr double dot_radius = 3;
constexpr double stroke_length = 18;  // from the dot's centre: 15 pixels beyond the dot
// Drawn one by one, points closer than a dot's width hide one another: past this many to
// each spot a dot's size, on average, they are drawn as density.
constexpr double crowd_per_spot = 2;
constexpr std::size_t fewest_crowded = 500;  // fewer points are drawn one by one

constexpr const char* dot_colour = "#1f5fbf";
constexpr const char* stroke_colour = "#d03020";
constexpr const char* category_stroke = "#404040";
constexpr const char* palette[] = {"#1f5fbf", "#e07000", "#2a9d3a", "#c0286e",
                                   "#7040b0", "#00a0b0", "#8a5a20", "#b0a000"};
constexpr const char* other_colour = "#606060";
constexpr const char* grey_dot = "#b4b4b4";
constexpr const char* grey_stroke = "#cccccc";

// Colours for categories 1 to most_colours; the rest share one.
static_assert(std::size(palette) == 8);

// Where the table's units land in the picture.
struct view {
    double x0, x1, y0, y1;  // the units in view
    double scale;           // pixels per unit
    double width, height;   // of the plotted area

    double to_x(double x) const { return margin_left + (x - x0) * scale; }
    double to_y(double y) const { return margin_top + (y1 - y) * scale; }
};

// The view a picture's points call for: the units in view, padded, on a square scale.
view view_of(const plot_picture& p);

// Pixels with two decimals: std::to_chars rounds the same on every build.
std::string px(double value);
// The dot colour of a category (0: none), or the grey of a table compared.
std::string colour_of(std::uint32_t category, bool grey);
// colour at share of its strength over white, as an opaque colour: cells side by side
// then show no seam where they meet.
std::string shade(const std::string& colour, double share);
