#pragma once

#include <cstdint>
#include <vector>

// Where on one axis a point lies (low == high), or a cell of points (its extent).
struct axis_sample {
    double low, high;
    std::uint64_t weight;  // the points it stands for
};

// A box in the table's units.
struct frame_box {
    double low_x = 0, low_y = 0, high_x = 0, high_y = 0;

    bool holds(double x, double y) const
    {
        return x >= low_x && x <= high_x && y >= low_y && y <= high_y;
    }
};

// How many of the rest's widths away a point must lie to be far from it.
constexpr double far_widths = 10;

// The box that frames where the points are: around all of them, unless a small share (at
// most 1 in 200 on each side of each axis, and none of fewer than 10 points) lies more
// than far_widths times the rest's width beyond the rest; the box then frames the others.
// The samples are reordered.
frame_box spread_frame(std::vector<axis_sample>& xs, std::vector<axis_sample>& ys,
                       std::uint64_t points);
