#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// 1 / 2^exponent, or 0 where that is beyond a double.
double inverse_of(int exponent);
// The number of the cell of side 2^exponent that holds value, floor(value / side), exactly,
// given inverse_of(exponent); value / side must stay below 2^1000.
double cell_number(double value, int exponent, double inverse);

// Counts of points in square cells, for a picture of more points than can be drawn one by
// one. Only cells that hold points are kept, so a few points far from the rest take a few
// cells, not the grid's resolution; when the cells held pass most_cells, every cell grows
// to twice its side until they are few again. Cell sides are powers of two and cells sit at
// their multiples, so the counts depend only on the points and their order, on every build.
// Points are counted per category (the colour they are drawn in; 0 when there is one).
class density_grid {
public:
    static constexpr std::size_t most_cells = std::size_t{1} << 17;

    struct cell {
        double i, j;  // the cell spans x from i * side to (i + 1) * side, y likewise
        std::uint32_t category;
        std::uint64_t count;       // 0: a free slot
        std::uint64_t first_line;  // the line of its first point
    };

    // Cells of side 2^side_exponent, or larger where a point's cell number would not fit.
    explicit density_grid(int side_exponent);

    // n points at (x, y), the first of them from line.
    void add(double x, double y, std::uint32_t category, std::uint64_t line, std::uint64_t n = 1);
    // A cell and where it hashes, so another grid can count it without working that out.
    struct hashed_cell {
        cell c;
        std::uint64_t hash;
    };
    // The cells that hold points, in the order of the slots they hash to: added to another
    // grid in this order, they touch its memory from one end to the other.
    std::vector<hashed_cell> cells_by_hash() const;
    // The cells of a grid of side 2^side_exponent, the lines of its points after
    // line_offset lines, and each category c as categories[c] where that is given.
    void add_cells(const std::vector<hashed_cell>& cells, int side_exponent,
                   std::uint64_t line_offset, const std::vector<std::uint32_t>& categories = {});

    // The cells grown to side 2^side_exponent, when that is larger than theirs.
    void grow_to(int side_exponent);

    int side_exponent() const { return exponent_; }
    double side() const;
    // The cells that hold points, in no particular order.
    std::vector<cell> cells() const;

private:
    void count(const cell& c, std::uint64_t hash);
    void count(const cell& c);
    void rehash(int slot_bits);

    int exponent_;
    double inverse_;  // 1 / side, or 0 where that is beyond a double
    double widest_;   // the largest |x| or |y| whose cell number fits at this side
    std::size_t held_ = 0;
    int slot_bits_ = 10;       // slots_.size() is 2^slot_bits_
    std::vector<cell> slots_;  // open addressing, at most 3/4 full
};
