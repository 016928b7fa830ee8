#pragma once

#include <string>
#include <vector>

// The ticks along one axis: where they are, in the table's units, and their labels, with
// just the digits that tell them apart. Where the values are large beside the step, the
// labels count from an offset, and where the step is very large or very small, in a power
// of ten; the axis name then says so once (note: " - 1e+15", " (×1e-300)").
struct axis_ticks {
    double offset = 0;          // the ticks are at offset + each of at: near 0, so that
    std::vector<double> at;     // they stay apart where the values are far from 0
    std::vector<std::string> text;
    std::string note;
};

// The step between ticks for a view span units long: 1, 2 or 5 times a power of ten, the
// shortest that gives at most about 8 of them.
double tick_step_for(double span);

// The ticks from low to high, step apart (at most 101 of them).
axis_ticks ticks_between(double low, double high, double step);
