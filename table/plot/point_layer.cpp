/*
 * Gathers points one by one until there are more than most_held_, and from then on only counts
 * them in cells. Once grid_ exists, a point of category 0 that falls in window_ is counted there,
 * and the others go to grid_. count_points sorts a chunk's points the same way apart from the
 * layer, and add_counted brings the result in. finish comes last and folds the window into a
 * single grid.
 */
#include "point_layer.h"

#include <cmath>

#include "spread_frame.h"
#include "xml_text.h"

point_layer::point_layer(std::uint64_t most_held, bool labelled, std::uint64_t most_labelled)
    : most_held_(most_held), labelled_(labelled), most_labelled_(most_labelled)
{
}

void point_layer::add(const point& p, std::uint64_t line, std::uint32_t category,
                      std::string_view label_text)
{
    include(p.x, p.y, p.x, p.y);
    ++points_;
    // The new point is not in held_ yet: with most_held_ 3, the fourth sends the three held into
    // cells and is itself counted just below.
    if (!grid_ && points_ > most_held_)
        into_grid();
    if (grid_) {
        std::uint32_t index;
        if (window_ && category == 0 && window_->index_of(p.x, p.y, index))
            window_->add(index, line);
        else
            grid_->add(p.x, p.y, category, line);
        return;
    }
    held_.push_back({p, line, category});
    if (!labelled_)
        return;
    // There is one label per held point, in the same order, or none at all: past the limit the
    // swap drops them and frees their memory.
    if (points_ <= most_labelled_)
        labels_.push_back(xml_text(label_text, longest_label));
    else
        std::vector<std::string>().swap(labels_);
}

// Too many points to hold each: the ones held go into cells fine enough for where most of
// them are (far points must not coarsen the cells of the rest), and no more are held.
void point_layer::into_grid()
{
    std::vector<axis_sample> xs, ys;
    xs.reserve(held_.size());
    ys.reserve(held_.size());
    double widest = 0;
    for (const held_point& h : held_) {
        xs.push_back({h.p.x, h.p.x, 1});
        ys.push_back({h.p.y, h.p.y, 1});
        widest = std::fmax(widest, std::fmax(std::fabs(h.p.x), std::fabs(h.p.y)));
    }
    frame_box frame = spread_frame(xs, ys, held_.size());
    // A span of 1000 gives exponent 9 - 9 = 0, cells of side 1; a positive span comes to at least
    // 512 cells and fewer than 1024.
    double span = std::fmax(frame.high_x - frame.low_x, frame.high_y - frame.low_y);
    // Cells no wider than the picture's (about 1/256 of the span): a span of 0 is one
    // place, seen finely.
    int exponent = span > 0 ? std::ilogb(span) - 9 : widest > 0 ? std::ilogb(widest) - 40 : -1074;
    grid_ = std::make_unique<density_grid>(exponent);
    // A window over a quarter more than the span, its cells no wider than the picture's:
    // where cell numbers are exact.
    if (span > 0 && std::isfinite(span)) {
        double middle_x = (frame.low_x + frame.high_x) / 2, middle_y = (frame.low_y + frame.high_y) / 2;
        double cell = span * 1.25 / count_window::cells_across;
        // Rounded up to a power of two, so the window covers no less than asked: for a span of
        // 1000, cell is about 2.44 and the side 4.
        int side_exponent = std::ilogb(cell) + (cell > std::ldexp(1.0, std::ilogb(cell)) ? 1 : 0);
        double side = std::ldexp(1.0, side_exponent);
        if (std::fabs(middle_x) / side < 0x1p50 && std::fabs(middle_y) / side < 0x1p50)
            window_ = std::make_unique<count_window>(side_exponent, middle_x, middle_y);
    }
    std::vector<held_point> held;
    held.swap(held_);
    std::vector<std::string>().swap(labels_);
    for (const held_point& h : held) {
        std::uint32_t index;
        if (window_ && h.category == 0 && window_->index_of(h.p.x, h.p.y, index))
            window_->add(index, h.line);
        else
            grid_->add(h.p.x, h.p.y, h.category, h.line);
    }
}

// Clipped to the bounds of the points seen: with side 4, cell 2 spans 8 to 12 but ends at 9.5 if
// that is high_x. c must come from the present grid_, whose side scales it.
frame_box point_layer::extent_of(const density_grid::cell& c) const
{
    double side = grid_->side();
    return {std::fmax(c.i * side, low_x), std::fmax(c.j * side, low_y),
            std::fmin((c.i + 1) * side, high_x), std::fmin((c.j + 1) * side, high_y)};
}

// Until this has run, grid_ lacks the points counted in the window. It frees the window, so no
// thread may still be counting against it.
void point_layer::finish()
{
    if (!window_)
        return;
    auto all = std::make_unique<density_grid>(window_->side_exponent());
    all->add_cells(grid_->cells_by_hash(), grid_->side_exponent(), 0);
    window_->add_to(*all);
    grid_ = std::move(all);
    window_.reset();
}

// points_ at 0 marks the first call, so callers raise points_ only afterwards.
void point_layer::include(double low_x_seen, double low_y_seen, double high_x_seen,
                          double high_y_seen)
{
    if (points_ == 0) {
        low_x = low_x_seen, high_x = high_x_seen;
        low_y = low_y_seen, high_y = high_y_seen;
    }
    low_x = std::fmin(low_x, low_x_seen);
    high_x = std::fmax(high_x, high_x_seen);
    low_y = std::fmin(low_y, low_y_seen);
    high_y = std::fmax(high_y, high_y_seen);
}

// Needs grid_, and for points listed by index the very window_ they were indexed with. Lines in
// counted are the chunk's own until line_offset is added.
void point_layer::add_counted(const counted_points& counted, std::uint64_t line_offset,
                              const std::vector<std::uint32_t>& categories)
{
    if (counted.points == 0)
        return;
    include(counted.low_x, counted.low_y, counted.high_x, counted.high_y);
    points_ += counted.points;
    grid_->add_cells(counted.cells, counted.side_exponent, line_offset, categories);
    for (const counted_points::in_window& w : counted.window)
        window_->add(w.index, w.line + line_offset);
}

counted_points count_points(const std::vector<held_point>& points, int side_exponent,
                            const count_window* window)
{
    counted_points counted;
    density_grid grid(side_exponent);
    for (const held_point& h : points) {
        if (counted.points++ == 0) {
            counted.low_x = counted.high_x = h.p.x;
            counted.low_y = counted.high_y = h.p.y;
        }
        counted.low_x = std::fmin(counted.low_x, h.p.x);
        counted.high_x = std::fmax(counted.high_x, h.p.x);
        counted.low_y = std::fmin(counted.low_y, h.p.y);
        counted.high_y = std::fmax(counted.high_y, h.p.y);
        std::uint32_t index;
        if (window && h.category == 0 && window->index_of(h.p.x, h.p.y, index))
            counted.window.push_back({index, h.line});
        else
            grid.add(h.p.x, h.p.y, h.category, h.line);
    }
    // Read after the counting, as the grid may have grown past the side asked for.
    counted.side_exponent = grid.side_exponent();
    counted.cells = grid.cells_by_hash();
    return counted;
}
