#pragma once

// plot's first half: a table's points (and their labels, categories and the axes' names)
// gathered in table order, on as many threads as the plan has.

#include <atomic>
#include <climits>
#include <string>
#include <vector>

#include "count_window.h"
#include "error_record.h"
#include "pass_input.h"
#include "plot.h"
#include "plot_frame.h"
#include "point_layer.h"
#include "table_notes.h"
#include "text_writer.h"
#include "warning.h"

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

// One table's points gathered into table, in table order on as many threads as the plan
// has.
// out: the picture's, which no line of the table goes into.
int gather_points(pass_input& in, text_writer& out, const plot_inputs& inputs,
                  gathered_table& table, bool colours, warning_list& warnings, error_record& err);
