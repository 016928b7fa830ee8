#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "error_record.h"
#include "parallel_pass.h"
#include "placement_params.h"
#include "point_cells.h"
#include "text_writer.h"
#include "warning.h"


enum class point_transform { offset, rotation };

// Adds dx and dy; the angle stays as read.
void offset_point(point& p, const placement_params& params);

// A rotation about the origin by da degrees, its cosine and sine computed once per run.
struct rotation {
    double da;
    double cos_theta;
    double sin_theta;
};
rotation rotation_by(double da);
void rotate_point(point& p, const rotation& r);

// The angle brought into [0, 360) by steps of 360 (360 itself only when a tiny negative
// angle plus 360 rounds to it); an angle that is not finite stays as it is.
double normalise_angle(double a);

// One cell, followed by TAB, or by the line end when it is the last (i equals n).
void write_number_cell(text_writer& out, std::ptrdiff_t i, std::ptrdiff_t n, double value);
void write_text_cell(text_writer& out, std::ptrdiff_t i, std::ptrdiff_t n, std::string_view text);

// The inputs of offset and rotation.
struct rewrite_inputs {
    const char* input_path;
    const char* output_path;  // "-" is standard output
    point_transform transform;
    placement_params params;
    bool header = false;  // line 1 names the columns: copied as it stands
};

// Offset or rotation of every data line of the table. Cells that are not numbers and what
// the pass saw are added to warnings. 0, or -1 with err filled.
int rewrite_rows(pass_input& in, text_writer& out, const rewrite_inputs& inputs,
                 warning_list& warnings, error_record& err);
// The same over the inputs' files, the output refused when it is the input file.
int rewrite_rows_in_files(const rewrite_inputs& inputs, warning_list& warnings,
                          error_record& err);
