#include "rewrite_rows.h"

#include <cmath>
#include <vector>

#include "diagnostic_text.h"
#include "field_calls.h"
#include "sine_cosine.h"
#include "table_pass.h"
#include "text_values.h"

namespace {

constexpr double pi = 3.141592653589793;

// Reads the x, y and angle cells of each line, and keeps count of those that are
// missing, empty or not wholly a number, and the first of them.
class point_reader {
public:
    explicit point_reader(const placement_params& params)
        : columns_{params.column_x, params.column_y, params.column_a}
    {
    }

    point read(const line_fields& fields, std::ptrdiff_t n, std::uint64_t line_number)
    {
        // A line without any of the columns has nothing to rewrite: not a mistake.
        bool has_one = false;
        for (std::int32_t c : columns_)
            has_one = has_one || (c >= 1 && c <= n);
        return {cell(fields, n, columns_[0], has_one, line_number),
                cell(fields, n, columns_[1], has_one, line_number),
                cell(fields, n, columns_[2], has_one, line_number)};
    }

    void add_warning(std::string_view input_path, warning_list& warnings) const
    {
        if (count_ == 0)
            return;
        warnings.push_back(
            {std::string(input_path),
             counted(count_, "an x, y or angle cell is not a number, read as 0 or as its leading number",
                     "x, y or angle cells are not numbers, read as 0 or as their leading number",
                     first_)});
    }

private:
    double cell(const line_fields& fields, std::ptrdiff_t n, std::int32_t column, bool has_one,
                std::uint64_t line_number)
    {
        std::string_view text = fields.field(column);
        std::size_t used;
        double value = real_value(text, used);
        // A column below 1 names no cell: the parameters' warning says so.
        if (has_one && column >= 1 &&
            (used == 0 || (used != text.size() && !is_wholly_real(text))))
            note(line_number, column, column > n, text);
        return value;
    }

private:
    void note(std::uint64_t line_number, std::int32_t column, bool missing,
              std::string_view text)
    {
        if (count_++ == 0)
            first_ = "line " + std::to_string(line_number) + ", column " +
                     std::to_string(column) + ", " +
                     (missing ? std::string("missing") : "\"" + shortened(text) + "\"");
    }

    std::int32_t columns_[3];
    std::uint64_t count_ = 0;
    std::string first_;
};

}  // namespace

void offset_point(point& p, const placement_params& params)
{
    p.x = p.x + params.dx;
    p.y = p.y + params.dy;
}

rotation rotation_by(double da)
{
    double theta = (da * pi) * (1.0 / 180.0);
    sine_cosine sc = sin_cos(theta);
    return {da, sc.cos, sc.sin};
}

void rotate_point(point& p, const rotation& r)
{
    double x = r.cos_theta * p.x - r.sin_theta * p.y;
    double y = r.sin_theta * p.x + r.cos_theta * p.y;
    p.x = x;
    p.y = y;
    p.a = normalise_angle(p.a + r.da);
}

double normalise_angle(double a)
{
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
    if (r < 0)
        r += 360.0;
    if (r == 0 && a != 0)
        r = 0.0;  // the steps end on +0 where fmod gives -0
    return r;
}

void write_number_cell(text_writer& out, std::ptrdiff_t i, std::ptrdiff_t n, double value)
{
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

int rewrite_rows(line_reader& in, text_writer& writer, const rewrite_inputs& inputs,
                 warning_list& warnings, error_record& err)
{
    const placement_params& params = inputs.params;
    const point_transform transform = inputs.transform;
    const rotation turn = rotation_by(params.da);
    line_fields fields;
    point_reader cells(params);
    std::uint64_t line_number = 0;
    auto rewrite_line = [&](std::string_view line, text_writer& out) {
        std::ptrdiff_t n = fields.split(line);
        point p = cells.read(fields, n, ++line_number);
        if (transform == point_transform::offset)
            offset_point(p, params);
        else
            rotate_point(p, turn);
        auto is_number_cell = [&](std::ptrdiff_t i) {
            return i == params.column_x || i == params.column_y || i == params.column_a;
        };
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
                write_text_cell(out, last, n, fields.cells(i, last));
                i = last;
            }
        }
    };
    auto warn_of_cells = [&](text_writer&) { cells.add_warning(in.path(), warnings); };
    return run_command_pass(in, writer, rewrite_line, warn_of_cells, warnings, err);
}

int rewrite_rows_in_files(const rewrite_inputs& inputs, warning_list& warnings,
                          error_record& err)
{
    return run_in_files(rewrite_rows, inputs, false, true, warnings, err);
}
