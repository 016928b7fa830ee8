/*
 * Chooses the part of the plane that a picture of several layers shows. frame_layers goes over the
 * layers twice: first it gathers their held points and cells as weighted samples, from which
 * spread_frame makes one common frame; then it tests each against that frame. What lies inside
 * widens the view, and the rest goes to that layer's edge_marks.
 */
#include "plot_frame.h"

#include <algorithm>
#include <cmath>

void edge_marks::add(const point& p, std::uint64_t line)
{
    // Keeps the line of the first call, not the smallest line, so points must be added in line
    // order.
    if (count++ == 0)
        first_line = line;
    if (first.size() < most_marks)
        first.push_back(p);
}

layer_framing frame_layers(const std::vector<const point_layer*>& layers)
{
    std::vector<axis_sample> xs, ys;
    std::uint64_t points = 0;
    for (const point_layer* layer : layers) {
        points += layer->points();
        for (const held_point& h : layer->held()) {
            xs.push_back({h.p.x, h.p.x, 1});
            ys.push_back({h.p.y, h.p.y, 1});
        }
        if (const density_grid* grid = layer->grid()) {
            for (const density_grid::cell& c : grid->cells()) {
                frame_box e = layer->extent_of(c);
                xs.push_back({e.low_x, e.high_x, c.count});
                ys.push_back({e.low_y, e.high_y, c.count});
            }
        }
    }
    layer_framing framing;
    framing.beyond.resize(layers.size());
    if (points == 0)
        return framing;
    frame_box frame = spread_frame(xs, ys, points);
    frame_box& view = framing.view;
    // The first box replaces the view outright, so that its initial values never stretch it.
    auto include = [&](double low_x, double low_y, double high_x, double high_y) {
        if (!framing.any_points) {
            view = {low_x, low_y, high_x, high_y};
            framing.any_points = true;
        }
        view.low_x = std::fmin(view.low_x, low_x);
        view.low_y = std::fmin(view.low_y, low_y);
        view.high_x = std::fmax(view.high_x, high_x);
        view.high_y = std::fmax(view.high_y, high_y);
    };
    for (std::size_t k = 0; k < layers.size(); ++k) {
        const point_layer& layer = *layers[k];
        for (const held_point& h : layer.held()) {
            if (frame.holds(h.p.x, h.p.y))
                include(h.p.x, h.p.y, h.p.x, h.p.y);
            else
                framing.beyond[k].add(h.p, h.line);
        }
        const density_grid* grid = layer.grid();
        if (!grid)
            continue;
        std::vector<density_grid::cell> cells = grid->cells();
        // These point into cells, which must stay unchanged until they have been marked.
        std::vector<const density_grid::cell*> far;
        for (const density_grid::cell& c : cells) {
            frame_box e = layer.extent_of(c);
            // A cell is in or out as a whole, by its middle, but one that is in widens the view by
            // its full extent.
            if (frame.holds((e.low_x + e.high_x) / 2, (e.low_y + e.high_y) / 2))
                include(e.low_x, e.low_y, e.high_x, e.high_y);
            else
                far.push_back(&c);
        }
        // Marked in the order their first points came.
        std::sort(far.begin(), far.end(), [](const density_grid::cell* a, const density_grid::cell* b) {
            return a->first_line < b->first_line;
        });
        edge_marks& marks = framing.beyond[k];
        for (const density_grid::cell* c : far) {
            frame_box e = layer.extent_of(*c);
            marks.add({(e.low_x + e.high_x) / 2, (e.low_y + e.high_y) / 2, 0}, c->first_line);
            // add counted the cell as one point: for a cell of 40, the other 39 are added here.
            marks.count += c->count - 1;
        }
    }
    return framing;
}
