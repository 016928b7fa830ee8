/*
 * Shifts points by a fixed distance and offers this as a command. offset_point adds dx and dy to
 * one point in place and leaves its angle alone. run_offset and offset_step select that shift with
 * point_transform::offset and leave the table work to the placement code shared with mirror.
 * offset_command is how both are reached from outside, as they have internal linkage.
 */
#include "placement.h"

#include "commands.h"
#include "job_step.h"

// placetab offset INPUT OUTPUT column_x,column_y,column_a,dx,dy,da

// The exact decimals' path of placement.cpp adds as this does, in the digits.
void offset_point(point& p, const placement_params& params)
{
    // The sum is made even when dx is 0, and that matters: -0 + 0 is 0, so skipping it would let a
    // negative zero through. With dx -100, x 120 becomes 20.
    p.x = p.x + params.dx;
    // p.a is not touched after this, so da has no effect and the angle is not normalised: 370
    // stays 370, where mirror_point would normalise its result.
    p.y = p.y + params.dy;
}

namespace {

int run_offset(const command_call& call, warning_list& warnings, error_record& err)
{
    return run_placement(call, point_transform::offset, warnings, err);
}

// The step maker comes back owned by the caller, handed on from placement_step as it is.
std::unique_ptr<step_maker> offset_step(const command_call& call, warning_list& warnings,
                                       error_record& err)
{
    return placement_step(call, point_transform::offset, warnings, err);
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
    "Options: --header, --where COLUMN=VALUE, --scale F, --ref COLUMN, --origin REF|min,\n"
    "and the table's --skip-lines, --skip-to, --pass-comments, --skip-comments.\n"
    "--where chooses the rows moved; --scale converts x and y of every row; --ref names the\n"
    "designators' column (one on two rows is warned of); --origin makes the row REF's x and\n"
    "y, or the least x and y of the rows chosen (min), 0, 0 before dx and dy are added.\n"
    "\n"
    "Example: placetab --header offset board.txt moved.txt PosX,PosY,Rot,-100,50,0\n"
    "\n"
    "Warns of: cells that are not numbers, a line 1 that looks like a header, no line with\n"
    "the columns, parameters that are not numbers, an empty line that ends the table early.\n";

// The same for a Japanese reader: commands, options and examples as typed.
constexpr const char offset_help_ja[] =
    "placetab offset INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"
    "\n"
    "x に dx、y に dy を足します。角度は読んだまま書きます (da は使いません)。\n"
    "column_x, column_y, column_a は 1 から数える列番号、--header 付きなら見出しの名前。\n"
    "dx, dy, da は数値。3 つのセルは %f (小数 6 桁) で書き、ほかのセルはそのまま写します。\n"
    "数値でないセルは 0 として読みます。OUTPUT - は標準出力。\n"
    "オプション: --header, --where COLUMN=VALUE, --scale F, --ref COLUMN,\n"
    "--origin REF|min と、表の --skip-lines, --skip-to, --pass-comments, --skip-comments。\n"
    "--where は動かす行を選び、--scale はすべての行の x と y を換算します。--ref は部品番号の\n"
    "列 (2 つの行にある部品番号を警告)。--origin は行 REF、または選ぶ行の最小の x, y (min) を\n"
    "0, 0 にしてから dx, dy を足します。\n"
    "\n"
    "例: placetab --header offset board.txt moved.txt PosX,PosY,Rot,-100,50,0\n"
    "\n"
    "警告: 数値でないセル、見出しのような 1 行目、列のない表、数値でないパラメーター、\n"
    "表を途中で終える空行。\n";

}  // namespace

// Designated initialisers have to follow the order in which command_row declares its members, so a
// new one goes in at its declared place. argc and usage describe the same command line as
// mirror's, da included although the shift ignores it, so one parameter list fits both commands.
const command_row offset_command = {
    .argc = 5, .word = "offset", .usage = "INPUT OUTPUT column_x,column_y,column_a,dx,dy,da",
    .help = offset_help, .help_ja = offset_help_ja, .run = run_offset, .step = offset_step, .takes_where = true, .takes_scale = true,
    .takes_ref = true, .takes_origin = true};
