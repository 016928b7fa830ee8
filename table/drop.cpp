/*
 * Copies a table without the rows that --where matches, by passing choosing::left_out to the
 * shared row-choosing code. run_drop does so for the command on its own, while drop_step returns a
 * maker with which a job applies the same choice as one step of its single pass.
 */
#include "commands.h"
#include "job_step.h"
#include "select.h"

// placetab --where COLUMN=VALUE drop INPUT OUTPUT: every row but those --where chooses.

namespace {

int run_drop(const command_call& call, warning_list& warnings, error_record& err)
{
    return choose_rows(call, choosing::left_out, warnings, err);
}

// A null result means failure: the job then puts the step's place in front of err and stops.
std::unique_ptr<step_maker> drop_step(const command_call& call, warning_list& warnings,
                                      error_record& err)
{
    return choosing_step(call, choosing::left_out, warnings, err);
}

// What placetab help drop prints.
constexpr const char drop_help[] =
    "placetab drop INPUT OUTPUT (after --where COLUMN=VALUE)\n"
    "\n"
    "Copies every row but those whose field COLUMN equals VALUE (ASCII case ignored): the\n"
    "opposite of keep. COLUMN is a number from 1, or with --header a name of the header,\n"
    "which is written first. OUTPUT - is standard output. In a job it is a step:\n"
    "--where Ref=FID1 drop. Options: --header, --where (needed), and the table's\n"
    "--skip-lines, --skip-to, --pass-comments, --skip-comments.\n"
    "\n"
    "Example: placetab --header --where Value=DNP drop board.txt fitted.txt\n"
    "\n"
    "Warns of: a --where that chose no row, an empty line that ends the table early.\n";

constexpr const char drop_help_ja[] =
    "placetab drop INPUT OUTPUT (after --where COLUMN=VALUE)\n"
    "\n"
    "フィールド COLUMN が VALUE に等しい行 (ASCII の大文字小文字は区別しない) 以外の\n"
    "すべての行を写します (keep の逆)。COLUMN は 1 からの番号、--header 付きなら見出しの\n"
    "名前で、見出しは最初に書きます。OUTPUT - は標準出力。ジョブではステップ:\n"
    "--where Ref=FID1 drop。オプション: --header, --where (必須) と、表の --skip-lines,\n"
    "--skip-to, --pass-comments, --skip-comments。\n"
    "\n"
    "例: placetab --header --where Value=DNP drop board.txt fitted.txt\n"
    "\n"
    "警告: 行を 1 つも選ばなかった --where、表を途中で終える空行。\n";

}  // namespace

// argc counts the program name, the word, INPUT and OUTPUT. A job allows a parameter after the
// word for rows with argc 5, so here it accepts none. Having .step set also puts drop in the list
// of step words a job shows for an unknown one.
const command_row drop_command = {
    .argc = 4, .word = "drop", .usage = "INPUT OUTPUT", .help = drop_help, .help_ja = drop_help_ja,
    .run = run_drop, .step = drop_step, .takes_where = true};
