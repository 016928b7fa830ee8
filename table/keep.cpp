/*
 * Copies the rows that --where chooses, by handing the whole call to the chooser declared in
 * select.h. run_keep serves the command run by itself and keep_step the same command as a step of
 * a job. Both must pass the same choosing value, or a job would choose other rows than the command
 * does.
 */
#include "commands.h"
#include "job_step.h"
#include "select.h"

// placetab --where COLUMN=VALUE keep INPUT OUTPUT: the rows --where chooses.

namespace {

// Holds no logic of its own: the result, the warnings and err are whatever choose_rows gives.
int run_keep(const command_call& call, warning_list& warnings, error_record& err)
{
    return choose_rows(call, choosing::kept, warnings, err);
}

std::unique_ptr<step_maker> keep_step(const command_call& call, warning_list& warnings,
                                      error_record& err)
{
    return choosing_step(call, choosing::kept, warnings, err);
}

// What placetab help keep prints.
constexpr const char keep_help[] =
    "placetab keep INPUT OUTPUT (after --where COLUMN=VALUE)\n"
    "\n"
    "Copies the rows whose field COLUMN equals VALUE (ASCII case ignored), as 2001 chooses\n"
    "them; drop copies all the others. COLUMN is a number from 1, or with --header a name of\n"
    "the header, which is written first. OUTPUT - is standard output. In a job it is a step:\n"
    "--where Side=top keep. Options: --header, --where (needed), and the table's --skip-lines,\n"
    "--skip-to, --pass-comments, --skip-comments.\n"
    "\n"
    "Example: placetab --header --where Side=top keep board.txt top.txt\n"
    "\n"
    "Warns of: a --where that chose no row, an empty line that ends the table early.\n";

constexpr const char keep_help_ja[] =
    "placetab keep INPUT OUTPUT (after --where COLUMN=VALUE)\n"
    "\n"
    "フィールド COLUMN が VALUE に等しい行 (ASCII の大文字小文字は区別しない) を 2001 と\n"
    "同じく選んで写します。drop はそれ以外の行を写します。COLUMN は 1 からの番号、--header\n"
    "付きなら見出しの名前で、見出しは最初に書きます。OUTPUT - は標準出力。ジョブでは\n"
    "ステップ: --where Side=top keep。オプション: --header, --where (必須) と、表の\n"
    "--skip-lines, --skip-to, --pass-comments, --skip-comments。\n"
    "\n"
    "例: placetab --header --where Side=top keep board.txt top.txt\n"
    "\n"
    "警告: 行を 1 つも選ばなかった --where、表を途中で終える空行。\n";

}  // namespace

// The condition is not among the arguments: placetab, keep, INPUT and OUTPUT make the 4, and
// takes_where lets --where come with the options.
const command_row keep_command = {
    .argc = 4, .word = "keep", .usage = "INPUT OUTPUT", .help = keep_help, .help_ja = keep_help_ja,
    .run = run_keep, .step = keep_step, .takes_where = true};
