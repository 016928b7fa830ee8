#include "plot.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "column_names.h"
#include "commands.h"
#include "density_grid.h"
#include "diagnostic_text.h"
#include "field_calls.h"
#include "file_policy.h"
#include "messages.h"
#include "plot_frame.h"
#include "point_cells.h"
#include "point_layer.h"
#include "run_pass.h"
#include "svg_plot.h"
#include "text_values.h"
#include "xml_text.h"

// placetab plot INPUT OUTPUT column_x,column_y,column_a[,column_label]

namespace {

// Beyond this, the picture's arithmetic (spans, pixels) could overflow.
constexpr double largest_drawn = 1e300;
// The values of --color-by's column with a colour of their own; the rest share one.
constexpr std::size_t most_categories = 8;

// One table as gathered for the picture, filled in table order by one state at a time.
struct gathered_table {
    explicit gathered_table(bool labelled)
        : layer(most_points_drawn, labelled, most_points_labelled)
    {
    }

    point_layer layer;
    edge_marks outside_view;  // points beyond a view set by hand
    line_tally left_out;      // points whose x or y cannot be drawn
    std::string x_name, y_name;  // the header's names of the axes, as XML text, or empty
    std::string color_name;      // and of --color-by's column
    std::vector<std::string> categories;  // --color-by's values with a colour, as first met
    bool other_category = false;          // a value past them was met
    // The side's exponent of the layer's cells, once it counts them, for the chunks on
    // other threads to count theirs alike ahead of it; none before.
    std::atomic<int> cells_exponent{none_yet};
    static constexpr int none_yet = INT_MIN;
    std::atomic<const count_window*> window{nullptr};  // and its window, once it has one
};

// The points of a table, parsed line by line. On several threads each chunk's state keeps
// its points, and they enter the table's gathering in table order as chunks are merged.
class point_gathering {
public:
    static constexpr header_use header_line = header_use::own;
    static constexpr bool writes_rows = false;  // a picture: no comment line goes into it

    point_gathering(const plot_inputs& inputs, gathered_table& into, bool colours,
                    std::string_view path, warning_list& warnings)
        : columns_(inputs.columns),
          label_column_(inputs.column_label),
          color_column_(colours ? inputs.color_column : 0),
          where_(inputs.where),
          fixed_view_(inputs.view),
          view_{inputs.view_box[0], inputs.view_box[1], inputs.view_box[2], inputs.view_box[3]},
          cell_reader_(inputs.columns),
          into_(&into),
          path_(path),
          warnings_(&warnings)
    {
    }

    void held_in_chunk() { in_chunk_ = true; }

    // On the chunk's thread, once its lines are read: where the layer counts cells, the
    // chunk's points are counted in cells like them here, so that little is left to do
    // where the chunks meet. Colours are numbered in table order there; here each point
    // gets the number of its value among the chunk's first few, and the rest one more,
    // since a value past the chunk's first few is past the table's too.
    void chunk_ended()
    {
        int exponent = into_->cells_exponent.load(std::memory_order_acquire);
        if (exponent == gathered_table::none_yet)
            return;
        std::vector<held_point> counted;
        std::size_t kept = 0;
        for (const parsed_point& q : parsed_) {
            if (drawn_as_is(q.p))
                counted.push_back({q.p, q.number, chunk_category_of(q.category)});
            else
                parsed_[kept++] = q;  // left out, or beyond the view: noted in order
        }
        parsed_.resize(kept);
        counted_ = count_points(counted, exponent, into_->window.load(std::memory_order_acquire));
    }

    // The header names the axes.
    void header(std::string_view line, line_place, text_writer&)
    {
        fields_.split(line);
        names_[0] = xml_text(fields_.field(columns_.column_x), longest_label);
        names_[1] = xml_text(fields_.field(columns_.column_y), longest_label);
        if (color_column_ >= 1)
            names_[2] = xml_text(fields_.field(color_column_), longest_label);
    }

    void line(std::string_view line, line_place at, text_writer&)
    {
        std::ptrdiff_t n = fields_.split(line);
        if (where_.active() &&
            !where_.chooses(fields_.field(where_.column()),
                            [&] { return static_cast<std::uint64_t>(n); }))
            return;
        parsed_point q{cell_reader_.read(fields_, n, at), at.number,
                       label_column_ >= 1 ? fields_.field(label_column_) : std::string_view(),
                       color_column_ >= 1 ? fields_.field(color_column_) : std::string_view()};
        if (in_chunk_)
            parsed_.push_back(q);  // the chunk's text stays until it is merged
        else
            take(q);
    }

    void merge(point_gathering&& later, std::uint64_t line_offset)
    {
        cell_reader_.merge(later.cell_reader_, line_offset);
        where_.merge(later.where_);
        for (int k = 0; k < 3; ++k)
            if (!later.names_[k].empty())
                names_[k] = std::move(later.names_[k]);
        for (parsed_point& q : later.parsed_) {
            q.number += line_offset;
            take(q);
        }
        // The chunk's colours numbered as the table's, in the order the chunk met them.
        std::vector<std::uint32_t> categories(most_categories + 2, 0);
        for (std::size_t k = 0; k < later.chunk_values_.size(); ++k)
            categories[k + 1] = category_of(later.chunk_values_[k]);
        categories[most_categories + 1] = most_categories + 1;
        if (later.chunk_other_)
            into_->other_category = true;
        into_->layer.add_counted(later.counted_, line_offset, categories);
        if (const density_grid* grid = into_->layer.grid()) {
            // The window first: a chunk that sees the exponent sees the window too.
            into_->window.store(into_->layer.window(), std::memory_order_release);
            into_->cells_exponent.store(grid->side_exponent(), std::memory_order_release);
        }
    }

    void after(text_writer&)
    {
        into_->x_name = names_[0];
        into_->y_name = names_[1];
        into_->color_name = names_[2];
        cell_reader_.add_warning(path_, *warnings_);
        where_.add_warning(path_, *warnings_);
        if (into_->left_out.count != 0)
            warnings_->push_back(
                {std::string(path_),
                 counted(into_->left_out.count,
                         say(msg::not_drawn_one), say(msg::not_drawn_many),
                         line_text(into_->left_out.first))});
        if (into_->outside_view.count != 0)
            warnings_->push_back(
                {std::string(path_),
                 counted(into_->outside_view.count,
                         say(msg::outside_view_one), say(msg::outside_view_many),
                         line_text(into_->outside_view.first_line))});
    }

private:
    struct parsed_point {
        point p;
        std::uint64_t number;
        std::string_view label, category;
    };

    // Neither left out nor beyond a view set by hand.
    bool drawn_as_is(const point& p) const
    {
        return std::fabs(p.x) <= largest_drawn && std::fabs(p.y) <= largest_drawn &&
               (!fixed_view_ || view_.holds(p.x, p.y));
    }

    void take(const parsed_point& q)
    {
        if (!(std::fabs(q.p.x) <= largest_drawn && std::fabs(q.p.y) <= largest_drawn)) {
            into_->left_out.add(q.number);
            return;
        }
        try {
            if (!drawn_as_is(q.p)) {
                into_->outside_view.add(q.p, q.number);
                return;
            }
            into_->layer.add(q.p, q.number, category_of(q.category), q.label);
        } catch (const std::bad_alloc&) {
            throw gathered_out_of_memory{msg::points_gathered};
        }
    }

    // 1 to most_categories for the first values met (the table's, or within a chunk the
    // chunk's), one more for the rest; 0 for none.
    std::uint32_t chunk_category_of(std::string_view value)
    {
        return color_column_ < 1 ? 0 : number_among(chunk_values_, value, chunk_other_);
    }
    std::uint32_t category_of(std::string_view value)
    {
        return color_column_ < 1 ? 0
                                 : number_among(into_->categories, value, into_->other_category);
    }

    template <class Text>
    static std::uint32_t number_among(std::vector<Text>& known, std::string_view value, bool& past)
    {
        for (std::size_t k = 0; k < known.size(); ++k)
            if (known[k] == value)
                return static_cast<std::uint32_t>(k + 1);
        if (known.size() < most_categories) {
            known.emplace_back(value);
            return static_cast<std::uint32_t>(known.size());
        }
        past = true;
        return most_categories + 1;
    }

    placement_params columns_;
    std::int32_t label_column_;
    std::int32_t color_column_;
    row_filter where_;
    bool fixed_view_;
    frame_box view_;
    line_fields fields_;
    point_reader cell_reader_;
    bool in_chunk_ = false;
    std::vector<parsed_point> parsed_;  // in a chunk: its points, until merged
    counted_points counted_;            // or most of them, counted in cells
    std::vector<std::string_view> chunk_values_;  // with the chunk's own colour numbers
    bool chunk_other_ = false;
    std::string names_[3];
    gathered_table* into_;
    std::string_view path_;
    warning_list* warnings_;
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
                    say(msg::plot_takes));
    std::int32_t* columns[4] = {&inputs.columns.column_x, &inputs.columns.column_y,
                                &inputs.columns.column_a, &inputs.column_label};
    read_list_columns(list, column_names, columns, inputs.column_names, count, header, warnings);
    return 0;
}

namespace {

// One table's points gathered into table, in table order on as many threads as the plan
// has.
// out: the picture's, which no line of the table goes into.
int gather_points(pass_input& in, text_writer& out, const plot_inputs& inputs,
                  gathered_table& table, bool colours, warning_list& warnings, error_record& err)
{
    return run_command_pass<point_gathering>(
        in, out, [&] { return point_gathering(inputs, table, colours, in.path, warnings); },
        warnings, err);
}

void warn_far(const edge_marks& far, std::string_view path, warning_list& warnings)
{
    if (far.count != 0)
        warnings.push_back(
            {std::string(path),
             counted(far.count,
                     say(msg::far_one), say(msg::far_many), line_text(far.first_line))});
}

int draw_points(pass_input& in, text_writer& out, const plot_inputs& inputs,
                warning_list& warnings, error_record& err)
{
    // A label column given by name is found on the header only as the pass begins.
    bool labelled = inputs.column_label >= 1 || !inputs.column_names[3].empty();
    gathered_table table(labelled);
    if (gather_points(in, out, inputs, table, true, warnings, err) != 0)
        return -1;
    table.layer.finish();
    std::optional<gathered_table> other;
    if (inputs.compare_path) {
        other.emplace(false);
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
    if (other)
        picture.layers.push_back({&other->layer, xml_text(inputs.compare_path, 40), {}, true});
    picture.layers.push_back({&table.layer, xml_text(in.path, 40), {}, false});
    std::string title_name = xml_text(in.path);
    if (inputs.view) {
        picture.fixed_view = true;
        picture.view = {inputs.view_box[0], inputs.view_box[1], inputs.view_box[2],
                        inputs.view_box[3]};
        picture.any_points = true;
        if (other)
            picture.layers.front().beyond = other->outside_view;
        picture.layers.back().beyond = table.outside_view;
    } else {
        std::vector<const point_layer*> layers;
        for (const picture_layer& layer : picture.layers)
            layers.push_back(layer.points);
        layer_framing framing = frame_layers(layers);
        picture.view = framing.view;
        picture.any_points = framing.any_points;
        for (std::size_t k = 0; k < layers.size(); ++k)
            picture.layers[k].beyond = std::move(framing.beyond[k]);
        warn_far(picture.layers.back().beyond, in.path, warnings);
        if (other)
            warn_far(picture.layers.front().beyond, inputs.compare_path, warnings);
    }
    picture.layers.back().name = title_name;
    if (!table.x_name.empty())
        picture.x_name = table.x_name;
    if (!table.y_name.empty())
        picture.y_name = table.y_name;
    if (inputs.color_column >= 1) {
        picture.category_name = !table.color_name.empty()
                                    ? table.color_name
                                    : "column " + std::to_string(inputs.color_column);
        for (const std::string& value : table.categories)
            picture.categories.push_back(value.empty() ? "(empty)" : xml_text(value, 40));
        picture.other_category = table.other_category;
    }
    if (labelled && table.layer.points() > most_points_labelled)
        warnings.push_back({std::string(in.path),
                            say(msg::too_many_labels,
                                {{"count", std::to_string(table.layer.points())},
                                 {"most", std::to_string(most_points_labelled)}})});
    write_svg(picture, out);
    return 0;
}

}  // namespace

int plot_points(pass_input& in, text_writer& out, const plot_inputs& inputs,
                warning_list& warnings, error_record& err)
{
    // The passes name the line where memory ran out; what the picture needs after them
    // (its frame, its cells as drawn) is named by the input.
    try {
        return draw_points(in, out, inputs, warnings, err);
    } catch (const std::bad_alloc&) {
        return fail(err, in.path, say(msg::out_of_memory));
    }
}

namespace {

int run_plot(const command_call& call, warning_list& warnings, error_record& err)
{
    plot_inputs inputs;
    inputs.view = call.options.view;
    for (int k = 0; k < 4; ++k)
        inputs.view_box[k] = call.options.view_box[k];
    inputs.compare_path = call.options.compare;
    if (parse_plot_columns(call.argv[4], inputs, warnings, err, call.options.frame.header) != 0 ||
        refuse_empty_paths(call.input_path, call.output_path, err) != 0)
        return -1;
    named_columns names(call.input_path, '\t');
    std::int32_t* columns[4] = {&inputs.columns.column_x, &inputs.columns.column_y,
                                &inputs.columns.column_a, &inputs.column_label};
    names.add_named(inputs.column_names, columns, 4);
    if (where_filter(call, inputs.where, names, err) != 0)
        return -1;
    std::string_view color = call.options.color_by;
    if (!color.empty() && option_column(color, "--color-by", call.options.frame.header,
                                        inputs.color_column, names, err) != 0)
        return -1;
    table_job job = call.files(output_naming::dash_is_stdout);
    job.on_header = names.hook();
    job.also_read[0] = inputs.compare_path;
    return run_in_files(plot_points, inputs, job, warnings, err);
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

const command_row plot_command = {
    .argc = 5, .word = "plot",
    .usage = "INPUT OUTPUT column_x,column_y,column_a[,column_label]", .help = plot_help, .help_ja = plot_help_ja,
    .run = run_plot, .takes_where = true, .takes_picture = true};
