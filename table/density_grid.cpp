/*
 * Counts points in a fixed 256 x 256 window that follows the data. add places a point, and when it
 * falls outside, either slides the window with move_to or doubles the cell size with coarsen, then
 * tries again. Origins and extents are whole cell numbers held in doubles and are tied to the
 * current size_, so all of them must change together with it.
 */
#include "density_grid.h"

#include <cfloat>
#include <cmath>

namespace {

// The power of two at or above value (the smallest normal double for 0).
double power_of_two_above(double value)
{
    if (!(value > DBL_MIN))
        return DBL_MIN;
    int exponent;
    double mantissa = std::frexp(value, &exponent);  // value = mantissa * 2^exponent
    // frexp gives a mantissa from 0.5 up to 1. 8 is 0.5 * 2^4 and stays 8; 10 is 0.625 * 2^4 and
    // becomes 16.
    return std::ldexp(1.0, mantissa == 0.5 ? exponent - 1 : exponent);
}

}  // namespace

density_grid::density_grid(double size, double largest_magnitude)
    // Cell numbers below 2^48 are exact in a double, with room to spare.
    : size_(power_of_two_above(std::fmax(size, std::ldexp(largest_magnitude, -48)))),
      counts_(static_cast<std::size_t>(cells) * cells, 0)
{
}

void density_grid::add(double x, double y)
{
    for (;;) {
        // Worked out anew each round, since coarsen changes size_.
        double i = std::floor(x / size_), j = std::floor(y / size_);
        if (empty_) {
            empty_ = false;
            low_x_ = high_x_ = i;
            low_y_ = high_y_ = j;
            origin_x_ = i - cells / 2;
            origin_y_ = j - cells / 2;
        }
        if (i >= origin_x_ && i < origin_x_ + cells && j >= origin_y_ && j < origin_y_ + cells) {
            counts_[static_cast<std::size_t>(j - origin_y_) * cells +
                    static_cast<std::size_t>(i - origin_x_)] += 1;
            low_x_ = std::fmin(low_x_, i), high_x_ = std::fmax(high_x_, i);
            low_y_ = std::fmin(low_y_, j), high_y_ = std::fmax(high_y_, j);
            return;
        }
        // Extents as they would be with this point; they are stored only once it is counted.
        double low_x = std::fmin(low_x_, i), high_x = std::fmax(high_x_, i);
        double low_y = std::fmin(low_y_, j), high_y = std::fmax(high_y_, j);
        // Moved, the window keeps room on both sides, so moves stay rare.
        if (high_x - low_x < cells / 2 && high_y - low_y < cells / 2)
            move_to(std::floor((low_x + high_x) / 2) - cells / 2,
                    std::floor((low_y + high_y) / 2) - cells / 2);
        else
            coarsen();
    }
}

void density_grid::move_to(double origin_x, double origin_y)
{
    // A separate grid, because count() still reads the old one.
    std::vector<std::uint64_t> moved(counts_.size(), 0);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            std::uint64_t n = count(i, j);
            if (n == 0)
                continue;
            // Every cell that holds points lies in the new window, as the caller chose it.
            double to_i = origin_x_ + i - origin_x, to_j = origin_y_ + j - origin_y;
            moved[static_cast<std::size_t>(to_j) * cells + static_cast<std::size_t>(to_i)] += n;
        }
    counts_ = std::move(moved);
    origin_x_ = origin_x;
    origin_y_ = origin_y;
}

void density_grid::coarsen()
{
    std::vector<std::uint64_t> merged(counts_.size(), 0);
    double origin_x = std::floor(origin_x_ / 2), origin_y = std::floor(origin_y_ / 2);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            std::uint64_t n = count(i, j);
            if (n == 0)
                continue;
            // floor, not truncation, pairs cells evenly across zero: -2 and -1 go to -1, 0 and 1
            // go to 0.
            double to_i = std::floor((origin_x_ + i) / 2) - origin_x;
            double to_j = std::floor((origin_y_ + j) / 2) - origin_y;
            merged[static_cast<std::size_t>(to_j) * cells + static_cast<std::size_t>(to_i)] += n;
        }
    counts_ = std::move(merged);
    origin_x_ = origin_x;
    origin_y_ = origin_y;
    size_ *= 2;
    // Halved just as the cells were, so the extents are numbered in the new size.
    low_x_ = std::floor(low_x_ / 2), high_x_ = std::floor(high_x_ / 2);
    low_y_ = std::floor(low_y_ / 2), high_y_ = std::floor(high_y_ / 2);
}
