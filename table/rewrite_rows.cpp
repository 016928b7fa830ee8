#include "rewrite_rows.h"

#include <cmath>
#include <vector>

#include "fieldlib.h"
#include "table_pass.h"
#include "text_values.h"

namespace {

constexpr double pi = 3.141592653589793;

// The field spans of one line, as the field library gives them.
class line_fields {
public:
    std::int64_t split(std::string_view line)
    {
        int count = fl_line_fields(line.data(), line.size(), fl_separator_tab, ends_.data(),
                                   static_cast<int>(ends_.size()));
        if (static_cast<std::size_t>(count) > ends_.size()) {
            ends_.resize(count);
            fl_line_fields(line.data(), line.size(), fl_separator_tab, ends_.data(), count);
        }
        line_ = line;
        count_ = count;
        return count;
    }

    // Field i from 1; the empty text outside 1 to the count.
    std::string_view field(std::int64_t i) const
    {
        if (i < 1 || i > count_)
            return {};
        return cells(i, i);
    }

    // Fields first to last (within 1 to the count) with the TABs between them.
    std::string_view cells(std::int64_t first, std::int64_t last) const
    {
        std::size_t begin = first == 1 ? 0 : ends_[first - 2] + 1;
        return line_.substr(begin, ends_[last - 1] - begin);
    }

private:
    std::vector<std::size_t> ends_ = std::vector<std::size_t>(64);
    std::string_view line_;
    std::int64_t count_ = 0;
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
    return {da, std::cos(theta), std::sin(theta)};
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

void write_number_cell(text_writer& out, std::int64_t i, std::int64_t n, double value)
{
    char* text = out.reserve(fixed_text_capacity);
    out.commit(format_fixed(value, text));
    if (i == n)
        out.end_line();
    else
        out.write('\t');
}

void write_text_cell(text_writer& out, std::int64_t i, std::int64_t n, std::string_view text)
{
    out.write(text);
    if (i == n)
        out.end_line();
    else
        out.write('\t');
}

int rewrite_rows(const char* input_path, const char* output_path, point_transform transform,
                 const placement_params& params, error_record& err)
{
    const rotation turn = rotation_by(params.da);
    line_fields fields;
    auto rewrite_line = [&](std::string_view line, text_writer& out) {
        std::int64_t n = fields.split(line);
        point p{real_value(fields.field(params.column_x)), real_value(fields.field(params.column_y)),
                real_value(fields.field(params.column_a))};
        if (transform == point_transform::offset)
            offset_point(p, params);
        else
            rotate_point(p, turn);
        auto is_number_cell = [&](std::int64_t i) {
            return i == params.column_x || i == params.column_y || i == params.column_a;
        };
        for (std::int64_t i = 1; i <= n; ++i) {
            if (i == params.column_x) {
                write_number_cell(out, i, n, p.x);
            } else if (i == params.column_y) {
                write_number_cell(out, i, n, p.y);
            } else if (i == params.column_a) {
                write_number_cell(out, i, n, p.a);
            } else {
                // Text cells side by side are copied as they stand, TABs and all.
                std::int64_t last = i;
                while (last < n && !is_number_cell(last + 1))
                    ++last;
                write_text_cell(out, last, n, fields.cells(i, last));
                i = last;
            }
        }
    };
    table_pass_options options{input_path, output_path, false, true};
    return run_table_pass(options, rewrite_line, err);
}
