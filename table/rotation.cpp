#include "placement.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "commands.h"
#include "job_step.h"
#include "diagnostic_text.h"
#include "field_calls.h"
#include "messages.h"
#include "table_messages.h"
#include "sine_cosine.h"

// placetab rotation INPUT OUTPUT column_x,column_y,column_a,dx,dy,da: about the origin by
// da degrees, dx and dy not used; with --about X,Y, about that point, then dx and dy added.

namespace {

constexpr double pi = 3.141592653589793;

}  // namespace

rotation rotation_by(double da)
{
    double theta = (da * pi) * (1.0 / 180.0);
    sine_cosine sc = sin_cos(theta);
    return {da, sc.cos, sc.sin};
}

void rotate_point(point& p, const rotation& r)
{
    double x = r.cos_theta * p.x - r.sin_theta * p.y;
    double y = r.sin_theta * p.x + r.cos_theta * p.y;
    p.x = x;
    p.y = y;
    p.a = normalise_angle(p.a + r.da);
}

void rotate_point_about(point& p, const rotation& r, double about_x, double about_y,
                        const placement_params& params)
{
    double u = p.x - about_x;
    double v = p.y - about_y;
    double x = r.cos_theta * u - r.sin_theta * v;
    double y = r.sin_theta * u + r.cos_theta * v;
    p.x = (about_x + x) + params.dx;
    p.y = (about_y + y) + params.dy;
    p.a = normalise_angle(p.a + r.da);
}

double normalise_angle(double a)
{
    if (!std::isfinite(a))
        return a;
    // Within one step of the range, take that step itself, as the loop would.
    if (a >= 0 && a < 360)
        return a;
    if (a >= 360 && a < 720)
        return a - 360;
    if (a < 0 && a >= -360)
        return a + 360;
    // fmod ends where repeated steps of 360 end, without taking billions of them.
    double r = std::fmod(a, 360.0);
    if (r < 0)
        r += 360.0;
    if (r == 0 && a != 0)
        r = 0.0;  // the steps end on +0 where fmod gives -0
    return r;
}

bool turned_angle_exactly(exact_decimal a, exact_decimal da, bool mirrored, exact_decimal& turned)
{
    constexpr std::int32_t unit = 1000000, full = 360 * unit;
    // The wholes are below 10^7: their sum cannot overflow, and one near the range leaves
    // room for the millionths' count in 32 bits, which both builds have.
    std::int32_t flip = -static_cast<std::int32_t>(mirrored);  // a or -a, without a branch
    std::int32_t whole = (mirrored ? 180 : 0) + ((a.whole ^ flip) - flip) + da.whole;
    if (whole < -361 || whole > 721)
        return false;
    std::int32_t m = whole * unit + ((a.millionths ^ flip) - flip) + da.millionths;
    if (m <= -full || m >= 2 * full || m == 0 || m == full)
        return false;
    // One step of 360 in, without a branch: the angles' signs fall either way.
    m += full * (static_cast<std::int32_t>(m < 0) - static_cast<std::int32_t>(m > full));
    auto magnitude = static_cast<std::uint32_t>(m);
    turned = {static_cast<std::int32_t>(magnitude / unit), static_cast<std::int32_t>(magnitude % unit), false};
    return true;
}

namespace {

int run_rotation(const command_call& call, warning_list& warnings, error_record& err)
{
    placement_inputs inputs{point_transform::rotation, {}};
    if (read_placement(call, inputs, warnings, err) != 0)
        return -1;
    // A finite da too large for its angle in radians turns every point into nan.
    double da = inputs.params.da;
    if (std::isfinite(da) && !std::isfinite(rotation_by(da).cos_theta))
        warnings.push_back({shortened(call.argv[4]),
                            say(table_msg::da_too_large, {{"value", quoted_text(list_field(call.argv[4], 6))}})});
    return rewrite_rows_in_files(call, inputs, warnings, err);
}

std::unique_ptr<step_maker> rotation_step(const command_call& call, warning_list& warnings,
                                       error_record& err)
{
    return placement_step(call, point_transform::rotation, warnings, err);
}

}  // namespace

namespace {

// What placetab help rotation prints.
constexpr const char rotation_help[] =
    "placetab rotation INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"
    "\n"
    "Turns (x, y) about the origin by da degrees, counter-clockwise, and adds da to the\n"
    "angle, brought into [0, 360); dx and dy are not used. With --about X,Y it turns about\n"
    "(X, Y), then adds dx and dy. Columns and cells as offset reads and writes them.\n"
    "Options: --header, --about X,Y, --where COLUMN=VALUE, --scale F, --ref COLUMN (the\n"
    "designators, one on two rows warned of), and the table's --skip-lines, --skip-to,\n"
    "--pass-comments, --skip-comments.\n"
    "--where chooses the rows moved; --scale converts x and y of every row.\n"
    "\n"
    "Example: placetab --header --about 50,50 rotation board.txt turned.txt PosX,PosY,Rot,0,0,90\n"
    "\n"
    "Warns of: as offset, and a da too large to turn by (x and y are written as nan).\n";

// The same for a Japanese reader: commands, options and examples as typed.
constexpr const char rotation_help_ja[] =
    "placetab rotation INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"
    "\n"
    "(x, y) を原点を中心に da 度 (反時計回り) 回し、角度に da を足して [0, 360) に収めます。\n"
    "dx, dy は使いません。--about X,Y 付きなら (X, Y) を中心に回し、dx, dy を足します。\n"
    "列とセルの読み書きは offset と同じです。\n"
    "オプション: --header, --about X,Y, --where COLUMN=VALUE, --scale F, --ref COLUMN\n"
    "(部品番号の列、2 つの行にあれば警告) と、表の --skip-lines, --skip-to, --pass-comments,\n"
    "--skip-comments。\n"
    "--where は動かす行を選び、--scale はすべての行の x と y を換算します。\n"
    "\n"
    "例: placetab --header --about 50,50 rotation board.txt turned.txt PosX,PosY,Rot,0,0,90\n"
    "\n"
    "警告: offset と同じもの、回転できないほど大きい da (x, y は nan と書きます)。\n";

}  // namespace

const command_row rotation_command = {
    .argc = 5, .word = "rotation", .usage = "INPUT OUTPUT column_x,column_y,column_a,dx,dy,da",
    .help = rotation_help, .help_ja = rotation_help_ja, .run = run_rotation, .step = rotation_step, .takes_where = true, .takes_scale = true,
    .takes_about = true, .takes_ref = true};
