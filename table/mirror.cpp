#include "placement.h"

#include "commands.h"

// placetab mirror INPUT OUTPUT column_x,column_y,column_a,dx,dy,da: the reflection a
// bottom-side part needs.

void mirror_point(point& p, const placement_params& params)
{
    p.x = params.dx - p.x;
    p.y = p.y + params.dy;
    p.a = normalise_angle((180 - p.a) + params.da);
}

namespace {

int run_mirror(const command_call& call, warning_list& warnings, error_record& err)
{
    placement_inputs inputs{point_transform::mirror, {}};
    if (read_placement(call, inputs, warnings, err) != 0)
        return -1;
    return rewrite_rows_in_files(call, inputs, warnings, err);
}

}  // namespace

const command_row mirror_command = {.argc = 5, .word = "mirror", .run = run_mirror,
                                    .takes_where = true, .takes_scale = true};
