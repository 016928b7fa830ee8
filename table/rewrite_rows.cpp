/*
 * Shifts or turns the points of a table line by line: a line is split, its x, y and angle are read
 * into a point, the point is moved, and the cells are written again in their order. rewrite_rows
 * gives run_command_pass a way to make point_rewrite objects, each with its own split fields and
 * reader. merge joins what the readers saw, and after adds it to the warnings.
 */
#include "rewrite_rows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "diagnostic_text.h"
#include "field_calls.h"
#include "sine_cosine.h"
#include "file_policy.h"
#include "parallel_pass.h"
#include "point_cells.h"
#include "text_values.h"

namespace {

constexpr double pi = 3.141592653589793;

// Offset or rotation of each line: the point read, moved, and the cells written again.
class point_rewrite {
public:
    point_rewrite(const rewrite_inputs& inputs, std::string_view input_path,
                  warning_list& warnings)
        : params_(inputs.params),
          transform_(inputs.transform),
          start_(inputs.header),
          rotation_(rotation_by(inputs.params.da)),
          cell_reader_(inputs.params),
          input_path_(input_path),
          warnings_(&warnings)
    {
    }

    void starts_table() { start_.starts_table(); }

    void line(std::string_view line, std::uint64_t number, text_writer& out)
    {
        // The header is copied before any split, so its names are never read as numbers.
        if (start_.is_header(number)) {
            out.write_line(line);
            return;
        }
        const placement_params& params = params_;
        std::ptrdiff_t n = fields_.split(line);
        point p = cell_reader_.read(fields_, n, number, start_.is_line_one(number));
        if (transform_ == point_transform::offset)
            offset_point(p, params);
        else
            rotate_point(p, rotation_);
        auto is_number_cell = [&](std::ptrdiff_t i) {
            return i == params.column_x || i == params.column_y || i == params.column_a;
        };
        // Only the n cells the line has are written, so a column beyond n adds no cell.
        for (std::ptrdiff_t i = 1; i <= n; ++i) {
            if (i == params.column_x) {
                write_number_cell(out, i, n, p.x);
            } else if (i == params.column_y) {
                write_number_cell(out, i, n, p.y);
            } else if (i == params.column_a) {
                write_number_cell(out, i, n, p.a);
            } else {
                // Text cells side by side are copied as they stand, TABs and all.
                std::ptrdiff_t last = i;
                while (last < n && !is_number_cell(last + 1))
                    ++last;
                // Passing last, not i, ends the line when the run reaches n. With x in column 3 of
                // 6, cells 1 and 2 go out in one write, then i becomes 2 and the loop goes on at
                // 3.
                write_text_cell(out, last, n, fields_.cells(i, last));
                i = last;
            }
        }
    }

    void merge(point_rewrite&& later, std::uint64_t line_offset)
    {
        cell_reader_.merge(later.cell_reader_, line_offset);
    }

    void after(text_writer&) { cell_reader_.add_warning(input_path_, *warnings_); }

private:
    placement_params params_;
    point_transform transform_;
    table_start start_;
    rotation rotation_;
    line_fields fields_;
    point_reader cell_reader_;
    // Borrowed, as is the list behind warnings_: both must outlive this object.
    std::string_view input_path_;
    warning_list* warnings_;
};

}  // namespace

void offset_point(point& p, const placement_params& params)
{
    p.x = p.x + params.dx;
    p.y = p.y + params.dy;
}

rotation rotation_by(double da)
{
    // Radians serve only the sine and cosine; da is kept in degrees, as the angle column is.
    double theta = (da * pi) * (1.0 / 180.0);
    sine_cosine sc = sin_cos(theta);
    return {da, sc.cos, sc.sin};
}

void rotate_point(point& p, const rotation& r)
{
    // Both results are worked out before p changes, since y needs the old x. A turn of 90 takes
    // (1, 0) to about (0, 1).
    double x = r.cos_theta * p.x - r.sin_theta * p.y;
    double y = r.sin_theta * p.x + r.cos_theta * p.y;
    p.x = x;
    p.y = y;
    p.a = normalise_angle(p.a + r.da);
}

double normalise_angle(double a)
{
    // An infinity returned here stays one, where fmod would make it nan.
    if (!std::isfinite(a))
        return a;
    // Within one step of the range, take that step itself, as the loop would.
    if (a >= 0 && a < 360)
        return a;
    if (a >= 360 && a < 720)
        return a - 360;
    if (a < 0 && a >= -360)
        return a + 360;
    // fmod ends where repeated steps of 360 end, without taking billions of them.
    double r = std::fmod(a, 360.0);
    // fmod keeps the sign of a: -800 gives -80, then 280, while 800 gives 80 at once.
    if (r < 0)
        r += 360.0;
    if (r == 0 && a != 0)
        r = 0.0;  // the steps end on +0 where fmod gives -0
    return r;
}

void write_number_cell(text_writer& out, std::ptrdiff_t i, std::ptrdiff_t n, double value)
{
    // The number is formatted straight into the writer's own space, and commit takes the length
    // that was used.
    char* text = out.reserve(fixed_text_capacity);
    out.commit(format_fixed(value, text));
    if (i == n)
        out.end_line();
    else
        out.write('\t');
}

void write_text_cell(text_writer& out, std::ptrdiff_t i, std::ptrdiff_t n, std::string_view text)
{
    out.write(text);
    if (i == n)
        out.end_line();
    else
        out.write('\t');
}

int rewrite_rows(pass_input& in, text_writer& out, const rewrite_inputs& inputs,
                 warning_list& warnings, error_record& err)
{
    return run_command_pass<point_rewrite>(
        in, out, [&] { return point_rewrite(inputs, in.path, warnings); }, warnings, err);
}

int rewrite_rows_in_files(const rewrite_inputs& inputs, warning_list& warnings,
                          error_record& err)
{
    return run_in_files(rewrite_rows, inputs, false, true, warnings, err);
}
