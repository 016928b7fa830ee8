#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "column_names.h"
#include "commands.h"
#include "designator_repeats.h"
#include "diagnostic_text.h"
#include "field_calls.h"
#include "file_policy.h"
#include "job_step.h"
#include "messages.h"
#include "table_messages.h"
#include "placement.h"
#include "point_cells.h"
#include "run_pass.h"
#include "text_values.h"
#include "text_writer.h"

// placetab panel INPUT OUTPUT column_x,column_y,column_ref,COLUMNS,ROWS,PITCH_X,PITCH_Y:
// step and repeat. The table is written once per board of the panel, row by row and left
// to right, each board's points moved by its place and its references made unique.

namespace {

// The most boards a panel job writes.
constexpr long long most_boards = 10000;

struct panel_inputs {
    std::int32_t column_x = 0;
    std::int32_t column_y = 0;
    std::int32_t column_ref = 0;
    std::string column_names[3] = {};
    long long columns = 1;
    long long rows = 1;
    double pitch_x = 0;
    double pitch_y = 0;
};

// The first board is written as the rows are read, as offset writes; the rows are held,
// with their points, for the boards after it, written once the last row is read. What the
// job must hold is the table itself, and only when the panel has more than one board.
class panel_boards {
public:
    static constexpr header_use header_line = header_use::copied;

    panel_boards(const panel_inputs& inputs, std::string_view input_path, warning_list& warnings)
        : inputs_(&inputs),
          holds_(inputs.columns * inputs.rows > 1),
          cell_reader_(placement_params{inputs.column_x, inputs.column_y, 0, 0, 0, 0}),
          repeats_(inputs.column_ref),
          input_path_(input_path),
          warnings_(&warnings)
    {
    }

    void line(std::string_view line, const line_place& at, text_writer& out)
    {
        std::ptrdiff_t n = fields_.split(line);
        const panel_inputs& in = *inputs_;
        repeats_.note(fields_.field(in.column_ref), at.number);
        exact_point e;
        point p = cell_reader_.read(fields_, n, at, e, false);
        std::string_view ref = suffixed(fields_.field(in.column_ref), "_1");
        output_.hand_row(fields_, n, {first_board_cell(in.column_x, e.has_x, e.x, p.x),
                                      first_board_cell(in.column_y, e.has_y, e.y, p.y),
                                      text_cell(in.column_ref, ref)},
                         at, out);
        hold(n, line, doubles_of(e, p), at);
    }

    // The same of a row the step before handed on: held as its text would be.
    void row(const handed_row& row, const line_place& at, text_writer& out)
    {
        exact_point e;
        point p = cell_reader_.read(row, at, e, false);
        const panel_inputs& in = *inputs_;
        char buffer[fixed_text_capacity];
        std::string_view designator = row.cell_text(in.column_ref, buffer);
        repeats_.note(designator, at.number);
        output_.hand_row(row, {first_board_cell(in.column_x, e.has_x, e.x, p.x),
                               first_board_cell(in.column_y, e.has_y, e.y, p.y),
                               text_cell(in.column_ref, suffixed(designator, "_1"))}, at, out);
        if (holds_) {
            row_text_.clear();
            row.append_to(row_text_);
        }
        hold(row.fields(), row_text_, doubles_of(e, p), at);
    }

    void hand_rows_to(row_step* next) { output_.hand_to(next); }

    void chunk_ended() { repeats_.close_run(); }

    void merge(panel_boards&& later, std::uint64_t line_offset)
    {
        cell_reader_.merge(later.cell_reader_, line_offset);
        repeats_.merge(std::move(later.repeats_), line_offset);
        ref_reached_ = ref_reached_ || later.ref_reached_;
        any_row_ = any_row_ || later.any_row_;
        try {
            for (held_row& r : later.rows_) {
                r.begin += bytes_.size();
                r.number += line_offset;
                rows_.push_back(r);
            }
            bytes_.append(later.bytes_);
        } catch (const std::bad_alloc&) {
            throw gathered_out_of_memory{[] { return say(table_msg::rows_held); }};
        }
    }

    void after(text_writer& out)
    {
        cell_reader_.add_warning(input_path_, *warnings_);
        repeats_.add_warning(input_path_, *warnings_);
        const panel_inputs& in = *inputs_;
        // Without the designators' column the boards' parts cannot be told apart.
        if (any_row_ && !ref_reached_ && holds_)
            warnings_->push_back(
                {std::string(input_path_),
                 say(table_msg::panel_no_ref, {{"column", std::to_string(in.column_ref)}})});
        long long board = 0;
        for (long long j = 0; j < in.rows; ++j)
            for (long long i = 0; i < in.columns; ++i) {
                if (++board == 1)
                    continue;  // written as the rows were read
                std::string suffix = "_" + std::to_string(board);
                double dx = static_cast<double>(i) * in.pitch_x;
                double dy = static_cast<double>(j) * in.pitch_y;
                for (const held_row& r : rows_) {
                    std::ptrdiff_t n = fields_.split(std::string_view(bytes_).substr(r.begin, r.size));
                    write_board_row(fields_, n, r.x, r.y, dx, dy, suffix, {r.number, false, false}, out);
                }
            }
    }

private:
    struct held_row {
        std::size_t begin, size;  // in bytes_
        double x, y;
        std::uint64_t number;  // the input's line, for what the steps after a job's say
    };

    // A coordinate of the first board: its place, 0, added (a -0 becomes 0), in the digits
    // where it was read in them.
    static handed_cell first_board_cell(std::int32_t column, bool exact, exact_decimal d, double value)
    {
        d.negative = d.negative && (d.whole | d.millionths) != 0;  // d + 0, as doubles add
        return exact ? handed_cell(column, d) : handed_cell(column, value + 0.0);
    }
    // The point as doubles, for the boards after the first, where they are held.
    point doubles_of(const exact_point& e, point p) const { return holds_ ? xy_as_doubles(e, p) : p; }

    // A row of the table, held for the boards after the first.
    void hold(std::ptrdiff_t n, std::string_view text, const point& p, const line_place& at)
    {
        ref_reached_ = ref_reached_ || (inputs_->column_ref >= 1 && n >= inputs_->column_ref);
        any_row_ = true;
        if (!holds_)
            return;
        try {
            rows_.push_back({bytes_.size(), text.size(), p.x, p.y, at.number});
            bytes_.append(text);
        } catch (const std::bad_alloc&) {
            throw gathered_out_of_memory{[] { return say(table_msg::rows_held); }};
        }
    }

    // The row split in fields, as board (dx, dy, suffix) has it.
    void write_board_row(const line_fields& fields, std::ptrdiff_t n, double x, double y,
                         double dx, double dy, std::string_view suffix, const line_place& at,
                         text_writer& out)
    {
        const panel_inputs& in = *inputs_;
        std::string_view ref = suffixed(fields.field(in.column_ref), suffix);
        output_.hand_row(fields, n, {{in.column_x, x + dx}, {in.column_y, y + dy}, text_cell(in.column_ref, ref)},
                    at, out);
    }

    // The designator with its board's suffix, until the next row's: a short one put
    // together in room of its own, as a string's assignments cost more than the copy.
    std::string_view suffixed(std::string_view designator, std::string_view suffix)
    {
        static_assert(sizeof short_ref_ <= short_text_size, "copied as a short text");
        std::size_t size = designator.size() + suffix.size();
        if (size > sizeof short_ref_) {
            ref_text_.assign(designator).append(suffix);
            return ref_text_;
        }
        copy_short_text(short_ref_, designator.data(), designator.size());
        copy_short_text(short_ref_ + designator.size(), suffix.data(), suffix.size());
        return {short_ref_, size};
    }

    const panel_inputs* inputs_;
    bool holds_;
    bool ref_reached_ = false;  // a row has the designators' column
    bool any_row_ = false;
    line_fields fields_;
    point_reader cell_reader_;
    designator_repeats repeats_;
    row_output output_;
    char short_ref_[64];    // the designator of the row being written, with its suffix
    std::string ref_text_;  // the same when it is longer
    std::string row_text_;  // a handed row's text, held
    std::string bytes_;  // the rows held, one after another
    std::vector<held_row> rows_;
    std::string_view input_path_;
    warning_list* warnings_;
};

int panel_rows(pass_input& in, text_writer& out, const panel_inputs& inputs,
               warning_list& warnings, error_record& err)
{
    return run_command_pass<panel_boards>(
        in, out, [&] { return panel_boards(inputs, in.path, warnings); }, warnings, err);
}

constexpr const char* panel_form = "column_x,column_y,column_ref,COLUMNS,ROWS,PITCH_X,PITCH_Y";

// The panel's string into inputs. 0, or -1 with err filled.
int read_panel(const char* text, bool header, panel_inputs& inputs, warning_list& warnings,
               error_record& err)
{
    std::string where = shortened(text);
    if (list_count(text) != 7)
        return fail(err, where, say(table_msg::panel_takes, {{"form", panel_form}}));
    const char* names[3] = {"column_x", "column_y", "column_ref"};
    std::int32_t* columns[3] = {&inputs.column_x, &inputs.column_y, &inputs.column_ref};
    read_list_columns(text, names, columns, inputs.column_names, 3, header, warnings);
    std::string counts[2] = {list_field(text, 4), list_field(text, 5)};
    for (const std::string& count : counts)
        if (!is_column_number(count))
            return fail(err, where, say(table_msg::panel_counts, {{"value", quoted_text(count)}}));
    inputs.columns = integer_value(counts[0]);
    inputs.rows = integer_value(counts[1]);
    if (inputs.columns * inputs.rows > most_boards)
        return fail(err, where, say(table_msg::panel_too_many, {{"boards", std::to_string(inputs.columns *
                                                                                  inputs.rows)}}));
    std::string pitches[2] = {list_field(text, 6), list_field(text, 7)};
    for (const std::string& pitch : pitches)
        if (!is_wholly_real(pitch) || !std::isfinite(real_value(pitch)))
            return fail(err, where, say(table_msg::panel_pitches, {{"value", quoted_text(pitch)}}));
    inputs.pitch_x = real_value(pitches[0]);
    inputs.pitch_y = real_value(pitches[1]);
    return 0;
}

// The designators' column is neither x's nor y's, whose cells are written as numbers:
// their suffixes would be lost. Checked once the columns are known (named ones on the
// header), before anything is written.
struct panel_columns_check {
    header_hook names;
    const panel_inputs* inputs;
    std::string where;

    static int read(void* context, const std::string_view* header, std::size_t indent,
                    error_record& err)
    {
        auto* self = static_cast<panel_columns_check*>(context);
        if (self->names.read && self->names.read(self->names.context, header, indent, err) != 0)
            return -1;
        const panel_inputs& in = *self->inputs;
        if (in.columns * in.rows > 1 && (in.column_ref == in.column_x || in.column_ref == in.column_y))
            return fail(err, self->where,
                        say(table_msg::panel_ref_is_point, {{"column", std::to_string(in.column_ref)}}));
        return 0;
    }
};

// A panel step checks its columns as the command does, on the header at its step.
struct panel_step final : inputs_step<panel_inputs> {
    panel_step(std::string_view input_path, std::string where)
        : inputs_step(input_path, erased_state<panel_boards, panel_inputs>),
          check{{}, &inputs, std::move(where)}
    {
    }
    bool keeps_rows() const override { return true; }
    header_hook on_header() override
    {
        check.names = names.hook();
        return {panel_columns_check::read, &check};
    }
    panel_columns_check check;
};

std::unique_ptr<step_maker> make_panel_step(const command_call& call, warning_list& warnings,
                                            error_record& err)
{
    auto step = std::make_unique<panel_step>(call.input_path, shortened(call.argv[4]));
    panel_inputs& inputs = step->inputs;
    if (read_panel(call.argv[4], call.options.frame.header, inputs, warnings, err) != 0)
        return nullptr;
    std::int32_t* columns[3] = {&inputs.column_x, &inputs.column_y, &inputs.column_ref};
    step->names.add_named(inputs.column_names, columns, 3);
    return step;
}

int run_panel(const command_call& call, warning_list& warnings, error_record& err)
{
    panel_inputs inputs;
    if (read_panel(call.argv[4], call.options.frame.header, inputs, warnings, err) != 0 ||
        refuse_empty_paths(call.input_path, call.output_path, err) != 0)
        return -1;
    named_columns names(call.input_path, '\t');
    std::int32_t* columns[3] = {&inputs.column_x, &inputs.column_y, &inputs.column_ref};
    names.add_named(inputs.column_names, columns, 3);
    panel_columns_check check{names.hook(), &inputs, shortened(call.argv[4])};
    // Columns by number are known now; by name, once the header is read.
    if (!check.names.read && panel_columns_check::read(&check, nullptr, 0, err) != 0)
        return -1;
    table_job job = call.files(output_naming::dash_is_stdout);
    job.room = output_room::like_input;
    if (check.names.read)
        job.on_header = {panel_columns_check::read, &check};
    return run_in_files(panel_rows, inputs, job, warnings, err);
}

}  // namespace

namespace {

// What placetab help panel prints.
constexpr const char panel_help[] =
    "placetab panel INPUT OUTPUT column_x,column_y,column_ref,COLUMNS,ROWS,PITCH_X,PITCH_Y\n"
    "\n"
    "Step and repeat: the table written once per board of a COLUMNS x ROWS panel, row by row\n"
    "and left to right, with x + i * PITCH_X and y + j * PITCH_Y written as %f, every other\n"
    "cell copied, and each reference given the suffix _K (K from 1). A header line is written\n"
    "once. COLUMNS and ROWS are whole numbers from 1, at most 10000 boards in all.\n"
    "Options: --header, and the table's --skip-lines, --skip-to, --pass-comments,\n"
    "--skip-comments.\n"
    "\n"
    "Example: placetab --header panel board.txt panel.txt PosX,PosY,Ref,2,3,60,40\n"
    "\n"
    "Warns of: x and y cells that are not numbers, a designator on two rows.\n";

// The same for a Japanese reader: commands, options and examples as typed.
constexpr const char panel_help_ja[] =
    "placetab panel INPUT OUTPUT column_x,column_y,column_ref,COLUMNS,ROWS,PITCH_X,PITCH_Y\n"
    "\n"
    "面付け: COLUMNS x ROWS の面付けの基板ごとに表を 1 回ずつ、行ごと、左から右へ書きます。\n"
    "x + i * PITCH_X と y + j * PITCH_Y を %f で書き、ほかのセルは写し、部品番号には _K\n"
    "(K は 1 から) を付けます。見出し行は 1 回だけ書きます。COLUMNS と ROWS は 1 以上の\n"
    "整数、基板は全部で 10000 枚まで。\n"
    "オプション: --header と、表の --skip-lines, --skip-to, --pass-comments,\n"
    "--skip-comments。\n"
    "\n"
    "例: placetab --header panel board.txt panel.txt PosX,PosY,Ref,2,3,60,40\n"
    "\n"
    "警告: 数値でない x, y のセル、2 つの行にある部品番号。\n";

}  // namespace

const command_row panel_command = {
    .argc = 5, .word = "panel",
    .usage = "INPUT OUTPUT column_x,column_y,column_ref,COLUMNS,ROWS,PITCH_X,PITCH_Y",
    .help = panel_help, .help_ja = panel_help_ja, .run = run_panel, .step = make_panel_step};
