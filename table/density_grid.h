#pragma once

#include <cstdint>
#include <vector>

// Counts of points in square cells, for a picture of more points than can be drawn one by
// one. It holds a window of cells x cells, whatever the number of points: a point outside
// the window moves it, or doubles the cells' size until the window holds every point seen.
// Cell sizes are powers of two and cells sit at their multiples, so the counts depend only
// on the points and their order, on every build.
class density_grid {
public:
    static constexpr int cells = 256;

    // The first cell size: at least size, and fine enough that cell numbers stay exact.
    density_grid(double size, double largest_magnitude);

    void add(double x, double y);

    double cell_size() const { return size_; }
    // Cell (i, j) of the window spans x from (origin_x() + i) * cell_size() on.
    double origin_x() const { return origin_x_; }
    double origin_y() const { return origin_y_; }
    std::uint64_t count(int i, int j) const
    {
        return counts_[static_cast<std::size_t>(j) * cells + static_cast<std::size_t>(i)];
    }

private:
    void move_to(double origin_x, double origin_y);
    void coarsen();

    double size_;
    double origin_x_ = 0, origin_y_ = 0;
    bool empty_ = true;
    // The cells that hold points, as cell numbers.
    double low_x_ = 0, high_x_ = 0, low_y_ = 0, high_y_ = 0;
    std::vector<std::uint64_t> counts_;
};
