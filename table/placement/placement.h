#pragma once

// What offset and rotation share: a point read from each data line, moved, and the line
// written again with the point's cells as %f.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "command.h"
#include "error_record.h"
#include "exact_decimal.h"
#include "pass_input.h"
#include "placement_params.h"
#include "row_filter.h"
#include "handed_row.h"
#include "point_cells.h"
#include "text_writer.h"
#include "warning.h"

enum class point_transform { offset, rotation, mirror };

// offset: adds dx and dy; the angle stays as read.
void offset_point(point& p, const placement_params& params);

// rotation: about the origin by da degrees, its cosine and sine computed once per run.
struct rotation {
    double da;
    double cos_theta;
    double sin_theta;
};
rotation rotation_by(double da);
void rotate_point(point& p, const rotation& r);
// rotation with --about: about (about_x, about_y), then dx and dy added.
void rotate_point_about(point& p, const rotation& r, double about_x, double about_y,
                        const placement_params& params);

// mirror: the reflection a bottom-side part needs: x becomes dx - x, y becomes y + dy, the
// angle 180 - a + da, brought into [0, 360).
void mirror_point(point& p, const placement_params& params);

// The angle brought into [0, 360) by steps of 360 (360 itself only when a tiny negative
// angle plus 360 rounds to it); an angle that is not finite stays as it is.
double normalise_angle(double a);

// The angle rotation (a + da) or mirror (180 - a + da) makes of a and da that are exact
// decimals, brought into [0, 360) in the digits, into turned: true where those are the
// bytes the doubles print, which is wherever the sum lies strictly inside (-360, 0),
// (0, 360) or (360, 720). False on those ends (where the doubles may round to either
// side) and outside, for the doubles to take.
bool turned_angle_exactly(exact_decimal a, exact_decimal da, bool mirrored, exact_decimal& turned);

// What offset and rotation are asked.
// offset --origin: the rows' origin taken from the table, not typed. The rows are held
// until it is known.
enum class origin_kind {
    typed,       // dx and dy as given
    row,         // --origin REF: that row's x and y become 0, 0
    lower_left,  // --origin min: the least x and y of the rows --where chooses become 0, 0
};

// Why an origin taken from the table could not be had ("" when it was): the job fails.
struct origin_failure {
    std::string reason;
};

struct placement_inputs {
    point_transform transform;
    placement_params params;
    std::string column_names[3] = {};  // with a header: x, y and angle by name (empty: by number)
    row_filter where = {};             // --where: the rows moved; the rest are copied
    scale_option scale = {};           // --scale: x and y multiplied first
    bool about = false;                // --about (rotation): the point turned about
    double about_x = 0;
    double about_y = 0;
    std::int32_t column_ref = 0;       // --ref: the designators, checked for one on two rows
    origin_kind origin = origin_kind::typed;
    std::string origin_ref = {};       // --origin REF: the designator, in column_ref (or 1)
    bool dx_from_width = false;        // mirror's dx "width": the least plus the most x chosen
    origin_failure* failure = nullptr; // where the pass says the origin could not be had
};

// Offset or rotation of every data line of the table. Cells that are not numbers and what
// the pass saw are added to warnings. 0, or -1 with err filled.
int rewrite_rows(pass_input& in, text_writer& out, const placement_inputs& inputs,
                 warning_list& warnings, error_record& err);

// The parameters of a call (its fourth argument) and its options into inputs; when the
// parameters are rejected, the rejection line goes to standard output. 0, or -1 with err
// filled.
int read_placement(const command_call& call, placement_inputs& inputs, warning_list& warnings,
                   error_record& err);
// offset's and mirror's job: the call's parameters read, then its rows rewritten.
int run_placement(const command_call& call, point_transform transform, warning_list& warnings,
                  error_record& err);
// The same job as a step of a job (job_step.h): null, with err filled, when its
// parameters are wrong.
std::unique_ptr<step_maker> placement_step(const command_call& call, point_transform transform,
                                           warning_list& warnings, error_record& err);
// The rows of the call's files rewritten, the output refused when it is the input file.
int rewrite_rows_in_files(const command_call& call, const placement_inputs& inputs,
                          warning_list& warnings, error_record& err);
