#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "count_window.h"
#include "density_grid.h"
#include "point_cells.h"
#include "spread_frame.h"

// A label is cut after this many bytes of its text, so labels take bounded memory.
constexpr std::size_t longest_label = 60;

// A point as the picture holds it: where it is, the line it came from, and its category
// (the colour it is drawn in; 0 when there is one).
struct held_point {
    point p;
    std::uint64_t line;
    std::uint32_t category;
};

// Points of a table counted in cells ahead of its layer, on another thread: their number,
// bounds and cells.
struct counted_points {
    std::uint64_t points = 0;
    double low_x = 0, high_x = 0, low_y = 0, high_y = 0;
    int side_exponent = 0;
    std::vector<density_grid::hashed_cell> cells;  // their categories as the points' own
    struct in_window {
        std::uint32_t index;
        std::uint64_t line;
    };
    std::vector<in_window> window;  // the points that lie in the layer's window
};

// points in cells of side 2^side_exponent, or larger where their size calls for it; those
// of category 0 that lie in window (when there is one) in it.
counted_points count_points(const std::vector<held_point>& points, int side_exponent,
                            const count_window* window);

// The points of one table, gathered in table order: each one while they are few enough
// to draw one by one, then their counts in a density grid; it holds no more than that.
class point_layer {
public:
    // Up to most_held points each is held; past that they are counted in cells.
    // labelled: each point held keeps its label (as XML text), up to most_labelled of them.
    point_layer(std::uint64_t most_held, bool labelled, std::uint64_t most_labelled);

    void add(const point& p, std::uint64_t line, std::uint32_t category,
             std::string_view label_text);

    // Points counted ahead, whose lines come after line_offset lines, when the layer counts
    // its points in cells; each category c as categories[c] where that is given.
    void add_counted(const counted_points& counted, std::uint64_t line_offset,
                     const std::vector<std::uint32_t>& categories = {});

    std::uint64_t points() const { return points_; }
    // The bounds of every point added, when there is one.
    double low_x = 0, high_x = 0, low_y = 0, high_y = 0;

    const std::vector<held_point>& held() const { return held_; }  // empty when counted
    const std::vector<std::string>& labels() const { return labels_; }  // as XML text
    // Its cells, when it counts its points in cells; once finish() has been called.
    const density_grid* grid() const { return grid_.get(); }
    // Where a cell of grid() holds points: the cell, no wider than the points' bounds.
    frame_box extent_of(const density_grid::cell& c) const;
    // Where most of its points are counted, while it counts them in cells.
    const count_window* window() const { return window_.get(); }
    // The points all added: the window's counts join the other cells.
    void finish();

private:
    void into_grid();
    void include(double low_x, double low_y, double high_x, double high_y);

    std::uint64_t most_held_;
    bool labelled_;
    std::uint64_t most_labelled_;
    std::uint64_t points_ = 0;
    std::vector<held_point> held_;
    std::vector<std::string> labels_;
    std::unique_ptr<density_grid> grid_;
    std::unique_ptr<count_window> window_;
};
