/*
 * Sets up a square of cell counters around a point and passes the filled ones on to a
 * density_grid.
 */
#include "count_window.h"

#include <cmath>

// The point's own cell is number 256 each way, with 256 cells below it and 255 above. first_
// starts at the largest value so that a cell's first line replaces it.
count_window::count_window(int side_exponent, double x, double y)
    : exponent_(side_exponent),
      inverse_(inverse_of(side_exponent)),
      i0_(cell_number(x, exponent_, inverse_) - cells_across / 2),
      j0_(cell_number(y, exponent_, inverse_) - cells_across / 2),
      counts_(std::size_t{cells_across} * cells_across, 0),
      first_(std::size_t{cells_across} * cells_across, UINT64_MAX)
{
}

void count_window::add_to(density_grid& grid) const
{
    double side = std::ldexp(1.0, exponent_);
    for (std::uint32_t j = 0; j < cells_across; ++j)
        for (std::uint32_t i = 0; i < cells_across; ++i) {
            std::size_t at = std::size_t{j} * cells_across + i;
            if (counts_[at] != 0)
                // The cell's middle lies in it at any side, so it is counted where it is.
                grid.add((i0_ + i + 0.5) * side, (j0_ + j + 0.5) * side, 0, first_[at],
                         counts_[at]);
        }
}
