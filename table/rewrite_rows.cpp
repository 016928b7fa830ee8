#include "rewrite_rows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "diagnostic_text.h"
#include "field_calls.h"
#include "sine_cosine.h"
#include "file_policy.h"
#include "parallel_pass.h"
#include "text_values.h"

namespace {

constexpr double pi = 3.141592653589793;

// Cells that are missing, empty or not wholly a number: how many, and the first.
class cell_notes {
public:
    void note(std::uint64_t line_number, std::int32_t column, bool missing,
              std::string_view text)
    {
        if (count_++ == 0) {
            first_line_ = line_number;
            first_cell_ = "column " + std::to_string(column) + ", " +
                          (missing ? std::string("missing") : "\"" + quoted_text(text) + "\"");
        }
    }

    // The notes of lines after these, whose numbers start after line_offset lines.
    void merge(const cell_notes& later, std::uint64_t line_offset)
    {
        if (count_ == 0 && later.count_ != 0) {
            first_line_ = later.first_line_ + line_offset;
            first_cell_ = later.first_cell_;
        }
        count_ += later.count_;
    }

    void add_warning(std::string_view input_path, warning_list& warnings) const
    {
        if (count_ == 0)
            return;
        warnings.push_back(
            {std::string(input_path),
             counted(count_, "an x, y or angle cell is not a number, read as 0 or as its leading number",
                     "x, y or angle cells are not numbers, read as 0 or as their leading number",
                     "line " + std::to_string(first_line_) + ", " + first_cell_)});
    }

private:
    std::uint64_t count_ = 0;
    std::uint64_t first_line_ = 0;
    std::string first_cell_;  // "column 3, "X""
};

// Reads the x, y and angle cells of each line, and notes what is amiss with them: cells
// that are not numbers, a line 1 of names above lines of numbers (a header), and a table
// of which no line has any of the columns (one not TAB-separated).
class point_reader {
public:
    explicit point_reader(const placement_params& params)
        : columns_{params.column_x, params.column_y, params.column_a}
    {
    }

    // line_one: the line is the table's first, which may be a header.
    point read(const line_fields& fields, std::ptrdiff_t n, std::uint64_t line_number,
               bool line_one)
    {
        ++lines_;
        if (n > widest_)
            widest_ = n;
        // A line without any of the columns has nothing to rewrite: not a mistake.
        bool has_one = false;
        for (std::int32_t c : columns_)
            has_one = has_one || (c >= 1 && c <= n);
        has_column_ = has_column_ || has_one;
        // A cell named twice (x and y both column 2) is one cell, counted once.
        bool y_own = columns_[1] != columns_[0];
        bool a_own = columns_[2] != columns_[0] && columns_[2] != columns_[1];
        line_cells cells{line_number, line_one ? line_one_notes_ : notes_};
        point p{cell(fields, n, columns_[0], has_one, cells),
                cell(fields, n, columns_[1], has_one && y_own, cells),
                cell(fields, n, columns_[2], has_one && a_own, cells)};
        if (line_one) {
            line_one_seen_ = true;
            line_one_names_ = cells.present > 0 && cells.numbers == 0;
        } else if (cells.present > 0 && cells.numbers == cells.present) {
            numbers_below_ = true;
        }
        return p;
    }

    // The next chunk's cells, whose lines come after line_offset lines.
    void merge(const point_reader& later, std::uint64_t line_offset)
    {
        notes_.merge(later.notes_, line_offset);
        if (later.line_one_seen_) {
            line_one_seen_ = true;
            line_one_names_ = later.line_one_names_;
            line_one_notes_ = later.line_one_notes_;
        }
        numbers_below_ = numbers_below_ || later.numbers_below_;
        has_column_ = has_column_ || later.has_column_;
        if (later.widest_ > widest_)
            widest_ = later.widest_;
        lines_ += later.lines_;
    }

    void add_warning(std::string_view input_path, warning_list& warnings) const
    {
        bool looks_like_header = line_one_names_ && numbers_below_;
        if (looks_like_header)
            warnings.push_back({std::string(input_path), looks_like_header_warning});
        cell_notes all = looks_like_header ? cell_notes{} : line_one_notes_;
        all.merge(notes_, 0);
        all.add_warning(input_path, warnings);
        std::string named = columns_named();
        if (lines_ != 0 && !has_column_ && !named.empty())
            warnings.push_back({std::string(input_path), no_line_has(named, widest_)});
    }

private:
    // The cells of one line as they are read: where their mistakes go, and how many of
    // them are there and are numbers.
    struct line_cells {
        std::uint64_t line_number;
        cell_notes& notes;
        int present = 0;
        int numbers = 0;
    };

    // noted: this cell counts (the line has one of the columns, and no other name of
    // the three is this cell's).
    static double cell(const line_fields& fields, std::ptrdiff_t n, std::int32_t column,
                       bool noted, line_cells& cells)
    {
        std::string_view text = fields.field(column);
        std::size_t used;
        double value = real_value(text, used);
        // A column below 1 names no cell: the parameters' warning says so.
        if (!noted || column < 1)
            return value;
        bool number = used != 0 && (used == text.size() || is_wholly_real(text));
        if (column <= n) {
            ++cells.present;
            cells.numbers += number;
        }
        if (!number)
            cells.notes.note(cells.line_number, column, column > n, text);
        return value;
    }

    // "6, 7 or 8": the columns from 1, each once; empty when none is.
    std::string columns_named() const
    {
        std::vector<std::int32_t> named;
        for (std::int32_t c : columns_)
            if (c >= 1 && std::find(named.begin(), named.end(), c) == named.end())
                named.push_back(c);
        std::string text;
        for (std::size_t i = 0; i < named.size(); ++i)
            text += (i == 0 ? "" : i + 1 == named.size() ? " or " : ", ") +
                    std::to_string(named[i]);
        return text;
    }

    std::int32_t columns_[3];
    cell_notes notes_;           // of the lines after line 1
    cell_notes line_one_notes_;  // of line 1, left out when it looks like a header
    bool line_one_seen_ = false;
    bool line_one_names_ = false;  // line 1's cells are there and none is a number
    bool numbers_below_ = false;   // a later line's cells are there and all are numbers
    bool has_column_ = false;      // some line has one of the columns
    std::ptrdiff_t widest_ = 0;    // the most fields a line has
    std::uint64_t lines_ = 0;
};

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
