#include "plot.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "column_names.h"
#include "commands.h"
#include "density_grid.h"
#include "diagnostic_text.h"
#include "field_calls.h"
#include "file_policy.h"
#include "point_cells.h"
#include "run_pass.h"
#include "svg_plot.h"
#include "text_values.h"
#include "xml_text.h"

// placetab plot INPUT OUTPUT column_x,column_y,column_a[,column_label]

namespace {

// Beyond this, the picture's arithmetic (spans, pixels) could overflow.
constexpr double largest_drawn = 1e300;

// The points of the table, gathered line by line: each one while they are few enough,
// then their counts in a density grid; the pass holds no more than that.
class point_gathering {
public:
    static constexpr header_use header_line = header_use::own;
    static constexpr bool writes_rows = false;  // a picture: no comment line goes into it

    point_gathering(const plot_inputs& inputs, std::string_view input_path,
                    warning_list& warnings)
        : columns_(inputs.columns),
          label_column_(inputs.column_label),
          where_(inputs.where),
          cell_reader_(inputs.columns),
          input_path_(input_path),
          warnings_(&warnings)
    {
        picture_.name = input_path;
        if (inputs.view) {
            picture_.fixed_view = true;
            picture_.low_x = inputs.view_box[0];
            picture_.low_y = inputs.view_box[1];
            picture_.high_x = inputs.view_box[2];
            picture_.high_y = inputs.view_box[3];
        }
    }

    // The header names the axes.
    void header(std::string_view line, line_place, text_writer&)
    {
        fields_.split(line);
        picture_.x_name = xml_text(fields_.field(columns_.column_x), longest_label);
        picture_.y_name = xml_text(fields_.field(columns_.column_y), longest_label);
    }

    void line(std::string_view line, line_place at, text_writer&)
    {
        std::ptrdiff_t n = fields_.split(line);
        if (where_.active() && !where_.matches(fields_.field(where_.column())))
            return;
        std::uint64_t number = at.number;
        point p = cell_reader_.read(fields_, n, at);
        if (!(std::fabs(p.x) <= largest_drawn && std::fabs(p.y) <= largest_drawn)) {
            left_out_.add(number);
            return;
        }
        try {
            if (picture_.fixed_view && !(p.x >= picture_.low_x && p.x <= picture_.high_x &&
                                         p.y >= picture_.low_y && p.y <= picture_.high_y)) {
                outside_.add(number);
                ++picture_.outside;
                if (picture_.marks.size() < most_marks)
                    picture_.marks.push_back(p);
                return;
            }
            add(p, label_column_ >= 1 ? fields_.field(label_column_) : std::string_view());
        } catch (const std::bad_alloc&) {
            throw gathered_out_of_memory{"points gathered", picture_.points - 1};
        }
    }

    void merge(point_gathering&&, std::uint64_t) {}

    void after(text_writer& out)
    {
        cell_reader_.add_warning(input_path_, *warnings_);
        if (left_out_.count != 0)
            warnings_->push_back(
                {std::string(input_path_),
                 counted(left_out_.count,
                         "a point's x or y is not finite (or is beyond 1e300), so it is not drawn",
                         "points have an x or y that is not finite (or is beyond 1e300), so "
                         "they are not drawn",
                         "line " + std::to_string(left_out_.first))});
        if (outside_.count != 0)
            warnings_->push_back(
                {std::string(input_path_),
                 counted(outside_.count,
                         "a point lies outside the view (--view), marked on its edge",
                         "points lie outside the view (--view), marked on its edge",
                         "line " + std::to_string(outside_.first))});
        if (label_column_ >= 1 && picture_.points > most_points_labelled)
            warnings_->push_back({std::string(input_path_),
                                  "the table has " + std::to_string(picture_.points) +
                                      " points, more than " +
                                      std::to_string(most_points_labelled) +
                                      " can be labelled legibly: no labels are drawn"});
        picture_.density = grid_.get();
        write_svg(picture_, out);
    }

private:
    void add(const point& p, std::string_view label)
    {
        if (picture_.fixed_view) {
            // The bounds are the view.
        } else if (picture_.points == 0) {
            picture_.low_x = picture_.high_x = p.x;
            picture_.low_y = picture_.high_y = p.y;
        }
        if (!picture_.fixed_view) {
            picture_.low_x = std::fmin(picture_.low_x, p.x);
            picture_.high_x = std::fmax(picture_.high_x, p.x);
            picture_.low_y = std::fmin(picture_.low_y, p.y);
            picture_.high_y = std::fmax(picture_.high_y, p.y);
        }
        ++picture_.points;
        if (grid_) {
            grid_->add(p.x, p.y);
            return;
        }
        if (picture_.points > most_points_drawn) {
            into_grid();
            grid_->add(p.x, p.y);
            return;
        }
        picture_.each.push_back(p);
        if (label_column_ < 1)
            return;
        if (picture_.points <= most_points_labelled)
            picture_.labels.push_back(xml_text(label, longest_label));
        else
            std::vector<std::string>().swap(picture_.labels);
    }

    // Too many points to draw each: the ones held go into a density grid, and no more are.
    void into_grid()
    {
        const plot_picture& p = picture_;
        double span = std::fmax(p.high_x - p.low_x, p.high_y - p.low_y);
        double magnitude = std::fmax(std::fmax(std::fabs(p.low_x), std::fabs(p.high_x)),
                                     std::fmax(std::fabs(p.low_y), std::fabs(p.high_y)));
        grid_ = std::make_unique<density_grid>(span / (density_grid::cells / 2), magnitude);
        for (const point& held : picture_.each)
            grid_->add(held.x, held.y);
        std::vector<point>().swap(picture_.each);
        std::vector<std::string>().swap(picture_.labels);
    }

    placement_params columns_;
    std::int32_t label_column_;
    row_filter where_;
    line_fields fields_;
    point_reader cell_reader_;
    std::string_view input_path_;
    warning_list* warnings_;
    plot_picture picture_;
    std::unique_ptr<density_grid> grid_;
    line_tally left_out_;  // points whose x or y cannot be drawn
    line_tally outside_;   // points beyond a view set by hand
};

constexpr const char* column_names[4] = {"column_x", "column_y", "column_a", "column_label"};

}  // namespace

int parse_plot_columns(const char* text, plot_inputs& inputs, warning_list& warnings,
                       error_record& err, bool header)
{
    std::string_view list(text, std::strlen(text));
    int count = list_count(list);
    if (count != 3 && count != 4)
        return fail(err, shortened(text),
                    "plot takes column_x,column_y,column_a or column_x,column_y,column_a,"
                    "column_label");
    std::int32_t* columns[4] = {&inputs.columns.column_x, &inputs.columns.column_y,
                                &inputs.columns.column_a, &inputs.column_label};
    for (int i = 0; i < count; ++i) {
        std::string field = list_field(list, i + 1);
        if (is_column_name(field, header))
            inputs.column_names[i] = field;
        else
            *columns[i] = read_column_number(column_names[i], field, shortened(text), warnings);
    }
    return 0;
}

int plot_points(pass_input& in, text_writer& out, const plot_inputs& inputs,
                warning_list& warnings, error_record& err)
{
    // The points are gathered in input order into one picture.
    in.plan.threads = 1;
    return run_command_pass<point_gathering>(
        in, out, [&] { return point_gathering(inputs, in.path, warnings); }, warnings, err);
}

namespace {

int run_plot(const command_call& call, warning_list& warnings, error_record& err)
{
    plot_inputs inputs;
    inputs.view = call.options.view;
    for (int k = 0; k < 4; ++k)
        inputs.view_box[k] = call.options.view_box[k];
    if (parse_plot_columns(call.argv[4], inputs, warnings, err, call.options.frame.header) != 0 ||
        refuse_empty_paths(call.input_path, call.output_path, err) != 0)
        return -1;
    named_columns names(call.input_path, '\t');
    std::int32_t* columns[4] = {&inputs.columns.column_x, &inputs.columns.column_y,
                                &inputs.columns.column_a, &inputs.column_label};
    names.add_named(inputs.column_names, columns, 4);
    if (where_filter(call, inputs.where, names, err) != 0)
        return -1;
    table_job job = call.files(output_naming::dash_is_stdout);
    job.on_header = names.hook();
    return run_in_files(plot_points, inputs, job, warnings, err);
}

}  // namespace

namespace {

// What placetab help plot prints.
constexpr const char plot_help[] =
    "placetab plot INPUT OUTPUT column_x,column_y,column_a[,column_label]\n"
    "\n"
    "Draws the points as an SVG picture: each point a dot with a stroke showing its angle\n"
    "and, with column_label, its label; a table of more than 40000 points as a density\n"
    "picture. OUTPUT - is standard output. Options: --header (its names name the axes),\n"
    "--where COLUMN=VALUE, --view X0,Y0,X1,Y1 (points beyond it marked on its edge), and\n"
    "the table's --skip-lines, --skip-to, --skip-comments.\n"
    "\n"
    "Example: placetab --header plot board.txt board.svg PosX,PosY,Rot,Ref\n"
    "\n"
    "Warns of: cells that are not numbers, points that cannot be drawn (not finite), too many\n"
    "points to label, points beyond a view set by hand.\n";

}  // namespace

const command_row plot_command = {
    .argc = 5, .word = "plot",
    .usage = "INPUT OUTPUT column_x,column_y,column_a[,column_label]", .help = plot_help,
    .run = run_plot, .takes_where = true, .takes_view = true};
