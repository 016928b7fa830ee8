#include "svg_view.h"

#include <charconv>
#include <cmath>

std::string px(double value)
{
    // No attribute may be inf or nan, which no SVG reader takes: the view keeps every
    // number finite, and this is the last guard.
    if (!std::isfinite(value))
        value = 0;
    char text[400];
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr;
    std::string s(text, end);
    return s == "-0.00" ? "0.00" : s;
}

std::string colour_of(std::uint32_t category, bool grey)
{
    if (grey)
        return grey_dot;
    if (category == 0)
        return dot_colour;
    return category <= std::size(palette) ? palette[category - 1] : other_colour;
}

std::string shade(const std::string& colour, double share)
{
    static const char digits[] = "0123456789abcdef";
    std::string out = "#";
    for (int k = 0; k < 3; ++k) {
        int c = std::stoi(colour.substr(1 + 2 * k, 2), nullptr, 16);
        int v = static_cast<int>(std::lround(255 - share * (255 - c)));
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

view view_of(const plot_picture& p)
{
    double low_x = -1, high_x = 1, low_y = -1, high_y = 1;
    if (p.any_points || p.fixed_view) {
        low_x = p.view.low_x, high_x = p.view.high_x, low_y = p.view.low_y, high_y = p.view.high_y;
    }
    double span = std::fmax(high_x - low_x, high_y - low_y);
    // One place, or a spread too small for the arithmetic (pixels per unit would not be
    // finite): a unit around it. Far from 0 a unit may be less than a double tells apart
    // there: then a span that it does, so both axes keep a width.
    double far = std::fmax(std::fmax(std::fabs(low_x), std::fabs(high_x)),
                           std::fmax(std::fabs(low_y), std::fabs(high_y)));
    if (span == 0 || !std::isfinite(plot_side / (span * 1.1)))
        span = 1;
    double pad = p.fixed_view ? 0 : span * 0.05;
    if (!p.fixed_view && (!(low_x - pad < high_x + pad) || !(low_y - pad < high_y + pad))) {
        span = std::fmax(span, far * 0x1p-45);  // a margin of some steps of a double there
        pad = span * 0.05;
    }
    view v{low_x - pad, high_x + pad, low_y - pad, high_y + pad, 0, 0, 0};
    v.scale = plot_side / std::fmax(v.x1 - v.x0, v.y1 - v.y0);
    v.width = (v.x1 - v.x0) * v.scale;
    v.height = (v.y1 - v.y0) * v.scale;
    return v;
}
