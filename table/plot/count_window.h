#pragma once

#include <cstdint>
#include <vector>

#include "density_grid.h"

// Counts of points in a square of cells where most points of a table are, stored densely:
// a point there is counted without a search, so a table of millions is counted at the
// speed its lines are read. Cells as density_grid's, of one category.
class count_window {
public:
    static constexpr std::uint32_t cells_across = 512;

    // The window of cells of side 2^side_exponent centred on (x, y).
    count_window(int side_exponent, double x, double y);

    // Where (x, y) is counted, when it lies in the window. Reads only what construction
    // set, so other threads may ask while counts are added.
    bool index_of(double x, double y, std::uint32_t& index) const
    {
        double i = cell_number(x, exponent_, inverse_) - i0_;
        double j = cell_number(y, exponent_, inverse_) - j0_;
        if (!(i >= 0 && i < cells_across && j >= 0 && j < cells_across))
            return false;
        index = static_cast<std::uint32_t>(j) * cells_across + static_cast<std::uint32_t>(i);
        return true;
    }

    // n points in the cell at index, the first of them from line.
    void add(std::uint32_t index, std::uint64_t line, std::uint64_t n = 1)
    {
        counts_[index] += n;
        if (line < first_[index])
            first_[index] = line;
    }

    // Each of its cells that holds points, into grid.
    void add_to(density_grid& grid) const;

    int side_exponent() const { return exponent_; }

private:
    int exponent_;
    double inverse_;
    double i0_, j0_;  // the cell numbers of its first cell
    std::vector<std::uint64_t> counts_;
    std::vector<std::uint64_t> first_;  // the line of each cell's first point
};
