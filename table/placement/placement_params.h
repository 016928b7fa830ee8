#pragma once

#include <cstdint>
#include <string>

#include "error_record.h"
#include "warning.h"

// The settings of offset and rotation, from the placement parameter string.
struct placement_params {
    std::int32_t column_x = 0;
    std::int32_t column_y = 0;
    std::int32_t column_a = 0;
    double dx = 0;
    double dy = 0;
    double da = 0;
};

// The line printed on standard output, in Shift-JIS, when a placement parameter string
// is rejected ("the parameters are wrong", then the expected form).
extern const char rejection_message[];

// "column_x,column_y,column_a,dx,dy,da": exactly six comma-separated fields, the first
// three integer values, the last three real values. No range is enforced, but a column
// that is not a whole number from 1, a real that is not wholly a number and one that is
// not finite are added to warnings. 0, or -1 with err filled when the string does not hold
// six fields.
// With names (a header given), a column that is a name is not warned of and goes to
// names[0..2] (column_x, column_y, column_a; empty for a number), to be found on the
// header.
int parse_placement_params(const char* text, placement_params& params, warning_list& warnings,
                           error_record& err, std::string* names = nullptr);
