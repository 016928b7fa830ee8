#include "placement.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "column_names.h"
#include "diagnostic_text.h"
#include "messages.h"
#include "table_messages.h"
#include "text_compare.h"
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
          holds_(inputs.origin != origin_kind::typed || inputs.dx_from_width),
          inputs_(&inputs),
          quiet_reader_(inputs.params, inputs.scale.unit),
          input_path_(input_path),
          warnings_(&warnings)
    {
        find_exact_shift();
        rank_columns();
    }

    void line(std::string_view line, const line_place& at, text_writer& out)
    {
        if (holds_) {
            hold(line, at);
            return;
        }
        if (!at.line_one && takes_plain_rows() && hand_plain_row(line, at, out))
            return;
        const placement_params& params = params_;
        std::ptrdiff_t n = fields_.split(line);
        if (repeats_.active())
            repeats_.note(fields_.field(repeats_.column()), at.number);
        bool chosen = !where_.active() ||
                      where_.chooses_row([&](std::int32_t c) { return fields_.field(c); },
                                     [&] { return static_cast<std::uint64_t>(n); });
        // A row --where does not choose is not moved: copied as it stands, and not read,
        // unless --scale brings the whole table to one unit.
        if (!chosen && !scale_.given) {
            output_.hand_line(line, at, out);
            return;
        }
        if (exact_ && chosen && !scale_.given) {
            hand_exact_row(n, at, out);
            return;
        }
        point p = cell_reader_.read(fields_, n, at);
        move_point(p, chosen);
        output_.hand_row(fields_, n, {{params.column_x, p.x}, {params.column_y, p.y}, {params.column_a, p.a}},
                    at, out);
    }

    // The same of a row the step before handed on.
    void row(const handed_row& row, const line_place& at, text_writer& out)
    {
        if (holds_) {
            row_text_.clear();
            row.append_to(row_text_);
            hold(row_text_, at);
            return;
        }
        const placement_params& params = params_;
        char buffer[fixed_text_capacity];
        if (repeats_.active())
            repeats_.note(row.cell_text(repeats_.column(), buffer), at.number);
        bool chosen = !where_.active() ||
                      where_.chooses_row([&](std::int32_t c) { return row.cell_text(c, buffer); },
                                     [&] { return static_cast<std::uint64_t>(row.fields()); });
        if (!chosen && !scale_.given) {
            output_.hand_row(row, {}, at, out);
            return;
        }
        if (exact_ && !scale_.given) {
            exact_point e;
            point p = cell_reader_.read(row, at, e, exact_angle());
            const moved_cells moved = moved_exact_cells(e, p);
            output_.hand_row(row, {moved.cells[0], moved.cells[1], moved.cells[2]}, at, out);
            return;
        }
        point p = cell_reader_.read(row, at);
        move_point(p, chosen);
        output_.hand_row(row, {{params.column_x, p.x}, {params.column_y, p.y}, {params.column_a, p.a}},
                    at, out);
    }

    void hand_rows_to(row_step* next) { output_.hand_to(next); }

    void chunk_ended() { repeats_.close_run(); }

    void merge(point_rewrite&& later, std::uint64_t line_offset)
    {
        cell_reader_.merge(later.cell_reader_, line_offset);
        where_.merge(later.where_);
        repeats_.merge(std::move(later.repeats_), line_offset);
        if (holds_)
            merge_held(later, line_offset);
    }

    void after(text_writer& out)
    {
        if (holds_ && !replay_held(out))
            return;
        cell_reader_.add_warning(input_path_, *warnings_);
        where_.add_warning(input_path_, *warnings_);
        repeats_.add_warning(input_path_, *warnings_);
    }

private:
    struct held_row {
        std::size_t begin, size;  // in bytes_
        line_place at;
    };
    // What the held rows show of the origin: the REF row's point (the first two lines it
    // is on), and the least x and y and the most x of the rows --where chooses.
    struct extent {
        std::uint64_t ref_line = 0, ref_again = 0;
        double ref_x = 0, ref_y = 0;
        bool any = false;
        double min_x = 0, min_y = 0, max_x = 0;
    };

    // A row held until the origin is known; what it shows of the origin noted, quietly: it
    // is read again, and warned of, when it is written.
    void hold(std::string_view line, const line_place& at)
    {
        std::ptrdiff_t n = fields_.split(line);
        point p = quiet_reader_.read(fields_, n, at);
        if (scale_.given)
            p.x *= scale_.factor, p.y *= scale_.factor;
        const placement_inputs& in = *inputs_;
        if (in.origin == origin_kind::row) {
            std::int32_t column = in.column_ref >= 1 ? in.column_ref : 1;
            if (equal_ignoring_case(fields_.field(column), in.origin_ref)) {
                if (extent_.ref_line == 0)
                    extent_.ref_line = at.number, extent_.ref_x = p.x, extent_.ref_y = p.y;
                else if (extent_.ref_again == 0)
                    extent_.ref_again = at.number;
            }
        } else if ((!where_.active() ||
                    where_.holds_for([&](std::int32_t c) { return fields_.field(c); })) &&
                   is_number_cell(fields_.field(params_.column_x)) &&
                   is_number_cell(fields_.field(params_.column_y))) {
            see_extent(extent_, p.x, p.y, p.x);
        }
        try {
            held_.push_back({bytes_.size(), line.size(), at});
            bytes_.append(line);
        } catch (const std::bad_alloc&) {
            throw gathered_out_of_memory{[] { return say(table_msg::rows_held); }};
        }
    }
    bool is_number_cell(std::string_view cell) const
    {
        std::string_view unit = scale_.unit;
        if (!unit.empty() && cell.size() > unit.size() && equal_ignoring_case(cell.substr(cell.size() - unit.size()), unit))
            cell.remove_suffix(unit.size());
        return is_wholly_real(cell);
    }
    static void see_extent(extent& e, double min_x, double min_y, double max_x)
    {
        if (!e.any || min_x < e.min_x)
            e.min_x = min_x;
        if (!e.any || min_y < e.min_y)
            e.min_y = min_y;
        if (!e.any || max_x > e.max_x)
            e.max_x = max_x;
        e.any = true;
    }
    void merge_held(point_rewrite& later, std::uint64_t line_offset)
    {
        const extent& more = later.extent_;
        if (more.ref_line != 0) {
            if (extent_.ref_line == 0)
                extent_.ref_line = more.ref_line + line_offset, extent_.ref_x = more.ref_x,
                extent_.ref_y = more.ref_y;
            else if (extent_.ref_again == 0)
                extent_.ref_again = more.ref_line + line_offset;
        }
        if (more.ref_again != 0 && extent_.ref_again == 0)
            extent_.ref_again = more.ref_again + line_offset;
        if (more.any)
            see_extent(extent_, more.min_x, more.min_y, more.max_x);
        try {
            for (held_row r : later.held_) {
                r.begin += bytes_.size();
                r.at.number += line_offset;
                held_.push_back(r);
            }
            bytes_.append(later.bytes_);
        } catch (const std::bad_alloc&) {
            throw gathered_out_of_memory{[] { return say(table_msg::rows_held); }};
        }
    }
    // Once every row is held: the origin found, and the rows written as they would have
    // been with it typed. False when it could not be found (said in the failure).
    bool replay_held(text_writer& out)
    {
        const placement_inputs& in = *inputs_;
        std::string reason;
        if (in.origin == origin_kind::row && extent_.ref_line == 0)
            reason = say(table_msg::origin_no_row, {{"ref", quoted_text(in.origin_ref)},
                                                     {"column", std::to_string(in.column_ref >= 1 ? in.column_ref : 1)}});
        else if (in.origin == origin_kind::row && extent_.ref_again != 0)
            reason = say(table_msg::origin_two_rows, {{"ref", quoted_text(in.origin_ref)},
                                                       {"first", std::to_string(extent_.ref_line)},
                                                       {"line", std::to_string(extent_.ref_again)}});
        else if (in.origin != origin_kind::row && !extent_.any)
            reason = say(table_msg::origin_no_rows);
        if (!reason.empty()) {
            if (in.failure)
                in.failure->reason = reason;
            return false;
        }
        if (in.origin == origin_kind::row)
            params_.dx -= extent_.ref_x, params_.dy -= extent_.ref_y;
        else if (in.origin == origin_kind::lower_left)
            params_.dx -= extent_.min_x, params_.dy -= extent_.min_y;
        if (in.dx_from_width)
            params_.dx = extent_.min_x + extent_.max_x;
        holds_ = false;
        find_exact_shift();
        for (const held_row& r : held_)
            line(std::string_view(bytes_).substr(r.begin, r.size), r.at, out);
        std::string().swap(bytes_);
        std::vector<held_row>().swap(held_);
        return true;
    }

    // Offset and mirror by a dx and dy that are exact decimals add them to the cells that
    // are too, in their digits; rotation turns doubles.
    void find_exact_shift()
    {
        exact_ = (transform_ == point_transform::offset || transform_ == point_transform::mirror) &&
                 exact_decimal_of(params_.dx, exact_dx_) && exact_decimal_of(params_.dy, exact_dy_);
        exact_da_given_ = ((transform_ == point_transform::mirror && exact_) ||
                           transform_ == point_transform::rotation) &&
                          exact_decimal_of(params_.da, exact_da_);
    }

    // Whether the angle is read in its digits: offset copies it, mirror and rotation turn
    // it by a da that is an exact decimal too.
    bool exact_angle() const { return transform_ == point_transform::offset || exact_da_given_; }

    // A chosen row of the line split in fields_, moved by offset or mirror: each exact cell
    // in its digits, the rest as doubles.
    void hand_exact_row(std::ptrdiff_t n, const line_place& at, text_writer& out)
    {
        exact_point e;
        point p = cell_reader_.read(fields_, n, at, e, exact_angle());
        hand_exact_point(e, p, n, at, out);
    }

    // Rows of most tables as the commands take them: every row is moved (no --where,
    // --scale or --ref), each of the three columns another, and written here (the command
    // alone, not a step of a job), with the library's own splitting.
    bool takes_plain_rows() const
    {
        return !where_.active() && !scale_.given && !repeats_.active() &&
               cell_reader_.three_own_columns() && !output_.hands_on() && field_calls().reports;
    }

    // Such a row, when its three cells are each wholly a number: split only as far as the
    // widest of the columns, the rest copied as one cell. False for any other, which is
    // then split and read whole.
    bool hand_plain_row(std::string_view line, const line_place& at, text_writer& out)
    {
        std::ptrdiff_t n = fields_.split_through(line, cell_reader_.widest_column());
        if (n < cell_reader_.widest_column())
            return false;
        point p;
        const placement_params& params = params_;
        exact_point e;
        if (!exact_ && !exact_da_given_) {
            if (!cell_reader_.read_if_plain(fields_, n, at, p))
                return false;
            move_point(p, true);
            write_ranked(out, n, {{params.column_x, p.x}, {params.column_y, p.y}, {params.column_a, p.a}});
            return true;
        }
        // One call of the reader, inlined here: offset's and mirror's exact decimals, or
        // rotation's angle.
        if (!cell_reader_.read_if_plain(fields_, n, at, e, exact_angle(), p))
            return false;
        if (exact_) {
            hand_exact_point(e, p, n, at, out);
            return true;
        }
        // Rotation: x and y turned as doubles (those of the digits read), the angle in its
        // digits.
        p = xy_as_doubles(e, p);
        move_point(p, true);
        write_ranked(out, n, {{params.column_x, p.x}, {params.column_y, p.y},
                              e.has_a ? exact_angle_cell(e.a) : handed_cell(params.column_a, p.a)});
        return true;
    }

    // The point of the row split in fields_ moved and handed on: each exact cell in its
    // digits, the rest as doubles.
    void hand_exact_point(const exact_point& e, point p, std::ptrdiff_t n, const line_place& at,
                          text_writer& out)
    {
        const moved_cells moved = moved_exact_cells(e, p);
        const handed_cell (&cells)[3] = moved.cells;
        if (cell_reader_.three_own_columns() && n >= cell_reader_.widest_column() &&
            !output_.hands_on()) {
            write_ranked(out, n, cells);
            return;
        }
        output_.hand_row(fields_, n, {cells[0], cells[1], cells[2]}, at, out);
    }

    // Made in place where they are returned: a cell built on the stack and copied from
    // there is read back before its stores have landed.
    struct moved_cells {
        handed_cell cells[3];
    };
    // The cells of a point read with exact decimals, moved by offset or mirror: each exact
    // cell in its digits, the rest (and mirror's angle where its digits cannot say) as
    // doubles.
    [[gnu::always_inline]] moved_cells moved_exact_cells(const exact_point& e, point p) const
    {
        const placement_params& params = params_;
        bool mirror = transform_ == point_transform::mirror;
        move_point(p, true);
        return {{e.has_x ? handed_cell(params.column_x, decimal_sum(exact_dx_, mirror ? negated(e.x) : e.x))
                         : handed_cell(params.column_x, p.x),
                 e.has_y ? handed_cell(params.column_y, decimal_sum(e.y, exact_dy_))
                         : handed_cell(params.column_y, p.y),
                 e.has_a ? exact_angle_cell(e.a) : handed_cell(params.column_a, p.a)}};
    }

    // The angle cell of an angle read in its digits: offset's as it stands, mirror's and
    // rotation's turned in the digits where they give the doubles' bytes, else by the
    // doubles.
    handed_cell exact_angle_cell(exact_decimal a) const
    {
        if (transform_ == point_transform::offset)
            return handed_cell(params_.column_a, a);
        exact_decimal turned;
        if (turned_angle_exactly(a, exact_da_, transform_ == point_transform::mirror, turned))
            return handed_cell(params_.column_a, turned);
        point p{0, 0, decimal_double(a)};
        move_point(p, true);
        return handed_cell(params_.column_a, p.a);
    }

    // A point's three cells (x, y, angle) of three columns of the row, each another: in the
    // order of their columns found once.
    void write_ranked(text_writer& out, std::ptrdiff_t n, const handed_cell (&cells)[3])
    {
        const handed_cell* order[3] = {&cells[column_rank_[0]], &cells[column_rank_[1]],
                                       &cells[column_rank_[2]]};
        write_three_numbers(out, fields_, n, order);
    }

    // x's, y's and the angle's places in the order of their columns, where these are three
    // columns from 1, each another.
    void rank_columns()
    {
        const std::int32_t columns[3] = {params_.column_x, params_.column_y, params_.column_a};
        for (int i = 0; i < 3; ++i)
            column_rank_[i] = i;
        std::sort(column_rank_, column_rank_ + 3, [&](int a, int b) { return columns[a] < columns[b]; });
    }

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
    bool exact_ = false;  // dx and dy are exact decimals, of offset or mirror
    exact_decimal exact_dx_{}, exact_dy_{};
    bool exact_da_given_ = false;  // da is one too, for mirror's or rotation's angle
    exact_decimal exact_da_{};
    int column_rank_[3];  // of three columns each another
    rotation rotation_;
    row_filter where_;
    scale_option scale_;
    bool about_;
    double about_x_;
    double about_y_;
    line_fields fields_;
    point_reader cell_reader_;
    designator_repeats repeats_;
    bool holds_;  // the origin is taken from the rows: they are held until it is known
    const placement_inputs* inputs_;
    point_reader quiet_reader_;  // the held rows' points, warned of when they are written
    extent extent_;
    std::string bytes_;  // the rows held, one after another
    std::vector<held_row> held_;
    std::string row_text_;  // a handed row's text, held
    row_output output_;
    std::string_view input_path_;
    warning_list* warnings_;
};

}  // namespace

int rewrite_rows(pass_input& in, text_writer& out, const placement_inputs& inputs,
                 warning_list& warnings, error_record& err)
{
    if (run_command_pass<point_rewrite>(
            in, out, [&] { return point_rewrite(inputs, in.path, warnings); }, warnings, err) != 0)
        return -1;
    if (inputs.failure && !inputs.failure->reason.empty())
        return fail(err, in.path, inputs.failure->reason);
    return 0;
}

namespace {

// --origin, and mirror's dx "width": the origin taken from the rows. list is the call's
// parameters, with a dx of "width" made 0 for the reading of the numbers. 0, or -1 with err.
int read_origin(const command_call& call, placement_inputs& inputs, std::string& list,
                error_record& err)
{
    std::string_view origin = call.options.origin;
    if (!origin.empty()) {
        inputs.origin = equal_ignoring_case(origin, "min") ? origin_kind::lower_left : origin_kind::row;
        inputs.origin_ref = origin;
    }
    // dx is the fourth entry.
    std::size_t start = 0;
    for (int k = 0; k < 3 && start != std::string::npos; ++k)
        start = list.find(',', start) == std::string::npos ? std::string::npos : list.find(',', start) + 1;
    if (inputs.transform == point_transform::mirror && start != std::string::npos) {
        std::size_t end = list.find(',', start);
        if (equal_ignoring_case(std::string_view(list).substr(start, end == std::string::npos ? end : end - start),
                                "width")) {
            list.replace(start, end == std::string::npos ? std::string::npos : end - start, "0");
            inputs.dx_from_width = true;
        }
    }
    if ((inputs.origin != origin_kind::typed || inputs.dx_from_width) &&
        call.options.frame.comments == comment_use::passed)
        return fail(err, inputs.dx_from_width ? "width" : "--origin", say(table_msg::origin_passes_comments));
    return 0;
}

}  // namespace

int read_placement(const command_call& call, placement_inputs& inputs, warning_list& warnings,
                   error_record& err)
{
    std::string* names = call.options.frame.header ? inputs.column_names : nullptr;
    inputs.scale = call.options.scale;
    inputs.about = call.options.about;
    inputs.about_x = call.options.about_x;
    inputs.about_y = call.options.about_y;
    std::string list = call.argv[4];
    if (read_origin(call, inputs, list, err) != 0)
        return -1;
    if (parse_placement_params(list.c_str(), inputs.params, warnings, err, names) == 0)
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
    origin_failure failure;
    inputs.failure = &failure;
    if (read_placement(call, inputs, warnings, err) != 0)
        return -1;
    return rewrite_rows_in_files(call, inputs, warnings, err);
}

namespace {

// offset, rotation and mirror as a step; an origin it could not take from the rows fails
// the job at its end.
class placement_maker final : public inputs_step<placement_inputs> {
public:
    explicit placement_maker(std::string_view input_path)
        : inputs_step(input_path, erased_state<point_rewrite, placement_inputs>)
    {
        inputs.failure = &failure_;
    }
    int finish(const table_job& job, warning_list&, error_record& err) override
    {
        return failure_.reason.empty() ? 0 : fail(err, job.input_path, failure_.reason);
    }
    bool keeps_rows() const override { return true; }

private:
    origin_failure failure_;
};

}  // namespace

std::unique_ptr<step_maker> placement_step(const command_call& call, point_transform transform,
                                           warning_list& warnings, error_record& err)
{
    auto step = std::make_unique<placement_maker>(call.input_path);
    placement_inputs& inputs = step->inputs;
    inputs.transform = transform;
    inputs.scale = call.options.scale;
    inputs.about = call.options.about;
    inputs.about_x = call.options.about_x;
    inputs.about_y = call.options.about_y;
    std::string* names = call.options.frame.header ? inputs.column_names : nullptr;
    std::string list = call.argv[4];
    if (read_origin(call, inputs, list, err) != 0 ||
        parse_placement_params(list.c_str(), inputs.params, warnings, err, names) != 0)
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
                                rewrite_rows, found, warnings, err, nullptr, output_room::like_input);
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
