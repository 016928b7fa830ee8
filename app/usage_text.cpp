/*
 * Builds and prints the texts of --help and --version. The help is a head, a list of commands made
 * from table_commands(), and a body whose {numbered} mark is filled from the same table, so both
 * follow the table when a command is added. Head, body and summaries each go through
 * in_chosen_language(), which picks one of the two languages. print_usage() and print_version()
 * hand the finished text to print_text(), which writes it line by line, and turn its -1 into a
 * failure about standard output.
 */
#include "usage_text.h"

#include "commands.h"
#include "messages.h"
#include "pass_messages.h"
#include "app_messages.h"
#include "platform.h"

#ifndef PLACETAB_VERSION
// Must be a string literal, since the texts below join it to their own at compile time.
#define PLACETAB_VERSION "0.0.0"
#endif

namespace {

// Where a file command's usage and a numbered command's summary begin in their lines.
constexpr std::size_t usage_column = 20, summary_column = 43;

// Kept apart from the body because command_lines() goes between the two.
const char usage_english_head[] =
    "placetab " PLACETAB_VERSION ": transforms TAB-separated tables of points (x, y, angle)\n"
    "\n"
    "usage: placetab [OPTIONS] COMMAND ARGUMENTS...\n";

// Holds {numbered} once, as usage_text() needs: it replaces the first mark it finds and no other.
// The last line is chosen by platform when this is compiled.
const char usage_english[] =
    "  placetab --help | -h | /? | --version    this text; the version\n"
    "\n"
    "options, before the command word:\n"
    "  -H, --header      line 1 names the columns: kept, never counted; columns by name\n"
    "  --skip-lines N, --skip-to TEXT  the lines before the table are left out\n"
    "  --pass-comments, --skip-comments, --comment-prefix P  # lines copied or left out\n"
    "  --csv, --tsv, --aligned, --decimal-comma  1001: CSV; TABs alone; runs of spaces; 1,5\n"
    "  --where C=V (R*|TP1, @FILE, C!=V), --split C  rows chosen; write: one file per C\n"
    "  --about X,Y, --scale F  rotation about (X, Y); x and y times F (or mil:mm, mm:mm...)\n"
    "  --view X0,Y0,X1,Y1, --color-by COLUMN, --compare OTHER  plot: view; colours; OTHER grey\n"
    "  --ref C, --origin REF|min, --must-match rows|other|both  designators; origin; join\n"
    "\n"
    "offset adds dx and dy; rotation turns by da degrees about the origin; mirror makes x\n"
    "dx - x, y y + dy, the angle 180 - a + da. Columns count from 1. OUTPUT \"-\" is\n"
    "standard output (not for {numbered}). The first empty line ends a table.\n"
    "exit status: 0 done; 1 not done (one line on stderr says why); 255 (-1 on Windows)\n"
    "wrong argument count. Warnings change nothing else; a failed job leaves OUTPUT as it was.\n"
    "\n"
#ifdef _WIN32
    "More: README.txt, beside placetab.exe.\n";
#else
    "More: man placetab; the README in share/doc/placetab where placetab is installed.\n";
#endif

// The same for a Japanese reader: commands, options and names as typed stay as they are.
const char usage_japanese_head[] =
    "placetab " PLACETAB_VERSION ": 点 (x, y, 角度) のタブ区切りの表を変換します\n"
    "\n"
    "使い方: placetab [オプション] コマンド 引数...\n";

// Needs its own {numbered}, since only the text of the chosen language is searched.
const char usage_japanese[] =
    "  placetab --help | -h | /? | --version    この説明、バージョン\n"
    "\n"
    "オプション (コマンド名の前に):\n"
    "  -H, --header      1 行目は列名: そのまま残し、数えない。列を名前で指定できる\n"
    "  --skip-lines N, --skip-to TEXT  表の前の行を読まない\n"
    "  --pass-comments, --skip-comments, --comment-prefix P  # の行をコピー、または削除\n"
    "  --csv, --tsv, --aligned, --decimal-comma  1001: CSV、タブだけで区切る、空白揃え、1,5\n"
    "  --where C=V (R*|TP1, @FILE, C!=V), --split C  選ぶ行。write: C の値ごとのファイル\n"
    "  --about X,Y, --scale F  rotation の中心 (X, Y)。x, y を F 倍 (mil:mm, mm:mm なども)\n"
    "  --view X0,Y0,X1,Y1, --color-by COLUMN, --compare OTHER  plot: 表示範囲、色分け、比較\n"
    "  --ref C, --origin REF|min, --must-match rows|other|both  部品番号、原点、join\n"
    "\n"
    "offset は dx, dy を足す。rotation は原点を中心に da 度回す。mirror は x を dx - x、\n"
    "y を y + dy、角度を 180 - a + da にする。列番号は 1 から。OUTPUT \"-\" は標準出力\n"
    "({numbered} を除く)。最初の空行で表は終わる。\n"
    "終了コード: 0 完了、1 未完了 (理由を標準エラーに 1 行)、255 (Windows では -1) 引数の\n"
    "数の誤り。警告は結果を変えない。失敗したジョブは OUTPUT を元のまま残す。\n"
    "\n"
#ifdef _WIN32
    "詳しくは placetab.exe と同じフォルダーの README-ja.txt を参照してください。\n";
#else
    "詳しくは man placetab、インストール先の share/doc/placetab の README を参照。\n";
#endif

// "  placetab offset   INPUT OUTPUT ..." for each table command, in the table's order; a
// numbered one's list followed by what it does, under the program words' column.
std::string command_lines()
{
    std::string lines;
    auto commands = table_commands();
    for (std::size_t k = 0; k < commands.size(); ++k) {
        const command_row* c = commands[k];
        // Commands of paths alone side by side share a line: keep|drop.
        std::string word = c->word;
        // The inner loop moves k itself, so a command joined to this line gets none of its own.
        // Only neighbours in the table join: keep and drop, both with INPUT OUTPUT, give
        // keep|drop. usage is tested for null before it is made a string_view, which cannot take
        // one.
        while (k + 1 < commands.size() && c->usage && std::string_view(c->usage) == "INPUT OUTPUT" &&
               commands[k + 1]->usage && std::string_view(commands[k + 1]->usage) == c->usage)
            word += std::string("|") + commands[++k]->word;
        std::string line = "  placetab " + word + " ";
        if (c->banner) {
            line += c->entries;
            // The difference is unsigned, so a line already at the column must not be subtracted.
            // One of 30 characters gets 13 spaces; one of 43 or more gets 2, to keep its list
            // apart from the summary.
            line += std::string(line.size() < summary_column ? summary_column - line.size() : 2, ' ');
            line += in_chosen_language(c->summary, c->summary_ja);
        } else {
            // "  placetab offset " is 18 characters and gets 2 more. A longer word gets none here,
            // the space after it being enough to part it from the usage.
            line += std::string(line.size() < usage_column ? usage_column - line.size() : 0, ' ');
            line += c->usage;
        }
        lines += line + "\n";
    }
    return lines;
}

}  // namespace

std::string usage_text()
{
    // The numbered commands, which write no standard output, as the table lists them.
    std::string numbered;
    // A banner marks a numbered command, here as in command_lines(). Names are joined with ", "
    // and none comes before the first.
    for (const command_row* c : table_commands())
        if (c->banner)
            numbered += (numbered.empty() ? "" : ", ") + std::string(c->word);
    std::string rest = in_chosen_language(usage_english, usage_japanese);
    // A body without the mark would make find() give npos and replace() throw std::out_of_range.
    rest.replace(rest.find("{numbered}"), std::string_view("{numbered}").size(), numbered);
    return in_chosen_language(usage_english_head, usage_japanese_head) + command_lines() + rest;
}

const char version_text[] =
    "placetab " PLACETAB_VERSION "\n"
    "Copyright (C) 2026 the placetab developers.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// A text for a reader, its lines ended as the platform ends them.
int print_text(std::string_view text)
{
    // Takes the reason of a failed write and is dropped: callers learn only of the -1 and word
    // their own failure.
    error_record err;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        // The first line that fails ends the work; those after it are not tried.
        if (write_text_line(text.substr(0, end), err) != 0)
            return -1;
        // A last line without LF is written too, and then everything is removed, as npos + 1 would
        // wrap to 0 and loop for ever. "a\n\nb" gives three lines, the middle one empty; a final
        // LF adds none.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return 0;
}

// The call and the warnings go unused; the parameters are there so both runs have one signature.
int print_usage(const command_call&, warning_list&, error_record& err)
{
    return print_text(usage_text()) == 0
               ? 0
               : fail(err, say(pass_msg::standard_output), say(app_msg::write_error));
}

int print_version(const command_call&, warning_list&, error_record& err)
{
    return print_text(version_text) == 0
               ? 0
               : fail(err, say(pass_msg::standard_output), say(app_msg::write_error));
}

