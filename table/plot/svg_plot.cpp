/*
 * Writes layers of points as SVG text, back to front, since SVG paints later elements over earlier
 * ones. write_svg fixes the view, then chooses for each layer between single dots (write_points)
 * and shaded cells (density_of, then write_density). A vector of shown_density in step with
 * p.layers carries the choice: an entry without cells sends its layer to write_points. Names and
 * labels go out as they come, so they must already be XML text. p.layers must hold at least one
 * layer, as the last gives the title and the density legend.
 */
#include "svg_plot.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "axis_ticks.h"
#include "svg_view.h"
#include "placement.h"

namespace {

// The counts of a layer in cells as drawn: per cell its points and the category most of
// them have, in rows from the top.
struct shown_cell {
    // Indices, not units: the cell spans i * side to (i + 1) * side in x, and likewise for j in y,
    // with j growing upwards.
    double i, j;
    std::uint64_t count;
    std::uint32_t category;
};

struct shown_density {
    double side = 1;  // in units
    std::vector<shown_cell> cells;
    std::uint64_t most = 0;  // the fullest cell's count
};

// Unless the layer's own cells are larger, the side is more than 1/256 and at most 1/128 of the
// view's longer side: for 300 units, 300 / 256 is 1.17, ilogb gives 0, and cells are 2^1 = 2 units
// wide.
shown_density density_of(const picture_layer& layer, const plot_picture& p, const view& v)
{
    // A cell of the picture is a power of two units wide, about 1/256 of the view.
    int exponent = std::ilogb(std::fmax(v.x1 - v.x0, v.y1 - v.y0) / 256) + 1;
    const density_grid* counted = layer.points->grid();
    // Counts already gathered in cells can be merged but not split, so the picture's cells are no
    // finer than the layer's own.
    density_grid grid(counted ? std::max(exponent, counted->side_exponent()) : exponent);
    if (counted) {
        for (const density_grid::cell& c : counted->cells()) {
            frame_box e = layer.points->extent_of(c);
            double x = (e.low_x + e.high_x) / 2, y = (e.low_y + e.high_y) / 2;
            // With a fixed view, cells whose middle is outside stay in, since part of them may
            // reach into view; the clip path in write_density cuts off the rest.
            if (!p.view.holds(x, y) && !p.fixed_view)
                continue;  // beyond the view: marked on its edge
            grid.add(x, y, c.category, c.first_line, c.count);
        }
    } else {
        for (const held_point& h : layer.points->held())
            if (p.view.holds(h.p.x, h.p.y))
                grid.add(h.p.x, h.p.y, h.category, h.line);
    }
    std::vector<density_grid::cell> cells = grid.cells();
    // The loop below needs the entries of one cell side by side, which ordering by j, then i,
    // brings about; the order by category settles ties.
    std::sort(cells.begin(), cells.end(), [](const density_grid::cell& a, const density_grid::cell& b) {
        if (a.j != b.j)
            return a.j > b.j;
        if (a.i != b.i)
            return a.i < b.i;
        return a.category < b.category;
    });
    shown_density shown;
    shown.side = grid.side();
    std::uint64_t best = 0;
    for (const density_grid::cell& c : cells) {
        if (shown.cells.empty() || shown.cells.back().i != c.i || shown.cells.back().j != c.j) {
            shown.cells.push_back({c.i, c.j, 0, c.category});
            best = 0;
        }
        shown_cell& s = shown.cells.back();
        s.count += c.count;
        // Strictly more, so the lowest category wins a tie: counts of 5, 7 and 7 for categories 1,
        // 2 and 3 give a cell of 19 points in category 2.
        if (c.count > best) {
            best = c.count;
            s.category = c.category;
        }
        shown.most = std::max(shown.most, s.count);
    }
    return shown;
}

// Too many points, or too close, to tell apart one by one.
bool is_crowded(const picture_layer& layer, const view& v)
{
    // Such a layer no longer holds its single points, so cells are the one way to draw it.
    if (layer.points->grid())
        return true;
    const std::vector<held_point>& held = layer.points->held();
    if (held.size() < fewest_crowded)
        return false;
    std::unordered_set<std::uint64_t> spots;
    double spot = 2 * dot_radius;
    for (const held_point& h : held) {
        // Points left of the view or above it go to index 0, as a negative value must not be cast
        // to an unsigned type.
        auto i = static_cast<std::uint64_t>(std::fmax(0, (h.p.x - v.x0) * v.scale / spot));
        auto j = static_cast<std::uint64_t>(std::fmax(0, (v.y1 - h.p.y) * v.scale / spot));
        // Both indices are capped at 2^20, which fits in 21 bits, so i shifted by 21 and j share
        // one key without overlapping.
        spots.insert(std::min<std::uint64_t>(i, 1u << 20) << 21 | std::min<std::uint64_t>(j, 1u << 20));
    }
    // 1200 points on 500 spots make 2.4 to a spot, more than crowd_per_spot, and count as crowded;
    // 1000 on 500 do not.
    return static_cast<double>(held.size()) > crowd_per_spot * static_cast<double>(spots.size());
}

void write_axes(const plot_picture& p, const view& v, text_writer& out)
{
    double step = tick_step_for(std::fmax(v.x1 - v.x0, v.y1 - v.y0));
    axis_ticks xs = ticks_between(v.x0, v.x1, step), ys = ticks_between(v.y0, v.y1, step);
    // A tick lies at offset + at. The view's edge is subtracted from the offset before at is
    // added, as far from 0 the plain sum would lose at: 1e17 + 3 is 1e17 in a double.
    auto tick_x = [&](double at) { return px(margin_left + ((xs.offset - v.x0) + at) * v.scale); };
    auto tick_y = [&](double at, double shift = 0) {
        return px(margin_top + ((v.y1 - ys.offset) - at) * v.scale + shift);
    };
    std::string left = px(margin_left), right = px(margin_left + v.width);
    std::string top = px(margin_top), bottom = px(margin_top + v.height);
    out.write_line("<g stroke=\"#e4e4e4\" stroke-width=\"1\">");
    for (double at : xs.at)
        out.write_line("<line x1=\"" + tick_x(at) + "\" y1=\"" + top + "\" x2=\"" + tick_x(at) +
                       "\" y2=\"" + bottom + "\"/>");
    for (double at : ys.at)
        out.write_line("<line x1=\"" + left + "\" y1=\"" + tick_y(at) + "\" x2=\"" + right +
                       "\" y2=\"" + tick_y(at) + "\"/>");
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
    for (std::size_t k = 0; k < xs.at.size(); ++k)
        out.write_line("<text x=\"" + tick_x(xs.at[k]) + "\" y=\"" +
                       px(margin_top + v.height + 18) + "\">" + xs.text[k] + "</text>");
    out.write_line("</g>");
    out.write_line("<g fill=\"#404040\" text-anchor=\"end\">");
    for (std::size_t k = 0; k < ys.at.size(); ++k)
        out.write_line("<text x=\"" + px(margin_left - 6) + "\" y=\"" + tick_y(ys.at[k], 4) +
                       "\">" + ys.text[k] + "</text>");
    out.write_line("</g>");
    out.write_line("<text x=\"" + px(margin_left + v.width / 2) + "\" y=\"" +
                   px(margin_top + v.height + 40) + "\" text-anchor=\"middle\">" + p.x_name +
                   xs.note + "</text>");
    out.write_line("<text transform=\"translate(16 " + px(margin_top + v.height / 2) +
                   ") rotate(-90)\" text-anchor=\"middle\">" + p.y_name + ys.note + "</text>");
}

// The width a label takes at font size 10, about: characters, not bytes, count.
double label_width(const std::string& text)
{
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx and are skipped: é, two
    // bytes long, counts once and takes 6 pixels.
    std::size_t characters = 0;
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80;
    return 6.0 * static_cast<double>(characters);
}

// Goes over the held points for strokes, then dots, then labels, so the later lie on top; points
// outside p.view are skipped in each of the three. A layer counted in cells holds no points and
// shows nothing here.
void write_points(const picture_layer& layer, const plot_picture& p, const view& v,
                  text_writer& out)
{
    const std::vector<held_point>& held = layer.points->held();
    bool coloured = !p.categories.empty();
    // Strokes first, so each dot shows whole over the start of its own.
    out.write_line(std::string("<path fill=\"none\" stroke=\"") +
                   (layer.grey ? grey_stroke : coloured ? category_stroke : stroke_colour) +
                   "\" stroke-width=\"1.5\" d=\"");
    // The d attribute opened above stays open through this loop, so what is written here must be
    // path data until the closing quote below.
    for (const held_point& h : held) {
        if (!std::isfinite(h.p.a) || !p.view.holds(h.p.x, h.p.y))
            continue;  // no direction to show, or beyond the view
        rotation turn = rotation_by(h.p.a);  // the angle as rotation turns by it
        // A relative line from the dot's centre, its y negated since pixels run down: at 90
        // degrees the cosine is 0 and the sine 1, and the stroke goes 18 pixels straight up.
        out.write_line("M" + px(v.to_x(h.p.x)) + " " + px(v.to_y(h.p.y)) + "l" +
                       px(stroke_length * turn.cos_theta) + " " +
                       px(-stroke_length * turn.sin_theta));
    }
    out.write_line("\"/>");
    // A group per colour, in the colours' order.
    std::vector<std::uint32_t> categories;
    for (const held_point& h : held)
        categories.push_back(layer.grey ? 0 : h.category);
    std::sort(categories.begin(), categories.end());
    categories.erase(std::unique(categories.begin(), categories.end()), categories.end());
    for (std::uint32_t category : categories) {
        out.write_line("<g fill=\"" + colour_of(category, layer.grey) + "\">");
        for (const held_point& h : held)
            if ((layer.grey ? 0 : h.category) == category && p.view.holds(h.p.x, h.p.y))
                out.write_line("<circle cx=\"" + px(v.to_x(h.p.x)) + "\" cy=\"" +
                               px(v.to_y(h.p.y)) + "\" r=\"" + px(dot_radius) + "\"/>");
        out.write_line("</g>");
    }
    const std::vector<std::string>& labels = layer.points->labels();
    if (labels.empty())
        return;
    double right = margin_left + v.width, top = margin_top;
    out.write_line("<g fill=\"#202020\" font-size=\"10\">");
    // The label at i belongs to the held point at i; there may be fewer labels than points, as the
    // layer keeps them up to a limit.
    for (std::size_t i = 0; i < held.size() && i < labels.size(); ++i) {
        if (!p.view.holds(held[i].p.x, held[i].p.y))
            continue;
        double x = v.to_x(held[i].p.x), y = v.to_y(held[i].p.y);
        // Kept inside the plotted area: to the dot's left near the right edge, below it
        // near the top.
        bool leftwards = x + 5 + label_width(labels[i]) > right;
        // The plotted area starts at 44: a dot at 50 would put the baseline at 45, less than 54,
        // so it goes to 64; a dot at 60 keeps 55.
        double ty = y - 5 < top + 10 ? y + 14 : y - 5;
        out.write_line("<text x=\"" + px(leftwards ? x - 5 : x + 5) + "\" y=\"" + px(ty) +
                       (leftwards ? "\" text-anchor=\"end\">" : "\">") + labels[i] + "</text>");
    }
    out.write_line("</g>");
}

// Each point beyond the view as a small triangle on the view's edge, its tip pointing the
// point's way.
void write_marks(const picture_layer& layer, const view& v, text_writer& out)
{
    if (layer.beyond.first.empty())
        return;
    out.write_line(std::string("<g fill=\"") + (layer.grey ? grey_dot : stroke_colour) + "\">");
    for (const point& q : layer.beyond.first) {
        double x = std::clamp(q.x, v.x0, v.x1), y = std::clamp(q.y, v.y0, v.y1);
        double dx = q.x - x, dy = q.y - y;  // towards the point, in units; y up
        double length = std::hypot(dx, dy);
        // A point within the view's bounds has no direction to show, and an infinite distance
        // gives none that can be drawn; the negated test catches NaN as well.
        if (!(length > 0) || !std::isfinite(length))
            continue;
        double ux = dx / length, uy = -dy / length;  // in pixels: y down
        double tip_x = v.to_x(x), tip_y = v.to_y(y);
        // The base lies 8 pixels back from the tip, its corners 4 pixels to either side at right
        // angles to the direction: for a point straight to the right, with the tip at (800, 300),
        // they are (792, 304) and (792, 296).
        double base_x = tip_x - 8 * ux, base_y = tip_y - 8 * uy;
        out.write_line("<path d=\"M" + px(tip_x) + " " + px(tip_y) + "L" + px(base_x - 4 * uy) +
                       " " + px(base_y + 4 * ux) + "L" + px(base_x + 4 * uy) + " " +
                       px(base_y - 4 * ux) + "Z\"/>");
    }
    out.write_line("</g>");
}

// A cell twice as full is a step darker; one point is still seen.
int level_of(std::uint64_t count) { return static_cast<int>(std::bit_width(count)); }

// Levels spread evenly from 0.2 to 1: with most at 5, level 3 gives 0.2 + 0.8 * 2 / 4 = 0.6. A
// single level takes full strength, which also avoids dividing by 0.
double share_of(int level, int most)
{
    return most == 1 ? 1 : 0.2 + 0.8 * (level - 1) / (most - 1);
}

void write_density(const picture_layer& layer, const shown_density& shown, const view& v,
                   text_writer& out)
{
    int most = level_of(shown.most);
    double side = shown.side * v.scale;
    // Half a pixel over the next cell: opaque cells meet without a seam.
    std::string extent = px(side + 0.5);
    // Cells lie on their own grid, not on the view's bounds, so those at the edge reach over it;
    // the clip path that write_svg defines as plot cuts them there.
    out.write_line("<g clip-path=\"url(#plot)\" shape-rendering=\"crispEdges\">");
    for (const shown_cell& c : shown.cells) {
        std::string fill =
            shade(colour_of(c.category, layer.grey), share_of(level_of(c.count), most));
        // A rect is placed by its top left corner, and j grows upwards, so its top is the cell
        // edge at j + 1.
        out.write_line("<rect x=\"" + px(v.to_x(c.i * shown.side)) + "\" y=\"" +
                       px(v.to_y((c.j + 1) * shown.side)) + "\" width=\"" + extent +
                       "\" height=\"" + extent + "\" fill=\"" + fill + "\"/>");
    }
    out.write_line("</g>");
}

// The counts that level_of puts in a level, which must be 1 or more: level 3 holds 4 to 7. The
// highest level ends at the fullest cell's count, so with 20 points there level 5 runs from 16 to
// 20; level 1 is the single number 1.
std::string count_range(int level, int most, std::uint64_t fullest)
{
    std::uint64_t low = std::uint64_t{1} << (level - 1);
    std::uint64_t high = level == most ? fullest : (low << 1) - 1;
    return low == high ? std::to_string(low) : std::to_string(low) + "\u2013" + std::to_string(high);
}

// Beside the plotted area: the colours of the categories, the shades of the density and
// the tables compared, where the picture has them. Gives where its last line ends; with
// no out it only measures, so the picture can be made tall enough to hold it.
double write_legend(const plot_picture& p, const std::vector<shown_density>& densities,
                    const view& v, text_writer* out)
{
    // y is moved on by heading and row whether or not there is an out, so measuring and writing
    // end at the same height.
    double x = margin_left + v.width + 20, y = margin_top + 4;
    auto write = [&](const std::string& line) {
        if (out)
            out->write_line(line);
    };
    auto heading = [&](const std::string& text) {
        y += y > margin_top + 4 ? 30 : 14;
        write("<text x=\"" + px(x) + "\" y=\"" + px(y) + "\" font-weight=\"bold\">" + text +
              "</text>");
        y += 6;
    };
    auto row = [&](const std::string& fill, bool square, const std::string& text) {
        y += 16;
        if (square)
            write("<rect x=\"" + px(x) + "\" y=\"" + px(y - 10) +
                  "\" width=\"12\" height=\"12\" fill=\"" + fill + "\"/>");
        else
            write("<circle cx=\"" + px(x + 6) + "\" cy=\"" + px(y - 4) + "\" r=\"4\" fill=\"" + fill +
                  "\"/>");
        write("<text x=\"" + px(x + 20) + "\" y=\"" + px(y) + "\">" + text + "</text>");
    };
    write("<g font-size=\"11\" fill=\"#202020\">");
    if (!p.categories.empty()) {
        heading(p.category_name);
        // Category 0 stands for none, so the value at index k has the colour of category k + 1.
        for (std::size_t k = 0; k < p.categories.size(); ++k)
            row(colour_of(static_cast<std::uint32_t>(k + 1), false), false, p.categories[k]);
        if (p.other_category)
            row(other_colour, false, "other");
    }
    const shown_density& top = densities.back();
    if (!top.cells.empty()) {
        heading("points per cell");
        std::string base = p.categories.empty() ? dot_colour : other_colour;
        int most = level_of(top.most);
        for (int level = 1; level <= most; ++level)
            row(shade(base, share_of(level, most)), true, count_range(level, most, top.most));
    }
    if (p.layers.size() > 1) {
        heading("tables");
        for (auto layer = p.layers.rbegin(); layer != p.layers.rend(); ++layer)
            row(layer->grey ? grey_dot : dot_colour, false, layer->name);
    }
    write("</g>");
    return y + 6;  // below the last row's letters
}

std::string points_text(std::uint64_t n)
{
    return std::to_string(n) + (n == 1 ? " point" : " points");
}

}  // namespace

// The view comes first, as is_crowded and density_of work in it; the densities come next, as the
// legend, the title and the drawing depend on them. The size stands in the opening svg tag, so the
// legend is measured before a line is written.
void write_svg(const plot_picture& p, text_writer& out)
{
    view v = view_of(p);
    std::vector<shown_density> densities;
    for (const picture_layer& layer : p.layers) {
        densities.push_back(is_crowded(layer, v) ? density_of(layer, p, v) : shown_density{});
    }
    bool legend = !p.categories.empty() || !densities.back().cells.empty() || p.layers.size() > 1;
    std::string width = px(margin_left + v.width + margin_right + (legend ? legend_width : 0));
    // A short view still holds its whole legend.
    std::string height = px(std::fmax(margin_top + v.height + margin_bottom,
                                      legend ? write_legend(p, densities, v, nullptr) + 12 : 0));
    const picture_layer& top = p.layers.back();
    std::uint64_t beyond = 0;
    for (const picture_layer& layer : p.layers)
        beyond += layer.beyond.count;
    std::string title = top.name + ": " + points_text(top.points->points()) +
                        (!densities.back().cells.empty() ? ", drawn as density (darker cells hold more)" : "");
    if (p.layers.size() > 1)
        title += ", over " + p.layers.front().name + ": " +
                 points_text(p.layers.front().points->points()) + " in grey";
    if (beyond != 0)
        title += ", " + std::to_string(beyond) +
                 (p.fixed_view ? " outside the view, marked on its edge"
                               : " far from the rest, marked on the view's edge");
    out.write_line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    out.write_line("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width +
                   "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
                   "\" font-family=\"sans-serif\" font-size=\"12\">");
    out.write_line("<title>" + title + "</title>");
    out.write_line("<defs><clipPath id=\"plot\"><rect x=\"" + px(margin_left) + "\" y=\"" +
                   px(margin_top) + "\" width=\"" + px(v.width) + "\" height=\"" +
                   px(v.height) + "\"/></clipPath></defs>");
    // An SVG has no background of its own; without this, whatever lies behind the picture would
    // show through.
    out.write_line("<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#ffffff\"/>");
    out.write_line("<text x=\"" + px(margin_left) + "\" y=\"26\" font-size=\"14\">" + title +
                   "</text>");
    write_axes(p, v, out);
    // The origin under the data, so a point there shows whole.
    if (v.x0 <= 0 && v.x1 >= 0 && v.y0 <= 0 && v.y1 >= 0)
        out.write_line("<circle cx=\"" + px(v.to_x(0)) + "\" cy=\"" + px(v.to_y(0)) +
                       "\" r=\"6\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"/>");
    for (std::size_t k = 0; k < p.layers.size(); ++k) {
        if (!densities[k].cells.empty())
            write_density(p.layers[k], densities[k], v, out);
        else
            write_points(p.layers[k], p, v, out);
        write_marks(p.layers[k], v, out);
    }
    // Takes the same arguments as when the height was measured, apart from out; otherwise the
    // legend could run past the picture's end.
    if (legend)
        write_legend(p, densities, v, &out);
    out.write_line("</svg>");
}
