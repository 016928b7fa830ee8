/*
 * Writes a table's rows in the layout an output_shape sets. read_write takes the call's list
 * apart, loads the shape and sets the column numbers, or leaves them to be set by name once the
 * header is read. shape_writing then makes one line of each row, as text or as handed on by an
 * earlier step, and gathers what it finds for the warnings. run_write does this as a command,
 * write_step as a step of a job. With --split both send the rows to a scratch file first, and
 * split_files makes the output files from it after the pass.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "column_names.h"
#include "commands.h"
#include "designator_repeats.h"
#include "diagnostic_text.h"
#include "field_calls.h"
#include "file_policy.h"
#include "job_step.h"
#include "messages.h"
#include "output_shape.h"
#include "placement.h"
#include "point_cells.h"
#include "run_pass.h"
#include "shipped_shapes.h"
#include "split_files.h"
#include "table_messages.h"
#include "text_compare.h"
#include "text_values.h"

// placetab write INPUT OUTPUT SHAPE,column_ref,column_x,column_y,column_a[,column_side]:
// the table in the shape a machine or an assembly house takes.

namespace {

// Values a column's map lacks: how many, the first line and its text.
using unmapped_sides = texts_seen;

// Columns given by name are filled in through pointers to these fields and to
// shape.columns[i].column. After read_write the struct must therefore stay where it is, and
// shape.columns must not grow or be reordered.
struct write_inputs {
    output_shape shape;
    std::int32_t ref = 0, x = 0, y = 0, angle = 0, side = 0;
    std::string names[5];
    bool splits = false;     // --split: each row a record of its value, for split_files
    // Read only where splits is true.
    std::int32_t split = 0;  // the column whose values name the files
    // Not owned: run_write points it at a local, write_step at its own member. It lets after()
    // hand its finding out although the pass sees these inputs as const.
    unmapped_sides* unmapped = nullptr;  // what the pass found, for the job's end
};

// A field as the shape's separator needs it: in double quotes, each doubled, only where it
// holds the separator, a quote or a line end.
void write_field(text_writer& out, std::string_view text, char separator)
{
    // The separator decides as well: a,b is quoted in a comma shape and goes out bare in a TAB
    // one.
    if (text.find_first_of(std::string_view("\"\r\n", 3)) == std::string_view::npos &&
        text.find(separator) == std::string_view::npos) {
        out.write(text);
        return;
    }
    out.write('"');
    for (char c : text) {
        // The field 5" becomes "5""": the opening quote, the 5, the doubled quote and the closing
        // one.
        if (c == '"')
            out.write('"');
        out.write(c);
    }
    out.write('"');
}

// Preamble, header and rows all end their lines here, so that one file has one kind of line end.
void end_line(text_writer& out, const output_shape& shape)
{
    if (shape.crlf)
        out.end_line();
    else
        out.write('\n');
}

// The preamble and the header line, before any row.
void write_head(text_writer& out, const output_shape& shape)
{
    for (const std::string& line : shape.preamble) {
        // Preamble lines go out as they stand, with no quoting, and also where the shape has no
        // header line.
        out.write(line);
        end_line(out, shape);
    }
    if (!shape.header)
        return;
    for (std::size_t i = 0; i < shape.columns.size(); ++i) {
        if (i != 0)
            out.write(shape.separator);
        // A column's name is quoted by the same rule as a cell, so a name that holds the separator
        // still counts as one column.
        write_field(out, shape.columns[i].name, shape.separator);
    }
    end_line(out, shape);
}

// Each row in the shape: its five cells read, x, y and the angle as numbers (warned of as
// offset warns), the side through the shape's map.
class shape_writing {
public:
    static constexpr header_use header_line = header_use::left_out;  // the shape has its own
    static constexpr bool writes_rows = false;  // no comment of the table goes into it

    // The column numbers for x, y, the angle and the designator are copied into the members here,
    // so the object must be built after the names in the header have become numbers. The other
    // columns are read through in_ at each row, so inputs must outlive the object.
    shape_writing(const write_inputs& inputs, std::string_view input_path, warning_list& warnings)
        : in_(&inputs),
          cell_reader_(placement_params{inputs.x, inputs.y, inputs.angle, 0, 0, 0}),
          repeats_(inputs.ref),
          input_path_(input_path),
          warnings_(&warnings)
    {
    }

    void line(std::string_view line, const line_place& at, text_writer& out)
    {
        std::ptrdiff_t n = fields_.split(line);
        point p = cell_reader_.read(fields_, n, at);
        write_cells([&](std::int32_t column) { return fields_.field(column); }, p, at, out);
    }
    // The same for a row that a step before handed on. Both forms meet in write_cells, which asks
    // for a cell by its column number and need not know where the text comes from.
    void row(const handed_row& row, const line_place& at, text_writer& out)
    {
        point p = cell_reader_.read(row, at);
        // One buffer serves every cell of the row, so a cell's text may last only until the next
        // is asked for. write_cells uses up each text before it asks for another; keep it so.
        char buffer[fixed_text_capacity];
        write_cells([&](std::int32_t column) { return row.cell_text(column, buffer); }, p, at, out);
    }

    void chunk_ended() { repeats_.close_run(); }
    // Adds the findings of a later part of the table to this one's. line_offset goes with each of
    // them, so that lines counted from the start of that part can be named by their place in the
    // table. later is left without its repeats_.
    void merge(shape_writing&& later, std::uint64_t line_offset)
    {
        cell_reader_.merge(later.cell_reader_, line_offset);
        unmapped_.merge(later.unmapped_, line_offset);
        repeats_.merge(std::move(later.repeats_), line_offset);
    }
    void after(text_writer&)
    {
        cell_reader_.add_warning(input_path_, *warnings_);
        repeats_.add_warning(input_path_, *warnings_);
        // Handed out whether or not the shape fails on such values, since unmapped_failure looks
        // at it after this object's work is done.
        if (in_->unmapped)
            *in_->unmapped = unmapped_;
        // A shape that fails on unmapped values gets no warning here: unmapped_failure reports the
        // same finding as the error.
        if (!in_->shape.unmapped_fails && unmapped_.lines.count != 0)
            warnings_->push_back(
                {std::string(input_path_),
                 counted(unmapped_.lines.count, say(table_msg::side_kept_one),
                         say(table_msg::side_kept_many),
                         say(table_msg::line_and_key, {{"line", std::to_string(unmapped_.lines.first)},
                                                       {"key", quoted_text(unmapped_.first)}}))});
    }

private:
    // Writes one row as one line of the shape. text gives a cell's text for a column number; p
    // holds the row's x, y and angle, already read.
    template <class Text>
    void write_cells(Text&& text, const point& p, const line_place& at, text_writer& out)
    {
        const output_shape& shape = in_->shape;
        // Noted for each row, even where the shape has no column for the designator, so that the
        // warning of repeats doesn't depend on the shape.
        repeats_.note(text(in_->ref), at.number);
        // A split record is the value, a NUL, the finished line with its line end, and a NUL. For
        // the value top that is top, NUL, the line, NUL. The value goes in raw, neither quoted nor
        // mapped.
        if (in_->splits) {
            out.write(text(in_->split));
            out.write('\0');
        }
        for (std::size_t i = 0; i < shape.columns.size(); ++i) {
            const shape_column& c = shape.columns[i];
            if (i != 0)
                out.write(shape.separator);
            // Texts pass through write_field and may be quoted; numbers go out bare through
            // write_number.
            switch (c.source) {
            case shape_source::ref:
                write_field(out, mapped(c, text(in_->ref), at), shape.separator);
                break;
            case shape_source::x:
                write_number(out, p.x, shape.decimals[0], shape.unit);
                break;
            case shape_source::y:
                write_number(out, p.y, shape.decimals[1], shape.unit);
                break;
            case shape_source::angle: {
                double a = normalise_angle(p.a);
                // Moves the upper half of the circle below zero: 270 becomes -90 and 180.5 becomes
                // -179.5, while 180 itself stays, which gives (-180, 180].
                if (shape.signed_angle && a > 180)
                    a -= 360;
                // The angle is written without a unit, whatever the shape sets for x and y.
                write_number(out, a, shape.decimals[2], {});
                break;
            }
            // in_->side is set here: read_write refuses a list without column_side for a shape
            // that writes the side.
            case shape_source::side:
                write_field(out, mapped(c, text(in_->side), at), shape.separator);
                break;
            case shape_source::column:
                write_field(out, mapped(c, text(c.column), at), shape.separator);
                break;
            case shape_source::constant:
                write_field(out, c.text, shape.separator);
                break;
            }
        }
        end_line(out, shape);
        if (in_->splits)
            out.write('\0');
    }

    void write_number(text_writer& out, double value, int decimals, std::string_view unit)
    {
        // The number is formatted straight into the writer's own room, and commit counts only the
        // characters made. The unit follows with no space: 12.5 with two decimals and mm gives
        // 12.50mm.
        char* room = out.reserve(fixed_text_capacity);
        out.commit(format_decimals(value, decimals, room));
        out.write(unit);
    }

    // A value through its column's map, if it has one.
    std::string_view mapped(const shape_column& c, std::string_view value, const line_place& at)
    {
        // A column without a map isn't checked, so its values are never counted as unmapped.
        if (c.map.empty())
            return value;
        // The first matching pair wins, whatever the case: with top:Top, the cell TOP is written
        // as Top.
        for (const auto& [left, right] : c.map)
            if (equal_ignoring_case(value, left))
                return right;
        // The cell's own text is still written. Whether that ends as a warning or as a failure is
        // decided after the pass, by shape.unmapped_fails.
        unmapped_.note(at.number, value);
        return value;
    }

    const write_inputs* in_;
    line_fields fields_;
    point_reader cell_reader_;
    designator_repeats repeats_;
    unmapped_sides unmapped_;
    std::string_view input_path_;
    warning_list* warnings_;
};

// The call's list into inputs: the shape (from folder when a file), the five columns, and
// every column found by name added to names. 0, or -1 with err filled.
int read_write(const command_call& call, write_inputs& inputs, named_columns& names,
               warning_list& warnings, error_record& err)
{
    std::string_view list = call.argv[4];
    int count = list_count(list);
    // The shape and four columns, or five with the side: jlc,Ref,PosX,PosY,Rot,Side counts 6.
    if (count != 5 && count != 6)
        return fail(err, shortened(list), say(table_msg::write_takes));
    if (load_shape(list_field(list, 1), call.folder, inputs.shape, err) != 0)
        return -1;
    bool header = call.options.frame.header;
    // Without the shape and its comma, the entries line up with entry_names and columns, and count
    // - 1 of them are left. With four, the side stays 0.
    std::string rest(list.substr(list.find(',') + 1));
    const char* entry_names[5] = {"column_ref", "column_x", "column_y", "column_a", "column_side"};
    std::int32_t* columns[5] = {&inputs.ref, &inputs.x, &inputs.y, &inputs.angle, &inputs.side};
    read_list_columns(rest, entry_names, columns, inputs.names, count - 1, header, warnings);
    names.add_named(inputs.names, columns, count - 1);
    // Can be asked only now that the shape is loaded.
    if (count == 5 && inputs.shape.writes(shape_source::side))
        return fail(err, shortened(list), say(table_msg::write_needs_side, {{"shape", inputs.shape.name}}));
    if (!call.options.split.empty()) {
        std::string_view split = call.options.split;
        inputs.splits = true;
        // The split files get their names from OUTPUT, and standard output has none to give.
        if (std::strcmp(call.output_path, "-") == 0)
            return fail(err, "--split", say(table_msg::split_to_stdout));
        // A number is final at once. A name is only registered here, and inputs.split is set when
        // the header is read.
        if (is_column_number(split))
            inputs.split = integer_value(split);
        else if (is_column_name(split, header))
            names.add(split, &inputs.split);
        else
            return fail(err, "--split", say(table_msg::not_a_column, {{"text", quoted_text(split)}}));
    }
    // By reference, because names keeps the address of c.column. Columns with another source take
    // their cells from the call's list or from the shape's own text.
    for (shape_column& c : inputs.shape.columns) {
        if (c.source != shape_source::column)
            continue;
        // A column with several possible names, or one the table may lack, is looked up as a list;
        // a lone name becomes a list of one.
        if (!c.alternatives.empty() || c.may_lack)
            names.add_first_of(c.alternatives.empty() ? std::vector<std::string>{c.text} : c.alternatives,
                               &c.column, c.may_lack);
        else if (is_column_number(c.text))
            c.column = integer_value(c.text);
        else if (is_column_name(c.text, header))
            names.add(c.text, &c.column);
        else
            return fail(err, inputs.shape.name,
                        say(table_msg::write_bad_column, {{"name", c.name}, {"text", c.text}}));
    }
    return 0;
}

// Turns the first unmapped value into the job's error, for a shape that asks for it. It needs the
// findings of the whole pass, so call it after the pass.
int unmapped_failure(const write_inputs& inputs, const unmapped_sides& unmapped,
                     std::string_view path, error_record& err)
{
    if (!inputs.shape.unmapped_fails || unmapped.lines.count == 0)
        return 0;
    return fail(err, path, say(table_msg::side_unmapped, {{"line", std::to_string(unmapped.lines.first)},
                                                          {"side", unmapped.first}}));
}

// The columns by name are set in inputs once the pass has read the header.
int write_rows(pass_input& in, text_writer& out, const write_inputs& inputs,
               warning_list& warnings, error_record& err)
{
    // The scratch file of a split holds records alone; split_files is given write_head to call for
    // the files it makes.
    if (!inputs.splits)
        write_head(out, inputs.shape);
    if (run_command_pass<shape_writing>(
            in, out, [&] { return shape_writing(inputs, in.path, warnings); }, warnings, err) != 0)
        return -1;
    // inputs.unmapped must be set by the caller, as run_write does; it is read here without a
    // test.
    return unmapped_failure(inputs, *inputs.unmapped, in.path, err);
}

int run_write(const command_call& call, warning_list& warnings, error_record& err)
{
    write_inputs inputs;
    unmapped_sides unmapped;
    inputs.unmapped = &unmapped;
    named_columns names(call.input_path, '\t');
    if (read_write(call, inputs, names, warnings, err) != 0 ||
        refuse_empty_paths(call.input_path, call.output_path, err) != 0)
        return -1;
    // Null for a shipped shape, otherwise the shape file's path, passed on so that the output
    // can't be that file. It points into inputs.shape.name, which must not change while it is in
    // use.
    const char* shape_file = shipped_shape_named(inputs.shape.name) ? nullptr : inputs.shape.name.c_str();
    if (!inputs.splits)
        return run_table_pass(call, output_naming::dash_is_stdout, names, nullptr, write_rows, inputs,
                              warnings, err, shape_file);
    // The records go to a scratch file, then out to a file per value.
    std::FILE* scratch = scratch_file(err);
    if (!scratch)
        return -1;
    table_job job = call.files(output_naming::dash_is_stdout);
    job.on_header = names.hook();
    // The pass writes its records here in place of the output path. From here on there is no early
    // return, so the fclose below is reached on failure too.
    job.open_output = scratch;
    job.also_read.push_back(shape_file);
    int status = run_in_files(write_rows, inputs, job, warnings, err);
    if (status == 0) {
        split_files files(call.output_path, {call.input_path, shape_file});
        status = files.write(scratch, [&](text_writer& out) { write_head(out, inputs.shape); },
                             warnings, err);
        // Commit comes only after all the files have been written without error.
        if (status == 0)
            status = files.commit(err);
    }
    std::fclose(scratch);
    return status;
}

// write as the last step of a job.
class write_step final : public inputs_step<write_inputs> {
public:
    explicit write_step(std::string_view input_path)
        : inputs_step(input_path, erased_state<shape_writing, write_inputs>)
    {
        // The inputs point into the step itself, so a step must not be copied or moved;
        // make_write_step keeps it on the heap.
        inputs.unmapped = &unmapped_;
    }
    // The step owns its scratch file. finish leaves it open on every path, and a job that stops
    // before finish still has it closed here.
    ~write_step() override
    {
        if (scratch_)
            std::fclose(scratch_);
    }
    const char* reads() const override
    {
        return shipped_shape_named(inputs.shape.name) ? nullptr : inputs.shape.name.c_str();
    }
    // Null without --split, when the rows have no scratch file to go to.
    std::FILE* output_instead() override { return scratch_; }
    // As in write_rows: with --split the head is left for finish.
    void begin(text_writer& out) override
    {
        if (!inputs.splits)
            write_head(out, inputs.shape);
    }
    // Runs after the rows are written. The unmapped values are checked first, so a shape that
    // fails on them stops the job before any split file is written.
    int finish(const table_job& job, warning_list& warnings, error_record& err) override
    {
        if (unmapped_failure(inputs, unmapped_, job.input_path, err) != 0)
            return -1;
        if (!scratch_)
            return 0;
        // The split files may be neither the job's input nor anything else it reads.
        std::vector<const char*> refused = job.also_read;
        refused.push_back(job.input_path);
        split_files files(output_path_, refused);
        if (files.write(scratch_, [&](text_writer& out) { write_head(out, inputs.shape); },
                        warnings, err) != 0)
            return -1;
        return files.commit(err);
    }

    std::FILE* scratch_ = nullptr;  // with --split: where the rows go first
    // A copy of the call's path, used only in finish and so only with --split.
    std::string output_path_;

private:
    unmapped_sides unmapped_;
};

std::unique_ptr<step_maker> make_write_step(const command_call& call, warning_list& warnings,
                                            error_record& err)
{
    auto step = std::make_unique<write_step>(call.input_path);
    if (read_write(call, step->inputs, step->names, warnings, err) != 0)
        return nullptr;
    if (step->inputs.splits) {
        // Opened while the step is being made, so a scratch file that can't be had fails the job
        // before this step gets a row.
        step->scratch_ = scratch_file(err);
        if (!step->scratch_)
            return nullptr;
        step->output_path_ = call.output_path;
    }
    return step;
}

// What placetab help write prints (the shipped shapes are listed after it).
constexpr const char write_help[] =
    "placetab write INPUT OUTPUT SHAPE,column_ref,column_x,column_y,column_a[,column_side]\n"
    "\n"
    "Writes the table in the shape a machine or an assembly house takes: its columns, in\n"
    "their order and under their names, x, y and the angle with the shape's decimals (rounded\n"
    "as printf rounds) and unit, the angle in [0, 360) or (-180, 180], the side through the\n"
    "shape's map, CSV (quotes only where a field needs them), TAB or semicolons, CR LF or LF.\n"
    "SHAPE is a shipped shape's name or a shape file: one setting a line, as\n"
    "  separator comma   line-end crlf   header yes   decimals 4   unit mm   angle -180..180\n"
    "  column Mid X = x   column Comment = @Val   column Feeder = \"1\"\n"
    "  map side top:Top,bottom:Bottom   map Comment = DNP:-   unmapped fail\n"
    "The columns are numbers from 1, or with --header names. In a job it is the last step.\n"
    "--split COLUMN writes a file per value of COLUMN beside OUTPUT (cpl-top.csv, ...).\n"
    "Shipped shapes:\n"
    "  jlc         an assembly house's CPL: Designator, Mid X, Mid Y, Layer, Rotation\n"
    "  neoden-yy1  the Neoden YY1's file: its preamble, then Comment from Val or Value\n"
    "  neoden4     the NeoDen 4's file: two decimals and mm, the layer T or B\n"
    "  openpnp     OpenPnP's Reference CSV import: Designator, Value, Footprint, X, Y, ...\n"
    "  tsv         placetab's own table: TAB-separated, six decimals, the angle in [0, 360)\n"
    "\n"
    "Example: placetab --header write board.txt cpl.csv jlc,Ref,PosX,PosY,Rot,Side\n"
    "\n"
    "Warns of: cells that are not numbers, sides the map lacks (unmapped keep), a designator\n"
    "on two rows. A bad shape line fails the job, naming the line.\n";

constexpr const char write_help_ja[] =
    "placetab write INPUT OUTPUT SHAPE,column_ref,column_x,column_y,column_a[,column_side]\n"
    "\n"
    "表を装着機や実装業者が受け取る形 (シェイプ) で書きます: 列とその順序と名前、x, y, 角度の\n"
    "小数桁 (printf と同じ丸め) と単位、角度の範囲 [0, 360) か (-180, 180]、面の対応表、CSV\n"
    "(必要なときだけ引用符)、タブかセミコロン、CR LF か LF。SHAPE は同梱のシェイプ名か\n"
    "シェイプファイル (1 行に 1 設定):\n"
    "  separator comma   line-end crlf   header yes   decimals 4   unit mm   angle -180..180\n"
    "  column Mid X = x   column Comment = @Val   column Feeder = \"1\"\n"
    "  map side top:Top,bottom:Bottom   map Comment = DNP:-   unmapped fail\n"
    "列は 1 からの番号、--header 付きなら名前。ジョブでは最後のステップです。\n"
    "--split COLUMN は COLUMN の値ごとのファイルを OUTPUT のそばに書きます (cpl-top.csv など)。\n"
    "同梱のシェイプ:\n"
    "  jlc         実装業者の CPL: Designator, Mid X, Mid Y, Layer, Rotation\n"
    "  neoden-yy1  Neoden YY1 のファイル: 前置き、Val か Value から Comment\n"
    "  neoden4     NeoDen 4 のファイル: 小数 2 桁と mm、面は T か B\n"
    "  openpnp     OpenPnP の Reference CSV: Designator, Value, Footprint, X, Y, ...\n"
    "  tsv         placetab の表: タブ区切り、小数 6 桁、角度は [0, 360)\n"
    "\n"
    "例: placetab --header write board.txt cpl.csv jlc,Ref,PosX,PosY,Rot,Side\n"
    "\n"
    "警告: 数値でないセル、対応表にない面 (unmapped keep)、2 つの行にある部品番号。\n"
    "誤ったシェイプの行があるとジョブは失敗し、その行を示します。\n";

}  // namespace

// With argc 5 the list is the last word, argv[4], where read_write looks for it.
const command_row write_command = {
    .argc = 5, .word = "write",
    .usage = "INPUT OUTPUT SHAPE,column_ref,column_x,column_y,column_a[,column_side]",
    .help = write_help, .help_ja = write_help_ja, .run = run_write, .step = make_write_step,
    .takes_split = true};
