/*
 * Turns the plot command, alone or as a step of a job, into one SVG picture of a table's points.
 * Both routes fill a plot_inputs through read_plot and end in plot_points, which gathers the
 * points of the input and of an optional comparison table, settles the view and writes the
 * picture. Run alone, the table pass reads the input directly; as a step, passing rows are first
 * copied to a scratch file, and finish() plots that file. Columns given by name are filled in from
 * the header when the pass begins, so the inputs must stay at one address until the drawing is
 * over.
 */
#include "plot.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "diagnostic_text.h"
#include "field_calls.h"
#include "file_policy.h"
#include "job_step.h"
#include "platform.h"
#include "messages.h"
#include "table_messages.h"
#include "plot_frame.h"
#include "point_gathering.h"
#include "point_layer.h"
#include "svg_plot.h"
#include "xml_text.h"

// placetab plot INPUT OUTPUT column_x,column_y,column_a[,column_label]

namespace {

// The order is shared by inputs.column_names and the arrays of column pointers below: index 3 is
// the label in each of them.
constexpr const char* column_names[4] = {"column_x", "column_y", "column_a", "column_label"};

}  // namespace

// Three or four entries are let through, so the four-slot arrays below are never overrun: "1,2,3"
// has a count of 3 and leaves column_label at its default 0, which means no labels, while
// "1,2,3,4" sets it to 4. Any other count fails before inputs is touched.
int parse_plot_columns(const char* text, plot_inputs& inputs, warning_list& warnings,
                       error_record& err, bool header)
{
    std::string_view list(text, std::strlen(text));
    int count = list_count(list);
    if (count != 3 && count != 4)
        return fail(err, shortened(text),
                    say(table_msg::plot_takes));
    std::int32_t* columns[4] = {&inputs.columns.column_x, &inputs.columns.column_y,
                                &inputs.columns.column_a, &inputs.column_label};
    read_list_columns(list, column_names, columns, inputs.column_names, count, header, warnings);
    return 0;
}

namespace {

// Adds at most one warning for a table, whatever the number of far points: it gives their count
// and the first line that has one. A count of 0 adds nothing, so callers need not test first.
void warn_far(const edge_marks& far, std::string_view path, warning_list& warnings)
{
    if (far.count != 0)
        warnings.push_back(
            {std::string(path),
             counted(far.count,
                     say(table_msg::far_one), say(table_msg::far_many), line_text(far.first_line))});
}

// Works in a fixed order: gather the input, gather the comparison, settle the view, then write. A
// failure in either gathering returns before write_svg is reached. The picture holds pointers to
// the layers of table and other, so both must live until write_svg returns.
int draw_points(pass_input& in, text_writer& out, const plot_inputs& inputs,
                warning_list& warnings, error_record& err)
{
    // A label column given by name is found on the header only as the pass begins.
    bool labelled = inputs.column_label >= 1 || !inputs.column_names[3].empty();
    // Told now whether labels are wanted, since gathering is the one pass over the rows; the
    // comparison table below is built with false and carries no labels.
    gathered_table table(labelled);
    if (gather_points(in, out, inputs, table, true, warnings, err) != 0)
        return -1;
    table.layer.finish();
    std::optional<gathered_table> other;
    if (inputs.compare_path) {
        other.emplace(false);
        // The comparison is read with the input's own frame and the same inputs, so the header
        // setting, columns and row filter given for one table hold for the other too.
        int status = with_input_file(
            inputs.compare_path, in.frame,
            [&](pass_input& compared) {
                return gather_points(compared, out, inputs, *other, false, warnings, err);
            },
            err);
        if (status != 0)
            return -1;
        other->layer.finish();
    }

    plot_picture picture;
    // The comparison goes in first, to lie under the input. From here on back() is the input's
    // layer in either case, while front() is the comparison's if there is one and otherwise the
    // input's again, which is why each use of front() is guarded by other.
    if (other)
        picture.layers.push_back({&other->layer, xml_text(inputs.compare_path, 40), {}, true});
    picture.layers.push_back({&table.layer, xml_text(in.path, 40), {}, false});
    std::string title_name = xml_text(in.path);
    if (inputs.view) {
        // With a view set by hand no framing is computed: the marks of points outside it were
        // already collected during gathering. any_points is set even for a table without points,
        // as the view does not depend on them.
        picture.fixed_view = true;
        picture.view = {inputs.view_box[0], inputs.view_box[1], inputs.view_box[2],
                        inputs.view_box[3]};
        picture.any_points = true;
        if (other)
            picture.layers.front().beyond = other->outside_view;
        picture.layers.back().beyond = table.outside_view;
    } else {
        // Built in the order of picture.layers, so that framing.beyond[k] belongs to
        // picture.layers[k] in the loop below.
        std::vector<const point_layer*> layers;
        for (const picture_layer& layer : picture.layers)
            layers.push_back(layer.points);
        layer_framing framing = frame_layers(layers);
        picture.view = framing.view;
        picture.any_points = framing.any_points;
        for (std::size_t k = 0; k < layers.size(); ++k)
            picture.layers[k].beyond = std::move(framing.beyond[k]);
        // Must follow the loop above, which moves the marks into the layers; framing.beyond no
        // longer holds them. The input is warned of first, then the comparison.
        warn_far(picture.layers.back().beyond, in.path, warnings);
        if (other)
            warn_far(picture.layers.front().beyond, inputs.compare_path, warnings);
    }
    picture.layers.back().name = title_name;
    if (!table.x_name.empty())
        picture.x_name = table.x_name;
    if (!table.y_name.empty())
        picture.y_name = table.y_name;
    // Tested after the passes, when a colour column given by name has its number. Without a header
    // name the legend's title falls back to the number, as "column 5" for column 5.
    if (inputs.color_column >= 1) {
        picture.category_name = !table.color_name.empty()
                                    ? table.color_name
                                    : "column " + std::to_string(inputs.color_column);
        // An empty cell is a category of its own and is shown as "(empty)", since a blank legend
        // entry could not be read. The order of table.categories is kept.
        for (const std::string& value : table.categories)
            picture.categories.push_back(value.empty() ? "(empty)" : xml_text(value, 40));
        picture.other_category = table.other_category;
    }
    // With the limit at 2000, a table of 2000 points passes silently and one of 2001 is warned of.
    // The picture is written either way.
    if (labelled && table.layer.points() > most_points_labelled)
        warnings.push_back({std::string(in.path),
                            say(table_msg::too_many_labels,
                                {{"count", std::to_string(table.layer.points())},
                                 {"most", std::to_string(most_points_labelled)}})});
    write_svg(picture, out);
    return 0;
}

}  // namespace

// Used by run_plot and by plot_step::finish, so running out of memory is reported as an error in
// both rather than leaving as an exception.
int plot_points(pass_input& in, text_writer& out, const plot_inputs& inputs,
                warning_list& warnings, error_record& err)
{
    // The passes name the line where memory ran out; what the picture needs after them
    // (its frame, its cells as drawn) is named by the input.
    try {
        return draw_points(in, out, inputs, warnings, err);
    } catch (const std::bad_alloc&) {
        return fail(err, in.path, say(table_msg::out_of_memory));
    }
}

namespace {

// The call's columns and options into inputs, the names into names. 0, or -1 with err.
int read_plot(const command_call& call, plot_inputs& inputs, named_columns& names,
              warning_list& warnings, error_record& err)
{
    inputs.view = call.options.view;
    for (int k = 0; k < 4; ++k)
        inputs.view_box[k] = call.options.view_box[k];
    // The header setting decides whether an entry that is no number may stand as a column name.
    if (parse_plot_columns(call.argv[4], inputs, warnings, err, call.options.frame.header) != 0)
        return -1;
    // These point into the caller's inputs, to be filled when the header is read: inputs must
    // neither move nor be destroyed before the pass ends.
    std::int32_t* columns[4] = {&inputs.columns.column_x, &inputs.columns.column_y,
                                &inputs.columns.column_a, &inputs.column_label};
    names.add_named(inputs.column_names, columns, 4);
    if (where_filter(call, inputs.where, names, err) != 0)
        return -1;
    std::string_view color = call.options.color_by;
    // Without the option color_column stays 0, which draw_points takes as no colours.
    if (!color.empty() && option_column(color, "--color-by", call.options.frame.header,
                                        inputs.color_column, names, err) != 0)
        return -1;
    return 0;
}

int run_plot(const command_call& call, warning_list& warnings, error_record& err)
{
    plot_inputs inputs;
    inputs.compare_path = call.options.compare;
    named_columns names(call.input_path, '\t');
    // The columns and options are checked before the paths, and both before the table pass starts,
    // so a bad call stops here. With several mistakes in one call, the first found is the one
    // reported.
    if (read_plot(call, inputs, names, warnings, err) != 0 ||
        refuse_empty_paths(call.input_path, call.output_path, err) != 0)
        return -1;
    return run_table_pass(call, output_naming::dash_is_stdout, names, nullptr, plot_points, inputs,
                          warnings, err, inputs.compare_path);
}

// plot PICTURE COLUMNS as a step of a job: the rows it is handed go on as they are, and
// the table as it stands there is copied to a scratch file, drawn into PICTURE as plot
// draws a table once the pass has succeeded. A chunk's state keeps its copy until it is
// merged, so the scratch holds the rows in input order.
class picture_copy final : public row_step {
public:
    explicit picture_copy(text_writer& scratch) : scratch_(&scratch) {}

    // The header is copied as well, so that it is the first line of the scratch file and can name
    // columns and axes when that file is drawn.
    void header(std::string_view line, const line_place&, text_writer& out) override
    {
        copy(line);
        out.write_line(line);
    }
    void line(std::string_view line, const line_place&, text_writer& out) override
    {
        copy(line);
        out.write_line(line);
    }
    // A row handed on as cells is made into text once, and line() sends that same text to the
    // scratch and to out, so the two cannot differ. text_ is cleared rather than made anew, to
    // reuse its memory.
    void row(const handed_row& row, const line_place& at, text_writer& out) override
    {
        text_.clear();
        row.append_to(text_);
        line(text_, at, out);
    }
    bool hand_rows_to(row_step*) override { return false; }
    // Called on the state that writes to the scratch, once for each later chunk and in input
    // order, as the rows land in the order of the calls. The swap with an empty string gives the
    // chunk's memory back at once, where clear() could keep it.
    void merge(row_step& later, std::uint64_t) override
    {
        auto& copied = static_cast<picture_copy&>(later);
        scratch_->write(copied.held_);
        std::string().swap(copied.held_);
    }
    void after(text_writer&) override {}
    // Has to come before the chunk's first line: a line copied earlier would go straight to the
    // shared scratch, ahead of rows that precede it in the input.
    void in_chunk() override { in_chunk_ = true; }

private:
    void copy(std::string_view line)
    {
        if (!in_chunk_) {
            scratch_->write_line(line);
            return;
        }
        // The line end is stored with the text because merge() writes the held bytes as they are,
        // while write_line above adds its own.
        held_.append(line);
        held_.append(line_end);
    }

    text_writer* scratch_;
    bool in_chunk_ = false;
    std::string held_;
    std::string text_;  // a handed row's text
};

// The sink of the scratch's text_writer: context is the FILE* that plot_step gives along with it.
int write_scratch(void* context, const char* bytes, std::size_t size)
{
    return write_all(static_cast<std::FILE*>(context), bytes, size);
}

// Lives through two phases: while the job runs, the states from make() fill the scratch through
// writer_; then finish() reads the scratch back and draws it. It owns the scratch from
// construction on and closes it when destroyed, so a caller must not close it too.
class plot_step final : public step_maker {
public:
    plot_step(std::string_view input_path, std::FILE* scratch, std::string picture,
              const table_frame& frame)
        : names(input_path, '\t'),
          picture_(std::move(picture)),
          frame_(frame),
          scratch_(scratch),
          writer_({write_scratch, scratch}, say(msg::scratch_file))
    {
    }
    ~plot_step() override { std::fclose(scratch_); }

    header_hook on_header() override { return names.hook(); }
    std::unique_ptr<row_step> make(std::string_view, warning_list&) const override
    {
        return std::make_unique<picture_copy>(writer_);
    }
    const char* reads() const override { return compare_.empty() ? nullptr : compare_.c_str(); }
    const char* writes() const override { return picture_.c_str(); }
    bool keeps_rows() const override { return true; }  // the rows go on as they came

    int finish(const table_job& job, warning_list& warnings, error_record& err) override
    {
        // Finishing the writer comes before the rewind: bytes still buffered would otherwise be
        // missing from the picture, and a failed write would go unnoticed.
        if (writer_.finish(err) != 0)
            return -1;
        std::rewind(scratch_);
        table_job drawn{job.input_path, picture_.c_str(), output_naming::dash_is_stdout};
        // Of the job's frame just the header setting is carried over. The scratch starts at the
        // header or first row that reached this step, so lines the job skipped are not there to be
        // skipped again.
        drawn.frame.header = frame_.header;
        drawn.open_input = scratch_;
        // The job's input and output are added to the paths listed as read, beside those the job
        // already names, so the drawing knows of them although it reads from the scratch.
        drawn.also_read = job.also_read;
        drawn.also_read.push_back(job.input_path);
        drawn.also_read.push_back(job.output_path);
        auto draw = [&](pass_input& in, text_writer& out) {
            return plot_points(in, out, inputs, warnings, err);
        };
        return with_table_files(drawn, draw, warnings, err);
    }

    plot_inputs inputs;
    named_columns names;
    std::string compare_;

private:
    std::string picture_;
    table_frame frame_;
    std::FILE* scratch_;
    // Mutable because make() is const yet hands each state a writer it can write to.
    mutable text_writer writer_;  // written by the one state that is not a chunk's
};

// call.argv[3] is the picture's path (beside the job's OUTPUT already), argv[4] the columns.
std::unique_ptr<step_maker> make_plot_step(const command_call& call, warning_list& warnings,
                                           error_record& err)
{
    std::FILE* scratch = scratch_file(err);
    if (!scratch)
        return nullptr;
    auto step = std::make_unique<plot_step>(call.input_path, scratch, call.argv[3],
                                            call.options.frame);
    // inputs.compare_path points into step->compare_, so that string must not change afterwards.
    // The step stays at one heap address when the unique_ptr is moved, which keeps this pointer
    // and the column pointers held by names valid.
    if (call.options.compare) {
        step->compare_ = path_from_folder(call.folder, call.options.compare);
        step->inputs.compare_path = step->compare_.c_str();
    }
    // On failure the step is destroyed on return, and its destructor closes the scratch file.
    if (read_plot(call, step->inputs, step->names, warnings, err) != 0)
        return nullptr;
    return step;
}

}  // namespace

namespace {

// What placetab help plot prints.
constexpr const char plot_help[] =
    "placetab plot INPUT OUTPUT column_x,column_y,column_a[,column_label]\n"
    "\n"
    "Draws the points as an SVG picture: each point a dot with a stroke showing its angle\n"
    "and, with column_label, its label; points too many or too close to tell apart as\n"
    "density, with a legend. The view frames where the points are: a few far from the rest\n"
    "are marked on its edge. OUTPUT - is standard output. Options: --header (its names name\n"
    "the axes), --where COLUMN=VALUE, --view X0,Y0,X1,Y1 (the view by hand), --color-by\n"
    "COLUMN (a colour for each of its first eight values), --compare OTHER (OTHER's points\n"
    "in grey under INPUT's), and the table's --skip-lines, --skip-to, --skip-comments.\n"
    "\n"
    "Example: placetab --header --color-by Side plot board.txt board.svg PosX,PosY,Rot,Ref\n"
    "\n"
    "Warns of: cells that are not numbers, points that cannot be drawn (not finite), too many\n"
    "points to label, points far from the rest or beyond a view set by hand.\n";

// The same for a Japanese reader: commands, options and examples as typed.
constexpr const char plot_help_ja[] =
    "placetab plot INPUT OUTPUT column_x,column_y,column_a[,column_label]\n"
    "\n"
    "点を SVG の図に描きます: 各点は角度を示す線の付いた丸、column_label 付きならその\n"
    "ラベルも。点が多すぎるか近すぎて見分けられないときは密度で描き、凡例を付けます。\n"
    "表示範囲は点のある所に合わせ、ほかから遠く離れた少数の点は範囲の端に印を付けます。\n"
    "OUTPUT - は標準出力。オプション: --header (見出しの名前を軸名に),\n"
    "--where COLUMN=VALUE, --view X0,Y0,X1,Y1 (表示範囲の指定), --color-by COLUMN (最初の\n"
    "8 つの値ごとに色分け), --compare OTHER (OTHER の点を INPUT の下に灰色で) と、表の\n"
    "--skip-lines, --skip-to, --skip-comments。\n"
    "\n"
    "例: placetab --header --color-by Side plot board.txt board.svg PosX,PosY,Rot,Ref\n"
    "\n"
    "警告: 数値でないセル、描けない点 (有限でない)、ラベルを付けるには多すぎる点、\n"
    "ほかから遠く離れた点、指定した表示範囲の外の点。\n";

}  // namespace

// The argc of 5 counts the program and the command word too: placetab, plot, INPUT, OUTPUT and the
// columns, which makes the columns argv[4], as read_plot takes them.
const command_row plot_command = {
    .argc = 5, .word = "plot",
    .usage = "INPUT OUTPUT column_x,column_y,column_a[,column_label]", .help = plot_help, .help_ja = plot_help_ja,
    .run = run_plot, .step = make_plot_step, .takes_where = true, .takes_picture = true};
