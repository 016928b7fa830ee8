#include "density_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Cell numbers stay below 2^1000, far from overflow, and are whole doubles: exact.
constexpr int widest_cell_number_exponent = 1000;

std::uint64_t mix(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// A cell's place, whatever its category: the categories of one place sit side by side,
// and a cell can change category without moving.
std::uint64_t hash_of(double i, double j)
{
    // +0.0 for -0.0, so equal cell numbers hash alike. A whole number's bits are mostly
    // in its top bits: each is mixed before they meet.
    return mix(mix(std::bit_cast<std::uint64_t>(i + 0.0)) ^ std::bit_cast<std::uint64_t>(j + 0.0));
}

int clamp_exponent(int e) { return std::clamp(e, -1074, 1023); }

double widest_at(int exponent)
{
    return std::ldexp(1.0, std::min(exponent + widest_cell_number_exponent, 1023));
}

}  // namespace

double inverse_of(int exponent) { return exponent > -1000 ? std::ldexp(1.0, -exponent) : 0; }

// Scaling by a power of two is exact short of overflow, which the widest value allowed
// keeps away.
double cell_number(double value, int exponent, double inverse)
{
    double q = inverse != 0 ? value * inverse : std::ldexp(value, -exponent);
    // A negative value so small that the quotient rounds to -0 is still in cell -1.
    if (q == 0)
        return value < 0 ? -1.0 : 0.0;
    // floor(q), without a call or a branch the points' order could not foretell; from
    // 2^52 on every double is whole.
    if (!(std::fabs(q) < 0x1p52))
        return q;
    double n = static_cast<double>(static_cast<std::int64_t>(q));
    return n - static_cast<double>(n > q);
}

density_grid::density_grid(int side_exponent)
    : exponent_(clamp_exponent(side_exponent)),
      inverse_(inverse_of(exponent_)),
      widest_(widest_at(exponent_)),
      slots_(std::size_t{1} << slot_bits_, cell{0, 0, 0, 0, 0})
{
}

double density_grid::side() const { return std::ldexp(1.0, exponent_); }

void density_grid::add(double x, double y, std::uint32_t category, std::uint64_t line,
                       std::uint64_t n)
{
    double widest = std::fmax(std::fabs(x), std::fabs(y));
    if (widest >= widest_)
        grow_to(std::ilogb(widest) + 1 - widest_cell_number_exponent);
    count({cell_number(x, exponent_, inverse_), cell_number(y, exponent_, inverse_), category, n,
           line});
    while (held_ > most_cells)
        grow_to(exponent_ + 1);
}

void density_grid::count(const cell& added) { count(added, hash_of(added.i, added.j)); }

void density_grid::count(const cell& added, std::uint64_t hash)
{
    // The hash's top bits pick the slot, so cells in the order of their hashes fill the
    // slots in order, at any size.
    std::size_t mask = slots_.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(hash >> (64 - slot_bits_));; at = (at + 1) & mask) {
        cell& c = slots_[at];
        if (c.count == 0) {
            c = added;
            if (++held_ * 4 > slots_.size() * 3)
                rehash(slot_bits_ + 1);
            return;
        }
        if (c.i == added.i && c.j == added.j && c.category == added.category) {
            c.count += added.count;
            c.first_line = std::min(c.first_line, added.first_line);
            return;
        }
    }
}

void density_grid::rehash(int slot_bits)
{
    slot_bits_ = slot_bits;
    std::vector<cell> old(std::size_t{1} << slot_bits, cell{0, 0, 0, 0, 0});
    old.swap(slots_);
    held_ = 0;
    for (const cell& c : old)
        if (c.count != 0)
            count(c);
}

std::vector<density_grid::hashed_cell> density_grid::cells_by_hash() const
{
    std::vector<hashed_cell> held;
    held.reserve(held_);
    for (const cell& c : slots_)
        if (c.count != 0)
            held.push_back({c, hash_of(c.i, c.j)});
    std::sort(held.begin(), held.end(),
              [](const hashed_cell& a, const hashed_cell& b) { return a.hash < b.hash; });
    return held;
}

void density_grid::add_cells(const std::vector<hashed_cell>& cells, int side_exponent,
                             std::uint64_t line_offset, const std::vector<std::uint32_t>& categories)
{
    grow_to(side_exponent);
    int shift = exponent_ - side_exponent;
    double inverse = inverse_of(shift);
    for (const hashed_cell& h : cells) {
        cell c = h.c;
        c.first_line += line_offset;
        if (c.category < categories.size())
            c.category = categories[c.category];
        if (shift == 0) {
            count(c, h.hash);
        } else {
            c.i = cell_number(c.i, shift, inverse);
            c.j = cell_number(c.j, shift, inverse);
            count(c);
        }
    }
    while (held_ > most_cells)
        grow_to(exponent_ + 1);
}

void density_grid::grow_to(int side_exponent)
{
    side_exponent = clamp_exponent(side_exponent);
    if (side_exponent <= exponent_)
        return;
    int shift = side_exponent - exponent_;
    exponent_ = side_exponent;
    inverse_ = inverse_of(exponent_);
    widest_ = widest_at(exponent_);
    double inverse = inverse_of(shift);
    // The cells that remain are fewer; the slots may stay as many.
    std::vector<cell> old(slots_.size(), cell{0, 0, 0, 0, 0});
    old.swap(slots_);
    held_ = 0;
    for (const cell& c : old)
        if (c.count != 0)
            count({cell_number(c.i, shift, inverse), cell_number(c.j, shift, inverse), c.category,
                   c.count, c.first_line});
}

std::vector<density_grid::cell> density_grid::cells() const
{
    std::vector<cell> held;
    held.reserve(held_);
    for (const cell& c : slots_)
        if (c.count != 0)
            held.push_back(c);
    return held;
}
