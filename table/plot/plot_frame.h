#pragma once

#include <cstdint>
#include <vector>

#include "point_layer.h"
#include "spread_frame.h"

// Up to this many points beyond the view are marked on its edge, per table.
constexpr std::size_t most_marks = 2000;

// The points of a table that lie beyond the view: how many, the first line of them, and
// the first most_marks of them, to mark on its edge.
struct edge_marks {
    std::uint64_t count = 0;
    std::uint64_t first_line = 0;
    std::vector<point> first;

    void add(const point& p, std::uint64_t line);
};

// What the picture frames: the view, in the table's units, and per layer the points that
// lie beyond it (held points, or cells of points at their middle).
struct layer_framing {
    frame_box view;
    bool any_points = false;
    std::vector<edge_marks> beyond;  // per layer, in the layers' order
};

// The view around where the layers' points are, together (spread_frame): the bounds of
// every point in it; the rest are beyond, marked on its edge.
layer_framing frame_layers(const std::vector<const point_layer*>& layers);
