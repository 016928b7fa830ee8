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
};

// Up to this many points each is drawn; a table of more is drawn as a density picture.
// Chromium renders 40,000 dots with their strokes in about a second (bench/plot.sh).
constexpr std::uint64_t most_points_drawn = 40000;
// Up to this many points each has its label beside it; more would hide one another.
constexpr std::uint64_t most_points_labelled = 2000;
// Up to this many points beyond a view set by hand are marked on its edge.
constexpr std::size_t most_marks = 2000;
// A label is cut after this many bytes of its text, so labels take bounded memory.
constexpr std::size_t longest_label = 60;

// "column_x,column_y,column_a" or "column_x,column_y,column_a,column_label" into inputs;
// columns that are not whole numbers from 1 go to warnings. 0, or -1 with err filled.
// With header, a column that is a name goes to inputs.column_names, unwarned.
int parse_plot_columns(const char* text, plot_inputs& inputs, warning_list& warnings,
                       error_record& err, bool header = false);

// The table's points as an SVG picture. Points whose x or y is not finite are left out,
// and they and the cells that are not numbers are added to warnings. 0, or -1 with err.
int plot_points(pass_input& in, text_writer& out, const plot_inputs& inputs,
                warning_list& warnings, error_record& err);
