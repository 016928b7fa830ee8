/*
 * Picks a round step for an axis and lays out labelled ticks at its multiples. ticks_between
 * expects the kind of step tick_step_for returns: it reads the power of ten back out of it to
 * choose the offset, the decimals and the unit of the labels.
 */
#include "axis_ticks.h"

#include <charconv>
#include <cmath>

namespace {

// The power of ten of a step made by tick_step_for, and its factor (1, 2 or 5).
int exponent_of(double step)
{
    // log10 of 0.001 may come out just under -3; the nudge keeps floor from making that -4.
    return static_cast<int>(std::floor(std::log10(step) + 1e-9));
}

std::string fixed(double value, int decimals)
{
    char text[400];
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    std::string s(text, end);
    // -0 reads as 0.
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-')
        s.erase(0, 1);
    return s;
}

std::string shortest(double value)
{
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace

double tick_step_for(double span)
{
    // A span of 100 gives raw 12.5 and power 10, so factor 2 is the first to reach it: step 20.
    double raw = span / 8;
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    if (!(power > 0))
        power = 1e-300;
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (power * factor >= raw * (1 - 1e-12))
            return power * factor;
    return power * 10;
}

axis_ticks ticks_between(double low, double high, double step)
{
    axis_ticks ticks;
    double start = std::ceil(low / step) * step;
    int e = exponent_of(step);
    double unit = std::pow(10.0, e);
    double widest = std::fmax(std::fabs(start), std::fabs(high));
    if (widest / unit >= 1e5) {
        double round = unit * 100;
        // From 1000003 with step 1, round is 100 and the offset 1000000, so the first tick is
        // labelled 3.
        ticks.offset = std::floor(start / round) * round;
        ticks.note = ticks.offset < 0 ? " + " + shortest(-ticks.offset)
                                      : " - " + shortest(ticks.offset);
    }
    // Counted out from the first, near 0: far from 0 adding a step may change nothing.
    double first = start - ticks.offset, last = high - ticks.offset;
    for (int i = 0; i <= 100 && first + i * step <= last; ++i)
        ticks.at.push_back(first + i * step);
    // A step of 0.02 has e = -2 and gets two decimals; with a step of 2e6 the tick at 4e6 reads 4.
    bool in_powers = e < -4 || e > 5;
    if (in_powers)
        ticks.note += " (\u00d71e" + std::to_string(e) + ")";
    for (double value : ticks.at)
        ticks.text.push_back(in_powers ? fixed(value / unit, 0) : fixed(value, e < 0 ? -e : 0));
    return ticks;
}
