#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "error_record.h"
#include "pass_input.h"
#include "placement_params.h"
#include "row_filter.h"
#include "text_writer.h"
#include "warning.h"

// The inputs of plot.
// A header line names the axes and is not drawn.
struct plot_inputs {
    placement_params columns;  // column_x, column_y and column_a; the rest is not used
    std::int32_t column_label = 0;  // 0: no labels
    std::string column_names[4] = {};  // with a header: the columns by name (empty: by number)
    row_filter where = {};              // --where: the rows drawn
    bool view = false;                  // --view: the view, X0,Y0,X1,Y1, set by hand
    double view_box[4] = {0, 0, 0, 0};
    std::int32_t color_column = 0;      // --color-by: 0, or the column whose values have colours
    std::string color_name;             // by name, with a header (empty: by number)
    const char* compare_path = nullptr;  // --compare: the table drawn in grey under the input
};

// Up to this many points each is drawn; a table of more is drawn as a density picture.
// Chromium renders 40,000 dots with their strokes in about a second (bench/plot.sh).
constexpr std::uint64_t most_points_drawn = 40000;
// Up to this many points each has its label beside it; more would hide one another.
constexpr std::uint64_t most_points_labelled = 2000;

// "column_x,column_y,column_a" or "column_x,column_y,column_a,column_label" into inputs;
// columns that are not whole numbers from 1 go to warnings. 0, or -1 with err filled.
// With header, a column that is a name goes to inputs.column_names, unwarned.
int parse_plot_columns(const char* text, plot_inputs& inputs, warning_list& warnings,
                       error_record& err, bool header = false);

// The table's points as an SVG picture, over those of inputs.compare_path when given.
// Points whose x or y is not finite are left out, and they, the cells that are not numbers
// and the points beyond the view are added to warnings. 0, or -1 with err.
int plot_points(pass_input& in, text_writer& out, const plot_inputs& inputs,
                warning_list& warnings, error_record& err);
