#include "svg_plot.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <vector>

#include "placement.h"
#include "xml_text.h"

namespace {

constexpr double plot_side = 720;  // the longer side of the plotted area, in pixels
constexpr double margin_left = 80, margin_right = 24, margin_top = 44, margin_bottom = 48;
constexpr double dot_radius = 3;
constexpr double stroke_length = 12;  // from the dot's centre towards the angle

// Pixels with two decimals: std::to_chars rounds the same on every build.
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

// A tick step of 1, 2 or 5 times a power of ten, no shorter than raw, and its decimals.
struct tick_step {
    double step;
    int decimals;
};

tick_step tick_step_for(double raw)
{
    double power = 1;
    int exponent = 0;
    while (power * 10 <= raw) {
        power *= 10;
        ++exponent;
    }
    while (power > raw && power > 1e-300) {
        power /= 10;
        --exponent;
    }
    for (double factor : {1.0, 2.0, 5.0})
        if (power * factor >= raw)
            return {power * factor, exponent < 0 ? -exponent : 0};
    return {power * 10, exponent + 1 < 0 ? -(exponent + 1) : 0};
}

// The tick numbers n (ticks at n * step) from first to last: few, as the step is a part
// of the span, and counted out, since far from 0 adding 1 to n may change nothing.
std::vector<double> tick_numbers(double first, double last)
{
    std::vector<double> numbers;
    for (int i = 0; first + i <= last && i <= 100; ++i)
        numbers.push_back(first + i);
    return numbers;
}

std::string tick_text(double n, const tick_step& step)
{
    char text[400];
    double value = n == 0 ? 0.0 : n * step.step;
    char* end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, step.decimals).ptr;
    return std::string(text, end);
}

// Where the table's units land in the picture.
struct view {
    double x0, x1, y0, y1;  // the units in view
    double scale;           // pixels per unit
    double width, height;   // of the plotted area

    double to_x(double x) const { return margin_left + (x - x0) * scale; }
    double to_y(double y) const { return margin_top + (y1 - y) * scale; }
};

view view_of(const plot_picture& p)
{
    double low_x = -1, high_x = 1, low_y = -1, high_y = 1;
    if (p.points != 0) {
        low_x = p.low_x, high_x = p.high_x, low_y = p.low_y, high_y = p.high_y;
    }
    double span = std::fmax(high_x - low_x, high_y - low_y);
    // One place, or a spread too small for the arithmetic (pixels per unit would not be
    // finite): a unit around it.
    if (span == 0 || !std::isfinite(plot_side / (span * 1.1)))
        span = 1;
    double pad = p.fixed_view ? 0 : span * 0.05;
    view v{low_x - pad, high_x + pad, low_y - pad, high_y + pad, 0, 0, 0};
    v.scale = plot_side / std::fmax(v.x1 - v.x0, v.y1 - v.y0);
    v.width = (v.x1 - v.x0) * v.scale;
    v.height = (v.y1 - v.y0) * v.scale;
    return v;
}

void write_axes(const view& v, text_writer& out)
{
    tick_step step = tick_step_for(std::fmax(v.x1 - v.x0, v.y1 - v.y0) / 8);
    std::vector<double> xs =
        tick_numbers(std::ceil(v.x0 / step.step), std::floor(v.x1 / step.step));
    std::vector<double> ys =
        tick_numbers(std::ceil(v.y0 / step.step), std::floor(v.y1 / step.step));
    std::string left = px(margin_left), right = px(margin_left + v.width);
    std::string top = px(margin_top), bottom = px(margin_top + v.height);
    out.write_line("<g stroke=\"#e4e4e4\" stroke-width=\"1\">");
    for (double n : xs) {
        std::string x = px(v.to_x(n * step.step));
        out.write_line("<line x1=\"" + x + "\" y1=\"" + top + "\" x2=\"" + x + "\" y2=\"" +
                       bottom + "\"/>");
    }
    for (double n : ys) {
        std::string y = px(v.to_y(n * step.step));
        out.write_line("<line x1=\"" + left + "\" y1=\"" + y + "\" x2=\"" + right + "\" y2=\"" +
                       y + "\"/>");
    }
    out.write_line("</g>");
    // The axes through the origin, where they are in view.
    out.write_line("<g stroke=\"#909090\" stroke-width=\"1\">");
    if (v.x0 <= 0 && v.x1 >= 0)
        out.write_line("<line x1=\"" + px(v.to_x(0)) + "\" y1=\"" + top + "\" x2=\"" +
                       px(v.to_x(0)) + "\" y2=\"" + bottom + "\"/>");
    if (v.y0 <= 0 && v.y1 >= 0)
        out.write_line("<line x1=\"" + left + "\" y1=\"" + px(v.to_y(0)) + "\" x2=\"" + right +
                       "\" y2=\"" + px(v.to_y(0)) + "\"/>");
    out.write_line("</g>");
    out.write_line("<rect x=\"" + left + "\" y=\"" + top + "\" width=\"" + px(v.width) +
                   "\" height=\"" + px(v.height) + "\" fill=\"none\" stroke=\"#404040\"/>");
    out.write_line("<g fill=\"#404040\" text-anchor=\"middle\">");
    for (double n : xs)
        out.write_line("<text x=\"" + px(v.to_x(n * step.step)) + "\" y=\"" +
                       px(margin_top + v.height + 18) + "\">" + tick_text(n, step) + "</text>");
    out.write_line("</g>");
    out.write_line("<g fill=\"#404040\" text-anchor=\"end\">");
    for (double n : ys)
        out.write_line("<text x=\"" + px(margin_left - 6) + "\" y=\"" +
                       px(v.to_y(n * step.step) + 4) + "\">" + tick_text(n, step) + "</text>");
    out.write_line("</g>");
}

void write_points(const plot_picture& p, const view& v, text_writer& out)
{
    // Strokes first, so each dot shows whole over the start of its own.
    out.write_line("<path fill=\"none\" stroke=\"#d03020\" stroke-width=\"1.5\" d=\"");
    for (const point& q : p.each) {
        if (!std::isfinite(q.a))
            continue;  // no direction to show
        rotation turn = rotation_by(q.a);  // the angle as rotation turns by it
        out.write_line("M" + px(v.to_x(q.x)) + " " + px(v.to_y(q.y)) + "l" +
                       px(stroke_length * turn.cos_theta) + " " +
                       px(-stroke_length * turn.sin_theta));
    }
    out.write_line("\"/>");
    out.write_line("<g fill=\"#1f5fbf\">");
    for (const point& q : p.each)
        out.write_line("<circle cx=\"" + px(v.to_x(q.x)) + "\" cy=\"" + px(v.to_y(q.y)) +
                       "\" r=\"" + px(dot_radius) + "\"/>");
    out.write_line("</g>");
    if (p.labels.empty())
        return;
    out.write_line("<g fill=\"#202020\" font-size=\"10\">");
    for (std::size_t i = 0; i < p.each.size() && i < p.labels.size(); ++i)
        out.write_line("<text x=\"" + px(v.to_x(p.each[i].x) + 5) + "\" y=\"" +
                       px(v.to_y(p.each[i].y) - 5) + "\">" + p.labels[i] + "</text>");
    out.write_line("</g>");
}

// Each point beyond a view set by hand as a small triangle on the view's edge, its tip
// pointing the point's way.
void write_marks(const plot_picture& p, const view& v, text_writer& out)
{
    if (p.marks.empty())
        return;
    out.write_line("<g fill=\"#d03020\">");
    for (const point& q : p.marks) {
        double x = std::clamp(q.x, v.x0, v.x1), y = std::clamp(q.y, v.y0, v.y1);
        double dx = q.x - x, dy = q.y - y;  // towards the point, in units; y up
        double length = std::hypot(dx, dy);
        if (!(length > 0) || !std::isfinite(length))
            continue;
        double ux = dx / length, uy = -dy / length;  // in pixels: y down
        double tip_x = v.to_x(x), tip_y = v.to_y(y);
        double base_x = tip_x - 8 * ux, base_y = tip_y - 8 * uy;
        out.write_line("<path d=\"M" + px(tip_x) + " " + px(tip_y) + "L" + px(base_x - 4 * uy) +
                       " " + px(base_y + 4 * ux) + "L" + px(base_x + 4 * uy) + " " +
                       px(base_y - 4 * ux) + "Z\"/>");
    }
    out.write_line("</g>");
}

void write_density(const density_grid& grid, const view& v, text_writer& out)
{
    int most = 1;  // the darkest level: the bits of the largest count
    for (int j = 0; j < density_grid::cells; ++j)
        for (int i = 0; i < density_grid::cells; ++i)
            most = std::max(most, static_cast<int>(std::bit_width(grid.count(i, j))));
    double size = grid.cell_size();
    std::string side = px(size * v.scale);
    out.write_line("<g fill=\"#1f5fbf\" clip-path=\"url(#plot)\">");
    for (int j = 0; j < density_grid::cells; ++j)
        for (int i = 0; i < density_grid::cells; ++i) {
            std::uint64_t n = grid.count(i, j);
            if (n == 0)
                continue;
            // A cell twice as full is a step darker; one point is still seen.
            int level = static_cast<int>(std::bit_width(n));
            double opacity = most == 1 ? 1 : 0.2 + 0.8 * (level - 1) / (most - 1);
            out.write_line("<rect x=\"" + px(v.to_x((grid.origin_x() + i) * size)) + "\" y=\"" +
                           px(v.to_y((grid.origin_y() + j + 1) * size)) + "\" width=\"" + side +
                           "\" height=\"" + side + "\" fill-opacity=\"" + px(opacity) + "\"/>");
        }
    out.write_line("</g>");
}

}  // namespace

void write_svg(const plot_picture& p, text_writer& out)
{
    view v = view_of(p);
    std::string width = px(margin_left + v.width + margin_right);
    std::string height = px(margin_top + v.height + margin_bottom);
    std::string title = xml_text(p.name) + ": " + std::to_string(p.points) +
                        (p.points == 1 ? " point" : " points") +
                        (p.density ? ", drawn as density (darker cells hold more)" : "") +
                        (p.outside != 0 ? ", " + std::to_string(p.outside) +
                                              " outside the view, marked on its edge"
                                        : "");
    out.write_line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    out.write_line("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width +
                   "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
                   "\" font-family=\"sans-serif\" font-size=\"12\">");
    out.write_line("<title>" + title + "</title>");
    out.write_line("<defs><clipPath id=\"plot\"><rect x=\"" + px(margin_left) + "\" y=\"" +
                   px(margin_top) + "\" width=\"" + px(v.width) + "\" height=\"" +
                   px(v.height) + "\"/></clipPath></defs>");
    out.write_line("<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#ffffff\"/>");
    out.write_line("<text x=\"" + px(margin_left) + "\" y=\"26\" font-size=\"14\">" + title +
                   "</text>");
    write_axes(v, out);
    if (!p.x_name.empty())
        out.write_line("<text x=\"" + px(margin_left + v.width / 2) + "\" y=\"" +
                       px(margin_top + v.height + 38) + "\" text-anchor=\"middle\">" +
                       p.x_name + "</text>");
    if (!p.y_name.empty())
        out.write_line("<text transform=\"translate(16 " + px(margin_top + v.height / 2) +
                       ") rotate(-90)\" text-anchor=\"middle\">" + p.y_name + "</text>");
    if (p.density)
        write_density(*p.density, v, out);
    else
        write_points(p, v, out);
    write_marks(p, v, out);
    if (v.x0 <= 0 && v.x1 >= 0 && v.y0 <= 0 && v.y1 >= 0)
        out.write_line("<circle cx=\"" + px(v.to_x(0)) + "\" cy=\"" + px(v.to_y(0)) +
                       "\" r=\"6\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"/>");
    out.write_line("</svg>");
}
