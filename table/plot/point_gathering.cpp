#include "point_gathering.h"

#include <cmath>
#include <cstring>

#include "column_names.h"
#include "diagnostic_text.h"
#include "field_calls.h"
#include "messages.h"
#include "table_messages.h"
#include "point_cells.h"
#include "run_pass.h"
#include "text_values.h"
#include "xml_text.h"

namespace {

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
    void header(std::string_view line, const line_place&, text_writer&)
    {
        fields_.split(line);
        names_[0] = xml_text(fields_.field(columns_.column_x), longest_label);
        names_[1] = xml_text(fields_.field(columns_.column_y), longest_label);
        if (color_column_ >= 1)
            names_[2] = xml_text(fields_.field(color_column_), longest_label);
    }

    void line(std::string_view line, const line_place& at, text_writer&)
    {
        std::ptrdiff_t n = fields_.split(line);
        if (where_.active() &&
            !where_.chooses_row([&](std::int32_t c) { return fields_.field(c); },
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
                         say(table_msg::not_drawn_one), say(table_msg::not_drawn_many),
                         line_text(into_->left_out.first))});
        if (into_->outside_view.count != 0)
            warnings_->push_back(
                {std::string(path_),
                 counted(into_->outside_view.count,
                         say(table_msg::outside_view_one), say(table_msg::outside_view_many),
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
            throw gathered_out_of_memory{[] { return say(table_msg::points_gathered); }};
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

}  // namespace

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

