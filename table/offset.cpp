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
    return run_placement(call, point_transform::offset, warnings, err);
}

}  // namespace

namespace {

// What placetab help offset prints.
constexpr const char offset_help[] =
    "placetab offset INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"
    "\n"
    "Adds dx to x and dy to y; the angle is written again as it was read (da is not used).\n"
    "column_x, column_y and column_a are column numbers from 1, or with --header names of the\n"
    "header; dx, dy and da are numbers. The three cells are written as %f (six decimals), every\n"
    "other cell as it is; a cell that is not a number reads as 0. OUTPUT - is standard output.\n"
    "Options: --header, --where COLUMN=VALUE, --scale F, and the table's --skip-lines,\n"
    "--skip-to, --pass-comments, --skip-comments.\n"
    "\n"
    "Example: placetab --header offset board.txt moved.txt PosX,PosY,Rot,-100,50,0\n"
    "\n"
    "Warns of: cells that are not numbers, a line 1 that looks like a header, no line with\n"
    "the columns, parameters that are not numbers, an empty line that ends the table early.\n";

}  // namespace

const command_row offset_command = {
    .argc = 5, .word = "offset", .usage = "INPUT OUTPUT column_x,column_y,column_a,dx,dy,da",
    .help = offset_help, .run = run_offset, .takes_where = true, .takes_scale = true};
