#include "placement.h"

#include <cstdio>
#include <string>

#include "column_names.h"
#include "designator_repeats.h"
#include "field_calls.h"
#include "job_step.h"
#include "file_policy.h"
#include "platform.h"
#include "point_cells.h"
#include "run_pass.h"
#include "text_values.h"

#ifndef PLACETAB_ECHO_ARGS
#define PLACETAB_ECHO_ARGS 0
#endif

namespace {

// Build-time switch: print the transform's summary after the job.
constexpr bool echo_args = PLACETAB_ECHO_ARGS;

// Offset or rotation of each line: the point read, moved, and the cells written again.
class point_rewrite {
public:
    static constexpr header_use header_line = header_use::copied;

    point_rewrite(const placement_inputs& inputs, std::string_view input_path,
                  warning_list& warnings)
        : params_(inputs.params),
          transform_(inputs.transform),
          rotation_(rotation_by(inputs.params.da)),
          where_(inputs.where),
          scale_(inputs.scale),
          about_(inputs.about),
          about_x_(inputs.about_x),
          about_y_(inputs.about_y),
          cell_reader_(inputs.params, inputs.scale.unit),
          repeats_(inputs.column_ref),
          input_path_(input_path),
          warnings_(&warnings)
    {
    }

    void line(std::string_view line, line_place at, text_writer& out)
    {
        const placement_params& params = params_;
        std::ptrdiff_t n = fields_.split(line);
        if (repeats_.active())
            repeats_.see(fields_.field(repeats_.column()), at.number);
        bool chosen = !where_.active() ||
                      where_.chooses_row([&](std::int32_t c) { return fields_.field(c); },
                                     [&] { return static_cast<std::uint64_t>(n); });
        // A row --where does not choose is not moved: copied as it stands, and not read,
        // unless --scale brings the whole table to one unit.
        if (!chosen && !scale_.given) {
            output_.hand_line(line, at, out);
            return;
        }
        point p = cell_reader_.read(fields_, n, at);
        move_point(p, chosen);
        output_.hand_row(fields_, n, {{params.column_x, p.x}, {params.column_y, p.y}, {params.column_a, p.a}},
                    at, out);
    }

    // The same of a row the step before handed on.
    void row(const handed_row& row, line_place at, text_writer& out)
    {
        const placement_params& params = params_;
        char buffer[fixed_text_capacity];
        if (repeats_.active())
            repeats_.see(row.cell_text(repeats_.column(), buffer), at.number);
        bool chosen = !where_.active() ||
                      where_.chooses_row([&](std::int32_t c) { return row.cell_text(c, buffer); },
                                     [&] { return static_cast<std::uint64_t>(row.fields()); });
        if (!chosen && !scale_.given) {
            output_.hand_row(row, {}, at, out);
            return;
        }
        point p = cell_reader_.read(row, at);
        move_point(p, chosen);
        output_.hand_row(row, {{params.column_x, p.x}, {params.column_y, p.y}, {params.column_a, p.a}},
                    at, out);
    }

    void hand_rows_to(row_step* next) { output_.hand_to(next); }

    void chunk_ended() { repeats_.chunk_ended(); }

    void merge(point_rewrite&& later, std::uint64_t line_offset)
    {
        cell_reader_.merge(later.cell_reader_, line_offset);
        where_.merge(later.where_);
        repeats_.merge(std::move(later.repeats_), line_offset);
    }

    void after(text_writer&)
    {
        cell_reader_.add_warning(input_path_, *warnings_);
        where_.add_warning(input_path_, *warnings_);
        repeats_.add_warning(input_path_, *warnings_);
    }

private:
    // --scale first, then the command's own step for a row --where chose.
    void move_point(point& p, bool chosen) const
    {
        if (scale_.given) {
            p.x = p.x * scale_.factor;
            p.y = p.y * scale_.factor;
        }
        if (!chosen)
            return;
        if (transform_ == point_transform::offset)
            offset_point(p, params_);
        else if (transform_ == point_transform::mirror)
            mirror_point(p, params_);
        else if (about_)
            rotate_point_about(p, rotation_, about_x_, about_y_, params_);
        else
            rotate_point(p, rotation_);
    }

    placement_params params_;
    point_transform transform_;
    rotation rotation_;
    row_filter where_;
    scale_option scale_;
    bool about_;
    double about_x_;
    double about_y_;
    line_fields fields_;
    point_reader cell_reader_;
    designator_repeats repeats_;
    row_output output_;
    std::string_view input_path_;
    warning_list* warnings_;
};

}  // namespace

int rewrite_rows(pass_input& in, text_writer& out, const placement_inputs& inputs,
                 warning_list& warnings, error_record& err)
{
    return run_command_pass<point_rewrite>(
        in, out, [&] { return point_rewrite(inputs, in.path, warnings); }, warnings, err);
}

int read_placement(const command_call& call, placement_inputs& inputs, warning_list& warnings,
                   error_record& err)
{
    std::string* names = call.options.frame.header ? inputs.column_names : nullptr;
    inputs.scale = call.options.scale;
    inputs.about = call.options.about;
    inputs.about_x = call.options.about_x;
    inputs.about_y = call.options.about_y;
    if (parse_placement_params(call.argv[4], inputs.params, warnings, err, names) == 0)
        return 0;
    // The rejection is the failure to report, even when its message cannot be printed.
    error_record console_err;
    write_console_line(rejection_message, console_err);
    return -1;
}

int run_placement(const command_call& call, point_transform transform, warning_list& warnings,
                  error_record& err)
{
    placement_inputs inputs{transform, {}};
    if (read_placement(call, inputs, warnings, err) != 0)
        return -1;
    return rewrite_rows_in_files(call, inputs, warnings, err);
}

std::unique_ptr<step_maker> placement_step(const command_call& call, point_transform transform,
                                           warning_list& warnings, error_record& err)
{
    auto step = std::make_unique<inputs_step<placement_inputs>>(
        call.input_path, erased_state<point_rewrite, placement_inputs>);
    placement_inputs& inputs = step->inputs;
    inputs.transform = transform;
    inputs.scale = call.options.scale;
    inputs.about = call.options.about;
    inputs.about_x = call.options.about_x;
    inputs.about_y = call.options.about_y;
    std::string* names = call.options.frame.header ? inputs.column_names : nullptr;
    if (parse_placement_params(call.argv[4], inputs.params, warnings, err, names) != 0)
        return nullptr;
    std::int32_t* columns[3] = {&inputs.params.column_x, &inputs.params.column_y,
                                &inputs.params.column_a};
    step->names.add_named(inputs.column_names, columns, 3);
    if (where_filter(call, inputs.where, step->names, err) != 0 ||
        ref_column(call, inputs.column_ref, step->names, err) != 0)
        return nullptr;
    return step;
}

int rewrite_rows_in_files(const command_call& call, const placement_inputs& inputs,
                          warning_list& warnings, error_record& err)
{
    if (refuse_empty_paths(call.input_path, call.output_path, err) != 0)
        return -1;
    // Columns by name are set in a copy, once the header is read.
    placement_inputs found = inputs;
    named_columns names(call.input_path, '\t');
    std::int32_t* columns[3] = {&found.params.column_x, &found.params.column_y,
                                &found.params.column_a};
    names.add_named(inputs.column_names, columns, 3);
    if (ref_column(call, found.column_ref, names, err) != 0)
        return -1;
    int status = run_table_pass(call, output_naming::dash_is_stdout, names, &found.where,
                                rewrite_rows, found, warnings, err);
    if (echo_args) {
        const placement_params& p = inputs.params;
        char line[1200];
        std::snprintf(line, sizeof line, "x = %d;y = %d:a = %d:dx = %5.4f:dy = %5.4f:da = %5.4f",
                      static_cast<int>(p.column_x), static_cast<int>(p.column_y),
                      static_cast<int>(p.column_a), p.dx, p.dy, p.da);
        error_record ignored;
        write_console_line(line, ignored);
    }
    return status;
}
