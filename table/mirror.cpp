/*
 * Reflects points for bottom-side parts and offers this as a command. mirror_point rewrites one
 * point in place from dx, dy and da. run_mirror and mirror_step pass their arguments on unchanged,
 * adding only point_transform::mirror, so the table work stays in the placement code shared with
 * offset. mirror_command ties both entry points to the help texts and the options taken.
 */
#include "placement.h"

#include "commands.h"
#include "job_step.h"

// placetab mirror INPUT OUTPUT column_x,column_y,column_a,dx,dy,da: the reflection a
// bottom-side part needs.

// The exact decimals' path of placement.cpp takes x from dx as this does, in the digits.
void mirror_point(point& p, const placement_params& params)
{
    // Reflects about the line x = dx / 2, so the operands cannot be swapped: with dx 40, x 10
    // becomes 30 and 30 becomes 10.
    p.x = params.dx - p.x;
    p.y = p.y + params.dy;
    // da is added after the reflection, so it turns the part as mirrored: a 30 with da 90 gives
    // 150 + 90 = 240, where adding it first would give 60. An a of 270 with da 0 makes -90, hence
    // the normalising.
    p.a = normalise_angle((180 - p.a) + params.da);
}

namespace {

int run_mirror(const command_call& call, warning_list& warnings, error_record& err)
{
    return run_placement(call, point_transform::mirror, warnings, err);
}

std::unique_ptr<step_maker> mirror_step(const command_call& call, warning_list& warnings,
                                       error_record& err)
{
    return placement_step(call, point_transform::mirror, warnings, err);
}

}  // namespace

namespace {

// What placetab help mirror prints.
constexpr const char mirror_help[] =
    "placetab mirror INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"
    "\n"
    "The reflection a bottom-side part needs: x becomes dx - x, y becomes y + dy, and the\n"
    "angle 180 - a + da, brought into [0, 360). Columns and cells as offset reads and writes\n"
    "them. Options: --header, --where COLUMN=VALUE, --scale F, --ref COLUMN, and the table's\n"
    "--skip-lines, --skip-to, --pass-comments, --skip-comments.\n"
    "--where chooses the rows moved; --scale converts x and y of every row. dx may be width:\n"
    "the least plus the most x of the rows chosen, so they are mirrored within their extent.\n"
    "\n"
    "Example: placetab --header --where Side=bottom mirror board.txt out.txt PosX,PosY,Rot,0,0,0\n"
    "\n"
    "Warns of: as offset.\n";

// The same for a Japanese reader: commands, options and examples as typed.
constexpr const char mirror_help_ja[] =
    "placetab mirror INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"
    "\n"
    "裏面の部品の反転: x を dx - x、y を y + dy、角度を 180 - a + da にして [0, 360) に\n"
    "収めます。列とセルの読み書きは offset と同じです。オプション: --header,\n"
    "--where COLUMN=VALUE, --scale F, --ref COLUMN と、表の --skip-lines, --skip-to,\n"
    "--pass-comments, --skip-comments。\n"
    "--where は動かす行を選び、--scale はすべての行の x と y を換算します。dx は width\n"
    "(選ぶ行の x の最小と最大の和) にもでき、行はその範囲の中で反転します。\n"
    "\n"
    "例: placetab --header --where Side=bottom mirror board.txt out.txt PosX,PosY,Rot,0,0,0\n"
    "\n"
    "警告: offset と同じもの。\n";

}  // namespace

// takes_origin is not named here, though offset names it; the help texts list no --origin either.
const command_row mirror_command = {
    .argc = 5, .word = "mirror", .usage = "INPUT OUTPUT column_x,column_y,column_a,dx,dy,da",
    .help = mirror_help, .help_ja = mirror_help_ja, .run = run_mirror, .step = mirror_step, .takes_where = true, .takes_scale = true,
    .takes_ref = true};
