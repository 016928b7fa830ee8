#include "placement.h"

#include "commands.h"

// placetab offset INPUT OUTPUT column_x,column_y,column_a,dx,dy,da

void offset_point(point& p, const placement_params& params)
{
    p.x = p.x + params.dx;
    p.y = p.y + params.dy;
}

namespace {

int run_offset(const command_call& call, warning_list& warnings, error_record& err)
{
    placement_inputs inputs{point_transform::offset, {}};
    if (read_placement(call, inputs, warnings, err) != 0)
        return -1;
    return rewrite_rows_in_files(call, inputs, warnings, err);
}

}  // namespace

const command_row offset_command = {.argc = 5, .word = "offset", .run = run_offset,
                                    .takes_where = true, .takes_scale = true};
