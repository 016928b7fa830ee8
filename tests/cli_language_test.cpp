// Messages in the user's language, through the real program on both builds: English by
// default, Japanese where the locale (or PLACETAB_LANG) says, in the console's encoding;
// the tables, the fixed console texts and the statuses the same in every language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_encoding.h"
#include "table_words.h"
#include "workdir.h"

namespace {

// How a run is started in a language: the Linux build reads the locale's variables, the
// Windows build (whose runner makes a Japanese console) PLACETAB_LANG.
struct language_run {
    // Shown only in failure messages, where it tells which of the language runs went wrong.
    const char* name;
    // The words that go in front of the program on the command line: env and its settings, so the
    // language is set for that one run and the test process keeps its own environment.
    std::vector<std::string> starter;
    bool shift_jis;  // its Japanese comes in Shift-JIS
    // Picks which of a row's two expected texts applies. In the list below shift_jis is true only
    // together with this, so the conversion to Shift-JIS is made on Japanese text and the English
    // is compared as it stands.
    bool japanese;
};

// Gives the runs that each case is repeated in, chosen by the build under test. The order matters
// a little: the tests take the first entry as the baseline for status and output, and on both
// builds that entry is an English one. A new language setting goes in as one more entry, after the
// first, and the tests that loop over this list pick it up.
std::vector<language_run> languages()
{
    // The variables that would outrank LANG are taken away first. POSIX looks at LC_ALL, then
    // LC_MESSAGES, then LANG, so an LC_ALL inherited from the developer's shell or the build
    // machine would otherwise decide the language, and the LANG given below would have no effect.
    // PLACETAB_LANG goes too, since it is a setting of the program's own and these runs are about
    // the locale.
    const std::vector<std::string> clear = {"env", "-u", "LC_ALL", "-u", "LC_MESSAGES", "-u",
                                            "PLACETAB_LANG"};
    // Builds one starter from the cleared environment and a single setting. With LANG=C it gives
    // env -u LC_ALL -u LC_MESSAGES -u PLACETAB_LANG LANG=C. The capture by reference is fine
    // because the lambda is called only inside this function, while clear still exists.
    auto with = [&](const std::string& setting) {
        std::vector<std::string> starter = clear;
        // The setting has to come last: env reads its options first and the NAME=VALUE words after
        // them, so a -u behind the setting would be taken for the command to run.
        starter.insert(starter.end(), setting);
        return starter;
    };
    // Two runs are enough here: English asked for by name, and the Japanese console with no
    // language asked for. The second is the one whose text is expected in Shift-JIS, so both its
    // flags are true.
    if (testing_windows_build())
        return {{"English (PLACETAB_LANG=en)", {"env", "PLACETAB_LANG=en"}, false, false},
                // Set but empty: the runner then leaves the choice to the console.
                {"Japanese console (cp932)", {"env", "PLACETAB_LANG="}, true, true}};
    // The first three runs let LANG decide, and the two Japanese ones differ only in encoding. The
    // last two set the locale one way and PLACETAB_LANG the other, to show that PLACETAB_LANG
    // wins: Japanese in UTF-8 although LC_ALL is C, and English although LC_ALL is ja_JP.UTF-8.
    // They need no -u options, since LC_ALL outranks the other locale variables and PLACETAB_LANG
    // is given outright.
    return {{"C locale", with("LANG=C"), false, false},
            {"ja_JP.UTF-8", with("LANG=ja_JP.UTF-8"), false, true},
            {"ja_JP.SJIS", with("LANG=ja_JP.SJIS"), true, true},
            {"PLACETAB_LANG=ja over C", {"env", "LC_ALL=C", "PLACETAB_LANG=ja"}, false, true},
            {"PLACETAB_LANG=en over ja_JP.UTF-8", {"env", "LC_ALL=ja_JP.UTF-8", "PLACETAB_LANG=en"},
             false, false}};
}

// Runs each row once in each entry of languages() and checks two things. Standard error must equal
// the row's text in that language, byte for byte after the change of encoding. The exit status,
// the output file and standard output must equal those of the first language, which shows that the
// language changes the messages and nothing else.
TEST(CliLanguage, MessagesInTheUsersLanguage)
{
    struct row {
        const char* name;
        // What follows the program's name on the command line. The file names in it are relative,
        // so they mean files in the run's own workdir.
        std::vector<std::string> args;
        // The whole of standard error, with the program's name, the line ends and any later
        // warnings, in the order they are printed.
        std::string english, japanese;  // standard error, in UTF-8
    };
    const row rows[] = {
        {"the wrong argument count", {"offset", "in.txt", "out.txt"},
         "placetab: offset takes three arguments, INPUT OUTPUT column_x,column_y,column_a,dx,dy,da "
         "(got 2)\n",
         "placetab: offset の引数は 3 つ (INPUT OUTPUT column_x,column_y,column_a,dx,dy,da) です "
         "(指定: 2)\n"},
        {"an input that is not there", {"offset", "none.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: none.txt: No such file or directory\n",
         "placetab: none.txt: ファイルまたはフォルダーがありません\n"},
        // The field library counts: on Windows KELVO.DLL speaks the program's language too.
        {"3001 on an input that is not there", {"3001", "none.txt,out.txt,1"},
         "placetab: none.txt: No such file or directory\n",
         "placetab: none.txt: ファイルまたはフォルダーがありません\n"},
        {"3001 choosing no row", {"--where", "1=none", "3001", "in.txt,out.txt,2"},
         "placetab: in.txt: warning: --where chose no row: no row has 1 equal to \"none\"; the "
         "column holds \"Ref\", \"R1\"\n"
         "placetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were "
         "not read\n",
         "placetab: in.txt: 警告: --where で選ばれた行はありません: 1 が \"none\" に等しい行が"
         "ありません。この列の値: \"Ref\", \"R1\"\n"
         "placetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n"},
        {"a warning, the job done", {"--header", "offset", "in.txt", "out.txt", "2,3,4,1,0,0"},
         "placetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were "
         "not read\n",
         "placetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n"},
        {"an unknown option", {"--verbose", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --verbose: unknown option (--header, -H, --csv, --tsv, --aligned, --skip-lines, "
         "--skip-to, --pass-comments, --skip-comments, --comment-prefix, --decimal-comma, --where, "
         "--about, --scale, --view, --color-by, --compare, --split, --must-match, --ref, --origin, --quantities); try 'placetab --help'\n",
         "placetab: --verbose: 不明なオプションです (--header, -H, --csv, --tsv, --aligned, --skip-lines, "
         "--skip-to, --pass-comments, --skip-comments, --comment-prefix, --decimal-comma, --where, "
         "--about, --scale, --view, --color-by, --compare, --split, --must-match, --ref, --origin, --quantities)。'placetab --help' を参照してください\n"},
        {"a column by a name the header lacks",
         {"--header", "offset", "in.txt", "out.txt", "X,Y,Angle,0,0,0"},
         "placetab: in.txt: no column is named \"X\"; the header's names: \"Ref\", \"PosX\", "
         "\"PosY\", \"Rot\"\n",
         "placetab: in.txt: \"X\" という名前の列はありません。見出しの名前: \"Ref\", \"PosX\", "
         "\"PosY\", \"Rot\"\n"},
        {"a list of too few entries, then the empty line", {"--header", "2001", "in.txt,out.txt,2"},
         "placetab: in.txt,out.txt,2: warning: the list has 3 entries and 2001 reads 4 "
         "(INPUT,OUTPUT,COLUMN,VALUE); the missing ones read as empty\n"
         "placetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were "
         "not read\n",
         "placetab: in.txt,out.txt,2: 警告: リストの項目は 3 個、2001 が読むのは 4 個 "
         "(INPUT,OUTPUT,COLUMN,VALUE) です。足りない項目は空として読みます\n"
         "placetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n"},
        {"a view that is not four numbers", {"--view", "1,2", "plot", "in.txt", "out.txt", "2,3,4"},
         "placetab: --view: takes X0,Y0,X1,Y1, the view's corners (X0 below X1, Y0 below Y1); "
         "got \"1,2\"\n",
         "placetab: --view: 表示範囲の角の座標を X0,Y0,X1,Y1 の形で指定してください "
         "(X0 < X1, Y0 < Y1)。指定値: \"1,2\"\n"},
        {"an option of another command", {"--color-by", "2", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --color-by: only plot draws colours\n",
         "placetab: --color-by: 色分けできるのは plot だけです\n"},
        {"a panel of no columns", {"panel", "in.txt", "out.txt", "2,3,1,0,1,10,10"},
         "placetab: 2,3,1,0,1,10,10: COLUMNS and ROWS are whole numbers from 1; got \"0\"\n",
         "placetab: 2,3,1,0,1,10,10: COLUMNS と ROWS は 1 以上の整数です。指定値: \"0\"\n"},
        {"a parameter that is no number", {"--header", "offset", "in.txt", "out.txt", "2,3,4,x,0,0"},
         "placetab: 2,3,4,x,0,0: warning: dx \"x\" is not a number; read as 0\n"
         "placetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were "
         "not read\n",
         "placetab: 2,3,4,x,0,0: 警告: dx \"x\" は数値ではありません。0 として読みました\n"
         "placetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n"},
        {"a table not found", {"--skip-to", "Nothing", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: in.txt: no line begins with \"Nothing\" (--skip-to), so the table was not found\n",
         "placetab: in.txt: \"Nothing\" で始まる行がないため (--skip-to)、表が見つかりません\n"},
        {"a column no line has", {"--header", "3001", "in.txt,out.txt,9"},
         "placetab: in.txt: warning: no line has column 9 (the widest has 4 fields); is the table "
         "TAB-separated? 1001 converts one that is not\n"
         "placetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were "
         "not read\n",
         "placetab: in.txt: 警告: 列 9 のある行がありません (最も多い行でも 4 フィールド)。表はタブ区切り"
         "ですか? タブ区切りでない表は 1001 で変換できます\n"
         "placetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n"},
        {"a parameter string of two fields", {"offset", "in.txt", "out.txt", "1,2"},
         "placetab: \"1,2\": placement parameters need six comma-separated fields, got 2 "
         "(column_x,column_y,column_a,dx,dy,da)\n",
         "placetab: \"1,2\": 配置パラメーターにはカンマ区切りで 6 つのフィールドが必要です。指定: 2 個 "
         "(column_x,column_y,column_a,dx,dy,da)\n"},
    };
    // The checks below are mostly EXPECT, so one bad row or language is reported and the rest
    // still run.
    for (const row& r : rows) {
        // The results of the row's first language, kept for comparison with the later ones. They
        // are declared inside the row loop so that each row starts with no baseline.
        std::string statuses, outputs, stdouts;
        // languages() returns a temporary, and the range-based for keeps it alive until the loop
        // ends, so the reference is valid in the whole body.
        for (const language_run& language : languages()) {
            // One workdir for each run, not for each row, so that an out.txt found afterwards was
            // written in this language and not left by the one before.
            workdir dir;
            dir.write("in.txt", "Ref\tPosX\tPosY\tRot\nR1\t1\t2\t90\n\nR2\t3\t4\t0\n");
            run_result run = dir.run_under(language.starter, r.args);
            // A copy, because the text may be replaced by its Shift-JIS form below while the row
            // must stay in UTF-8 for the next language.
            std::string expected = language.japanese ? r.japanese : r.english;
            if (language.shift_jis) {
                std::string sjis;
                // ASSERT and not EXPECT: when the expected text has no Shift-JIS form there is
                // nothing to compare with, and ASSERT leaves the whole test at once, with the
                // row's name in the report. Japanese text added to a row must therefore be
                // writable in Shift-JIS.
                ASSERT_TRUE(shift_jis_of(expected, sjis)) << r.name;
                expected = sjis;
            }
            // The whole stream is compared, not searched for a phrase, so a missing warning, an
            // extra one or two in another order all fail here. On failure the report adds what the
            // workdir tells about the run.
            EXPECT_EQ(run.err, stderr_text(expected)) << r.name << ", " << language.name << "\n"
                                                       << dir.describe(run);
            // A missing file gets a text of its own, so a run that wrote nothing is told apart
            // from one that wrote an empty table. Should one language stop before the output and
            // another go on, the comparison below shows it.
            std::string output = dir.exists("out.txt") ? dir.read("out.txt") : "(none)";
            std::string status = std::to_string(run.status);
            // An empty string means that no language has been run for this row yet. That is a
            // reliable mark, because std::to_string gives at least one digit for any status.
            if (statuses.empty()) {
                // The first language has nothing to be compared with, so its three results become
                // the baseline and the loop moves on. On Linux that is the C locale, followed by
                // four comparisons; on Windows it is PLACETAB_LANG=en, followed by one.
                statuses = status, outputs = output, stdouts = run.out;
                continue;
            }
            // What is asked is sameness between languages, not a particular number; a row does not
            // state its exit status.
            EXPECT_EQ(status, statuses) << r.name << ", " << language.name;
            EXPECT_EQ(output, outputs) << r.name << ", " << language.name;
            // Standard output is compared without any change of encoding, even in the Shift-JIS
            // runs, so it must hold the same bytes whatever the language is.
            EXPECT_EQ(run.out, stdouts) << r.name << ", " << language.name;
        }
    }
}

// Each message once in each language through the program, on tables and files that call
// for them: English by default, Japanese as PLACETAB_LANG=ja says (in UTF-8 on Linux; on
// the Windows build's Japanese console in Shift-JIS).
TEST(CliLanguage, EachMessageInBothLanguages)
{
    // The rows here have no name: the arguments tell them apart, and the first argument serves as
    // the label in the last two checks.
    struct row {
        std::vector<std::string> args;
        // Both texts are in UTF-8, as in the test above, and hold the whole of standard error.
        std::string english, japanese;
        // A /dev path, or a cell whose text has no Shift-JIS form (the Windows build writes
        // the user's bytes as they are beside its Shift-JIS words).
        bool linux_only;
    };
    // Many messages come in a singular and a plural form, each with its own row and often its own
    // file, such as norule.txt and norule2.txt. Lists of commands are not typed out but taken from
    // unknown_command_text and table_words, so a command added to the table changes the expected
    // text along with the program's. Worked numbers: column 99999999999 wraps to 1215752191, which
    // is 99999999999 less 23 times 4294967296, and a panel of 200 by 200 is the 40000 boards that
    // exceed 10000.
    const row rows[] = {
        {{"offset", "", "out.txt", "2,3,4,0,0,0"},
         "placetab: input file: no file name given\n",
         "placetab: 入力ファイル: ファイル名がありません\n", false},
        {{"offset", "in.txt", "in.txt", "2,3,4,0,0,0"},
         "placetab: in.txt: input and output are the same file\n",
         "placetab: in.txt: 入力と出力が同じファイルです\n", false},
        {{"move", "a", "b", "c"},
         "placetab: move: " + unknown_command_text() + "\n",
         "placetab: move: 不明なコマンドです (" + table_words() + ")\n", false},
        {{"--skip-lines=x", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --skip-lines=x: takes the number of lines before the table, a whole number from 0; got \"x\"\n",
         "placetab: --skip-lines=x: 表の前の行数 (0 以上の整数) を指定してください。指定値: \"x\"\n", false},
        {{"--skip-to=", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --skip-to=: takes the text that the table's first line begins with\n",
         "placetab: --skip-to=: 表の最初の行の先頭の文字列を指定してください\n", false},
        {{"--comment-prefix=", "--skip-comments", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --comment-prefix=: takes the text that comment lines begin with\n",
         "placetab: --comment-prefix=: コメント行の先頭の文字列を指定してください\n", false},
        {{"--about", "1,1", "--about", "2,2", "rotation", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --about: is given more than once: give each option once\n",
         "placetab: --about: 2 回以上指定されています。オプションはそれぞれ 1 回だけ指定してください\n", false},
        {{"--where", "x", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --where: takes COLUMN=VALUE; got \"x\"\n",
         "placetab: --where: 列=値 の形で指定してください。指定値: \"x\"\n", false},
        {{"--about", "1", "rotation", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --about: takes X,Y, the point to turn about; got \"1\"\n",
         "placetab: --about: 回転の中心の座標を X,Y の形で指定してください。指定値: \"1\"\n", false},
        {{"--color-by=", "plot", "in.txt", "out.svg", "2,3,4"},
         "placetab: --color-by=: takes a column, by number or (with --header) by name\n",
         "placetab: --color-by=: 列を番号で (--header 付きなら名前でも) 指定してください\n", false},
        {{"--compare=", "plot", "in.txt", "out.svg", "2,3,4"},
         "placetab: --compare=: takes a table's path, drawn in grey under the input\n",
         "placetab: --compare=: 入力の下に灰色で描く表のパスを指定してください\n", false},
        {{"--scale", "x", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --scale: takes a number, or mil:mm, in:mm, mm:mil or mm:in (mm:mm states the cells' unit); got \"x\"\n",
         "placetab: --scale: 数値か mil:mm, in:mm, mm:mil, mm:in (mm:mm はセルの単位の指定) を指定してください。指定値: \"x\"\n", false},
        {{"--comment-prefix", ";", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --comment-prefix: says what comment lines begin with; give --pass-comments or --skip-comments too\n",
         "placetab: --comment-prefix: コメント行の先頭を指定するオプションです。--pass-comments か --skip-comments も指定してください\n", false},
        {{"--skip-lines", "1", "--skip-to", "R", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --skip-to: cannot be given with --skip-lines: a table is laid out one way\n",
         "placetab: --skip-to: --skip-lines と同時には指定できません。表の形は 1 つです\n", false},
        {{"--csv", "--aligned", "1001", "in.txt,out.txt,"},
         "placetab: --aligned: cannot be given with --csv: a table's fields are read one way\n",
         "placetab: --aligned: --csv と同時には指定できません。表のフィールドの読み方は 1 つです\n", false},
        {{"--where", "2=1", "1001", "in.txt,out.txt,"},
         "placetab: --where: 1001 converts every line: it takes no --where\n",
         "placetab: --where: 1001 はすべての行を変換します。--where は指定できません\n", false},
        {{"--where", "2=1", "panel", "in.txt", "out.txt", "2,3,1,1,1,10,10"},
         "placetab: --where: panel writes every row: it takes no --where\n",
         "placetab: --where: panel はすべての行を書き出します。--where は指定できません\n", false},
        {{"--about", "1,1", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --about: only " + table_words(&command_row::takes_about) + " turns about a point\n",
         "placetab: --about: 回転の中心を指定できるのは " + table_words(&command_row::takes_about, ", ") +
             " だけです\n", false},
        {{"--scale", "2", "turn", "in.txt", "out.txt", "4,1,rules.txt"},
         "placetab: --scale: only " + table_words(&command_row::takes_scale) + " scale x and y\n",
         "placetab: --scale: x, y を倍率で変換できるのは " + table_words(&command_row::takes_scale, ", ") +
             " だけです\n", false},
        {{"--csv", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --csv: only 1001 reads fields; offset reads TAB-separated lines, as 1001 writes them\n",
         "placetab: --csv: フィールドを読み分けるのは 1001 だけです。offset は 1001 が書き出すタブ区切りの行を読みます\n", false},
        {{"--view", "0,0,1,1", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --view: only plot draws a view\n",
         "placetab: --view: 表示範囲を指定できるのは plot だけです\n", false},
        {{"--compare", "in.txt", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --compare: only plot draws one table over another\n",
         "placetab: --compare: 表を重ねて描けるのは plot だけです\n", false},
        {{"2001", "a"},
         "placetab: output file: no file name given\n",
         "placetab: 出力ファイル: ファイル名がありません\n", false},
        {{"2001", "a", "b"},
         "placetab: 2001 takes one argument, INPUT,OUTPUT,COLUMN,VALUE (got 2; join them with commas)\n",
         "placetab: 2001 の引数は 1 つ (INPUT,OUTPUT,COLUMN,VALUE) です (指定: 2。カンマでつないでください)\n", false},
        {{"1001", "in.txt,out.txt,;,x"},
         "placetab: in.txt,out.txt,;,x: warning: the list has 4 entries and 1001 reads 3 (INPUT,OUTPUT,SEPARATORS); the rest are not read, so no entry can hold a comma\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: in.txt,out.txt,;,x: 警告: リストの項目は 4 個、1001 が読むのは 3 個 (INPUT,OUTPUT,SEPARATORS) です。残りは読みません。項目にカンマは含められません\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"2001", "in.txt,out.txt, 2,R1"},
         "placetab: in.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: in.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"offset", "in.txt", "folder", "2,3,4,0,0,0"},
         "placetab: folder: is a folder\n",
         "placetab: folder: フォルダーです\n", false},
        {{"offset", "folder", "out.txt", "2,3,4,0,0,0"},
         "placetab: folder: is a folder\n",
         "placetab: folder: フォルダーです\n", false},
        {{"offset", "in.txt", "nofolder/out.txt", "2,3,4,0,0,0"},
         "placetab: nofolder/out.txt: No such file or directory\n",
         "placetab: nofolder/out.txt: ファイルまたはフォルダーがありません\n", false},
        {{"--skip-comments", "offset", "in.txt", "/dev/fd/9", "2,3,4,0,0,0"},
         "placetab: /dev/fd/9: names no open file descriptor\n",
         "placetab: /dev/fd/9: 開いているファイル記述子を指していません\n", true},
        {{"offset", "shapes.txt", "out.txt", "1,2,3,0,0,0"},
         "placetab: shapes.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: shapes.txt: warning: an x, y or angle cell is not a number, read as 0 or as its leading number: line 2, column 3, missing\n",
         "placetab: shapes.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: shapes.txt: 警告: x, y または角度のセルが数値ではないため、0 か先頭の数値として読みました: 2 行目、3 列目 (ありません)\n", false},
        {{"1001", "shapes.txt,out.txt,"},
         "placetab: shapes.txt: warning: a line has 2 fields, not the 3 of most lines: line 2\n",
         "placetab: shapes.txt: 警告: 多くの行の 3 フィールドと違い、2 フィールドの行があります: 2 行目\n", false},
        {{"1001", "q.csv,out.txt,"},
         "placetab: q.csv: warning: a field in double quotes holds a separator and was split there; give --csv to keep quoted fields whole: line 1\n",
         "placetab: q.csv: 警告: 二重引用符で囲んだフィールドに区切り文字があり、そこで分けました。分けずに読むには --csv を指定してください: 1 行目\n", false},
        {{"turn", "in.txt", "out.txt", "4,1,bad-rules.txt"},
         "placetab: bad-rules.txt: line 1 is not PATTERN<TAB>DEGREES (a glob, a TAB, a finite number): \"R*\\tx\"\n",
         "placetab: bad-rules.txt: 1 行目が PATTERN<TAB>DEGREES (パターン、タブ、有限の数値) の形ではありません: \"R*\\tx\"\n", false},
        {{"turn", "in.txt", "out.txt", "4,1,none.txt"},
         "placetab: none.txt: No such file or directory\n",
         "placetab: none.txt: ファイルまたはフォルダーがありません\n", false},
        {{"--header", "turn", "in.txt", "out.txt", "Rot,Ref,rules.txt"},
         "placetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"turn", "in.txt", "out.txt", "4"},
         "placetab: 4: turn takes column_a,column_key,RULES\n",
         "placetab: 4: turn の引数は column_a,column_key,RULES です\n", false},
        {{"panel", "in.txt", "out.txt", "2,3,1"},
         "placetab: 2,3,1: panel takes column_x,column_y,column_ref,COLUMNS,ROWS,PITCH_X,PITCH_Y\n",
         "placetab: 2,3,1: panel の引数は column_x,column_y,column_ref,COLUMNS,ROWS,PITCH_X,PITCH_Y です\n", false},
        {{"panel", "in.txt", "out.txt", "2,3,1,200,200,1,1"},
         "placetab: 2,3,1,200,200,1,1: a panel of 40000 boards is more than the 10000 a job writes\n",
         "placetab: 2,3,1,200,200,1,1: 40000 枚の面付けは、1 回のジョブで書ける 10000 枚を超えています\n", false},
        {{"panel", "in.txt", "out.txt", "2,3,1,1,1,x,1"},
         "placetab: 2,3,1,1,1,x,1: PITCH_X and PITCH_Y are finite numbers; got \"x\"\n",
         "placetab: 2,3,1,1,1,x,1: PITCH_X と PITCH_Y は有限の数値です。指定値: \"x\"\n", false},
        {{"rotation", "in.txt", "out.txt", "2,3,4,0,0,1e300"},
         "placetab: in.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: in.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"--where", "Side=top", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --where: COLUMN \"Side\" is neither a column number from 1 nor, with --header, a name of the header\n",
         "placetab: --where: 列 \"Side\" は 1 以上の列番号でも、--header 付きの見出しの名前でもありません\n", false},
        {{"--header", "offset", "in.txt", "out.txt", "PosX,PosX,Rot,0,0,0"},
         "placetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"offset", "in.txt", "out.txt", "Ref,PosY,Rot,0,0,0"},
         "placetab: Ref,PosY,Rot,0,0,0: warning: 3 column numbers are not whole numbers from 1; first: column_x \"Ref\", read as 0, which names no column; give --header to name columns by the header\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: Ref,PosY,Rot,0,0,0: 警告: 1 以上の整数でない列番号があります (3 件、最初: column_x \"Ref\"、0 (どの列も指さない値) として読みました)。見出しの名前で列を指定するには --header を付けてください\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"--header", "--color-by", "Zone", "plot", "in.txt", "out.svg", "2,3,4"},
         "placetab: in.txt: no column is named \"Zone\"; the header's names: \"Ref\", \"PosX\", \"PosY\", \"Rot\"\n",
         "placetab: in.txt: \"Zone\" という名前の列はありません。見出しの名前: \"Ref\", \"PosX\", \"PosY\", \"Rot\"\n", false},
        {{"plot", "in.txt", "out.svg", "2,3"},
         "placetab: 2,3: plot takes column_x,column_y,column_a or column_x,column_y,column_a,column_label\n",
         "placetab: 2,3: plot の引数は column_x,column_y,column_a か column_x,column_y,column_a,column_label です\n", false},
        {{"offset", "cells.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: cells.txt: warning: 3 x, y or angle cells are not numbers, read as 0 or as their leading number; first: line 1, column 3, missing\n",
         "placetab: cells.txt: 警告: x, y または角度のセルが数値ではないため、0 か先頭の数値として読みました (3 件、最初: 1 行目、3 列目 (ありません))\n", false},
        {{"offset", "in.txt", "out.txt", "a,3,4,0,0,0"},
         "placetab: a,3,4,0,0,0: warning: column_x \"a\" is not a whole number from 1; read as 0, which names no column; give --header to name columns by the header\nplacetab: in.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: a,3,4,0,0,0: 警告: column_x \"a\" は 1 以上の整数ではありません。0 (どの列も指さない値) として読みました。見出しの名前で列を指定するには --header を付けてください\nplacetab: in.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"offset", "in.txt", "out.txt", "99999999999,3,4,0,0,0"},
         "placetab: 99999999999,3,4,0,0,0: warning: column_x \"99999999999\" is larger than 2147483647, the largest column number, and wraps; read as 1215752191\nplacetab: in.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: in.txt: warning: an x, y or angle cell is not a number, read as 0 or as its leading number: line 2, column 1215752191, missing\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: 99999999999,3,4,0,0,0: 警告: column_x \"99999999999\" は最大の列番号 2147483647 を超えて一周します。1215752191 として読みました\nplacetab: in.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: in.txt: 警告: x, y または角度のセルが数値ではないため、0 か先頭の数値として読みました: 2 行目、1215752191 列目 (ありません)\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"offset", "in.txt", "out.txt", "2,3,4,inf,0,0"},
         "placetab: 2,3,4,inf,0,0: warning: dx \"inf\" is not finite; read as inf\nplacetab: in.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: 2,3,4,inf,0,0: 警告: dx \"inf\" は有限ではありません。inf として読みました\nplacetab: in.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"--header", "offset", "in.txt", "out.txt", "ref,posx,rot,0,0,0"},
         "placetab: in.txt: warning: an x, y or angle cell is not a number, read as 0 or as its leading number: line 2, column 1, \"R1\"\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: in.txt: 警告: x, y または角度のセルが数値ではないため、0 か先頭の数値として読みました: 2 行目、1 列目 \"R1\"\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"--csv", "1001", "tabq.csv,out.txt,"},
         "placetab: tabq.csv: warning: the double quote that opens a field on line 2 is not closed before the table ends\nplacetab: tabq.csv: warning: 2 TABs or line breaks in quoted fields, which a TAB-separated line cannot hold, were written as spaces; first: line 1\nplacetab: tabq.csv: warning: a line has 1 field, not the 2 of most lines: line 2\n",
         "placetab: tabq.csv: 警告: 2 行目でフィールドを開いた二重引用符が、表の終わりまでに閉じていません\nplacetab: tabq.csv: 警告: 引用符で囲んだフィールドのタブや改行は、タブ区切りの行には書けないため空白にしました (2 件、最初: 1 行目)\nplacetab: tabq.csv: 警告: 多くの行の 2 フィールドと違い、1 フィールドの行があります: 2 行目\n", false},
        {{"plot", "grid.txt", "out.svg", "2,3,4"},
         "placetab: grid.txt: warning: a point's x or y is not finite (or is beyond 1e300), so it is not drawn: line 43\nplacetab: grid.txt: warning: a point lies far from the rest, beyond the view: marked on its edge (--view sets the view): line 42\n",
         "placetab: grid.txt: 警告: x か y が有限でない (または 1e300 を超える) 点は描画しません: 43 行目\nplacetab: grid.txt: 警告: ほかから遠く離れた点は表示範囲の外とし、範囲の端に印を付けました (--view で範囲を指定できます): 42 行目\n", false},
        {{"--view", "0,0,3,3", "plot", "grid.txt", "out.svg", "2,3,4"},
         "placetab: grid.txt: warning: a point's x or y is not finite (or is beyond 1e300), so it is not drawn: line 43\nplacetab: grid.txt: warning: 26 points lie outside the view (--view), marked on its edge; first: line 5\n",
         "placetab: grid.txt: 警告: x か y が有限でない (または 1e300 を超える) 点は描画しません: 43 行目\nplacetab: grid.txt: 警告: 表示範囲 (--view) の外の点は、範囲の端に印を付けました (26 件、最初: 5 行目)\n", false},
        {{"turn", "norule.txt", "out.txt", "2,1,rules.txt"},
         "placetab: norule.txt: warning: a row matches no rule, so its angle is as it was: line 1, key \"Q9\"\n",
         "placetab: norule.txt: 警告: どの規則にも一致しない行があり、その角度は元のままです: 1 行目、キー \"Q9\"\n", false},
        {{"2001", "in.txt,out.txt,2, R1"},
         "placetab: in.txt,out.txt,2, R1: warning: VALUE \" R1\" begins with a space, which is part of it\nplacetab: in.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: in.txt,out.txt,2, R1: 警告: VALUE \" R1\" の先頭に空白があります。空白も値の一部です\nplacetab: in.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"2001", "in.txt,out.txt"},
         "placetab: in.txt,out.txt: warning: the list has 2 entries and 2001 reads 4 (INPUT,OUTPUT,COLUMN,VALUE); the missing ones read as empty\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: in.txt,out.txt: 警告: リストの項目は 2 個、2001 が読むのは 4 個 (INPUT,OUTPUT,COLUMN,VALUE) です。足りない項目は空として読みます\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"2001", "in.txt,out.txt,2,R1,x"},
         "placetab: in.txt,out.txt,2,R1,x: warning: the list has 5 entries and 2001 reads 4 (INPUT,OUTPUT,COLUMN,VALUE); the rest are not read, so no entry can hold a comma\nplacetab: in.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: in.txt,out.txt,2,R1,x: 警告: リストの項目は 5 個、2001 が読むのは 4 個 (INPUT,OUTPUT,COLUMN,VALUE) です。残りは読みません。項目にカンマは含められません\nplacetab: in.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"--header", "offset", "twice.txt", "out.txt", "a,b,b,0,0,0"},
         "placetab: twice.txt: columns 1 and 2 are all named \"a\"; give the column's number instead\n",
         "placetab: twice.txt: 1、2 列目がどれも \"a\" という名前です。列番号で指定してください\n", false},
        {{"--header", "--skip-lines", "5", "offset", "in.txt", "out.txt", "PosX,PosY,Rot,0,0,0"},
         "placetab: in.txt: the table has no header line, so no column is named \"PosX\"\n",
         "placetab: in.txt: 表に見出し行がないため、\"PosX\" という名前の列はありません\n", false},
        {{"offset", "in.txt", "out.txt", "99999999999,3,4,0,0,0"},
         "placetab: 99999999999,3,4,0,0,0: warning: column_x \"99999999999\" is larger than 2147483647, the largest column number, and wraps; read as 1215752191\nplacetab: in.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: in.txt: warning: an x, y or angle cell is not a number, read as 0 or as its leading number: line 2, column 1215752191, missing\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: 99999999999,3,4,0,0,0: 警告: column_x \"99999999999\" は最大の列番号 2147483647 を超えて一周します。1215752191 として読みました\nplacetab: in.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: in.txt: 警告: x, y または角度のセルが数値ではないため、0 か先頭の数値として読みました: 2 行目、1215752191 列目 (ありません)\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"offset", "in.txt", "out.txt", "2,3,4,inf,0,0"},
         "placetab: 2,3,4,inf,0,0: warning: dx \"inf\" is not finite; read as inf\nplacetab: in.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: 2,3,4,inf,0,0: 警告: dx \"inf\" は有限ではありません。inf として読みました\nplacetab: in.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"1001", "in.txt,out.txt,;,x,y"},
         "placetab: in.txt,out.txt,;,x,y: warning: the list has 5 entries and 1001 reads 3 (INPUT,OUTPUT,SEPARATORS); the rest are not read, so no entry can hold a comma\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: in.txt,out.txt,;,x,y: 警告: リストの項目は 5 個、1001 が読むのは 3 個 (INPUT,OUTPUT,SEPARATORS) です。残りは読みません。項目にカンマは含められません\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"offset", "cut.txt", "out.txt", "1,2,3,0,0,0"},
         "placetab: cut.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: cut.txt: warning: an x, y or angle cell is not a number, read as 0 or as its leading number: line 2, column 3, missing\nplacetab: cut.txt: warning: a line holds a NUL byte and was cut there: line 1\n",
         "placetab: cut.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: cut.txt: 警告: x, y または角度のセルが数値ではないため、0 か先頭の数値として読みました: 2 行目、3 列目 (ありません)\nplacetab: cut.txt: 警告: NUL バイトを含む行があり、そこで切りました: 1 行目\n", false},
        {{"offset", "ctrlz.txt", "out.txt", "1,2,3,0,0,0"},
         "placetab: ctrlz.txt: warning: line 2 holds a Ctrl-Z, which ends the input; the data after it was not read\n",
         "placetab: ctrlz.txt: 警告: 2 行目に Ctrl-Z があり、入力はそこで終わります。以降のデータは読んでいません\n", false},
        {{"offset", "utf16.txt", "out.txt", "1,2,3,0,0,0"},
         "placetab: utf16.txt: looks like UTF-16 without a byte-order mark (a NUL at every other byte): save it as UTF-8, or as UTF-16 with its mark\n",
         "placetab: utf16.txt: バイト順マークのない UTF-16 のようです (1 バイトおきに NUL)。UTF-8 か、マーク付きの UTF-16 で保存してください\n", false},
        {{"offset", "utf16bad.txt", "out.txt", "1,2,3,0,0,0"},
         "placetab: utf16bad.txt: warning: 2 x, y or angle cells are not numbers, read as 0 or as their leading number; first: line 1, column 2, \"2�\"\nplacetab: utf16bad.txt: warning: a character could not be read as UTF-16 (a lone surrogate or an odd last byte) and was written as U+FFFD: line 1\n",
         "placetab: utf16bad.txt: 警告: x, y または角度のセルが数値ではないため、0 か先頭の数値として読みました (2 件、最初: 1 行目、2 列目 \"2�\")\nplacetab: utf16bad.txt: 警告: UTF-16 として読めない文字 (対のないサロゲートか奇数個目の最後のバイト) があり、U+FFFD として書きました: 1 行目\n", true},
        {{"2001"},
         "placetab: 2001 takes one argument, INPUT,OUTPUT,COLUMN,VALUE (got none)\n",
         "placetab: 2001 の引数は 1 つ (INPUT,OUTPUT,COLUMN,VALUE) です (指定: なし)\n", false},
        {{"3001", "in.txt"},
         "placetab: output file: no file name given\n",
         "placetab: 出力ファイル: ファイル名がありません\n", false},
        {{"2001", "in.txt,out.txt,2, R1 "},
         "placetab: in.txt,out.txt,2, R1 : warning: VALUE \" R1 \" begins and ends with a space, which is part of it\nplacetab: in.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: in.txt,out.txt,2, R1 : 警告: VALUE \" R1 \" の先頭と末尾に空白があります。空白も値の一部です\nplacetab: in.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"2001", "in.txt,out.txt,2,R1 "},
         "placetab: in.txt,out.txt,2,R1 : warning: VALUE \"R1 \" ends with a space, which is part of it\nplacetab: in.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: in.txt,out.txt,2,R1 : 警告: VALUE \"R1 \" の末尾に空白があります。空白も値の一部です\nplacetab: in.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"plot", "labels.txt", "out.svg", "2,3,4,1"},
         "placetab: labels.txt: warning: the table has 2001 points, more than 2000 can be labelled legibly: no labels are drawn\n",
         "placetab: labels.txt: 警告: 点が 2001 個あり、読みやすくラベルを付けられる 2000 個を超えるため、ラベルは描きません\n", false},
        {{"--header", "offset", "fold.txt", "out.txt", "AA,2,2,0,0,0"},
         "placetab: fold.txt: columns 1 and 2 are all named \"AA\", ignoring case; give the column's number instead\n",
         "placetab: fold.txt: 大文字小文字を区別しないと 1、2 列目がどれも \"AA\" という名前です。列番号で指定してください\n", false},
        {{"1001", "q2.csv,out.txt,"},
         "placetab: q2.csv: warning: 2 lines have a field in double quotes that holds a separator and was split there; give --csv to keep quoted fields whole; first: line 1\n",
         "placetab: q2.csv: 警告: 二重引用符で囲んだフィールドに区切り文字がある行があり、そこで分けました。分けずに読むには --csv を指定してください (2 件、最初: 1 行目)\n", false},
        {{"1001", "shapes2.txt,out.txt,"},
         "placetab: shapes2.txt: warning: a line has 3 fields, not the 1 of most lines: line 1\n",
         "placetab: shapes2.txt: 警告: 多くの行の 1 フィールドと違い、3 フィールドの行があります: 1 行目\n", false},
        {{"offset", "in.txt", "/dev/full", "2,3,4,0,0,0"},
         "placetab: /dev/full: write error: No space left on device\n",
         "placetab: /dev/full: 書き込みエラー: ディスクの空きがありません\n", true},
        {{"offset", "cut2.txt", "out.txt", "1,2,3,0,0,0"},
         "placetab: cut2.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: cut2.txt: warning: 2 x, y or angle cells are not numbers, read as 0 or as their leading number; first: line 2, column 2, missing\nplacetab: cut2.txt: warning: 2 lines hold a NUL byte and were cut there; first: line 1\n",
         "placetab: cut2.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: cut2.txt: 警告: x, y または角度のセルが数値ではないため、0 か先頭の数値として読みました (2 件、最初: 2 行目、2 列目 (ありません))\nplacetab: cut2.txt: 警告: NUL バイトを含む行があり、そこで切りました (2 件、最初: 1 行目)\n", false},
        {{"offset", "utf16bad2.txt", "out.txt", "1,2,3,0,0,0"},
         "placetab: utf16bad2.txt: warning: 6 x, y or angle cells are not numbers, read as 0 or as their leading number; first: line 1, column 1, \"1�\"\nplacetab: utf16bad2.txt: warning: 2 characters could not be read as UTF-16 (lone surrogates or an odd last byte) and were written as U+FFFD; first: line 1\n",
         "placetab: utf16bad2.txt: 警告: x, y または角度のセルが数値ではないため、0 か先頭の数値として読みました (6 件、最初: 1 行目、1 列目 \"1�\")\nplacetab: utf16bad2.txt: 警告: UTF-16 として読めない文字 (対のないサロゲートか奇数個目の最後のバイト) があり、U+FFFD として書きました (2 件、最初: 1 行目)\n", true},
        {{"3001", "one.txt,out.txt,5"},
         "placetab: one.txt: warning: no line has column 5 (the widest has 1 field); is the table TAB-separated? 1001 converts one that is not\n",
         "placetab: one.txt: 警告: 列 5 のある行がありません (最も多い行でも 1 フィールド)。表はタブ区切りですか? タブ区切りでない表は 1001 で変換できます\n", false},
        {{"turn", "norule2.txt", "out.txt", "2,1,rules.txt"},
         "placetab: norule2.txt: warning: 2 rows match no rule, so their angles are as they were; first: line 1, key \"Q9\"\n",
         "placetab: norule2.txt: 警告: どの規則にも一致しない行があり、その角度は元のままです (2 件、最初: 1 行目、キー \"Q9\")\n", false},
        {{"--csv", "1001", "tabq1.csv,out.txt,"},
         "placetab: tabq1.csv: warning: a quoted field holds a TAB or a line break, which a TAB-separated line cannot: written as a space: line 1\n",
         "placetab: tabq1.csv: 警告: 引用符で囲んだフィールドにタブか改行があり、タブ区切りの行には書けないため空白にしました: 1 行目\n", false},
        {{"--header", "1001", "hshape1.txt,out.txt,"},
         "placetab: hshape1.txt: warning: a line has 2 fields, not the 3 of the header: line 2\n",
         "placetab: hshape1.txt: 警告: 見出し行の 3 フィールドと違い、2 フィールドの行があります: 2 行目\n", false},
        {{"--header", "1001", "hshape2.txt,out.txt,"},
         "placetab: hshape2.txt: warning: a line has 1 field, not the 2 of the header: line 2\n",
         "placetab: hshape2.txt: 警告: 見出し行の 2 フィールドと違い、1 フィールドの行があります: 2 行目\n", false},
        {{"--header", "1001", "hshape3.txt,out.txt,"},
         "placetab: hshape3.txt: warning: 2 lines have another count of fields than the 3 of the header; first: line 2, with 2 fields\n",
         "placetab: hshape3.txt: 警告: 見出し行の 3 フィールドと数の違う行が 2 行あります。最初: 2 行目 (2 フィールド)\n", false},
        {{"1001", "shape3.txt,out.txt,"},
         "placetab: shape3.txt: warning: 2 lines have another count of fields than the 2 of most lines; first: line 2, with 3 fields\n",
         "placetab: shape3.txt: 警告: 多くの行の 2 フィールドと数の違う行が 2 行あります。最初: 2 行目 (3 フィールド)\n", false},
        {{"1001", "shape4.txt,out.txt,"},
         "placetab: shape4.txt: warning: 2 lines have another count of fields than the 3 of most lines; first: line 2, with 2 fields\n",
         "placetab: shape4.txt: 警告: 多くの行の 3 フィールドと数の違う行が 2 行あります。最初: 2 行目 (2 フィールド)\n", false},
        {{"plot", "grid2.txt", "out.svg", "2,3,4"},
         "placetab: grid2.txt: warning: 2 points have an x or y that is not finite (or is beyond 1e300), so they are not drawn; first: line 44\nplacetab: grid2.txt: warning: 2 points lie far from the rest, beyond the view: marked on its edge (--view sets the view); first: line 42\n",
         "placetab: grid2.txt: 警告: x か y が有限でない (または 1e300 を超える) 点は描画しません (2 件、最初: 44 行目)\nplacetab: grid2.txt: 警告: ほかから遠く離れた点は表示範囲の外とし、範囲の端に印を付けました (--view で範囲を指定できます) (2 件、最初: 42 行目)\n", false},
        {{"--view", "0,0,10,10", "plot", "view1.txt", "out.svg", "2,3,4"},
         "placetab: view1.txt: warning: a point lies outside the view (--view), marked on its edge: line 2\n",
         "placetab: view1.txt: 警告: 表示範囲 (--view) の外の点は、範囲の端に印を付けました: 2 行目\n", false},
        {{"offset", "in.txt", "out.txt", "99999999999,99999999998,4,0,0,0"},
         "placetab: 99999999999,99999999998,4,0,0,0: warning: 2 column numbers are larger than 2147483647, the largest, and wrap; first: column_x \"99999999999\", read as 1215752191\nplacetab: in.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: in.txt: warning: 2 x, y or angle cells are not numbers, read as 0 or as their leading number; first: line 2, column 1215752191, missing\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: 99999999999,99999999998,4,0,0,0: 警告: 最大の 2147483647 を超えて一周する列番号があります (2 件、最初: column_x \"99999999999\"、1215752191 として読みました)\nplacetab: in.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: in.txt: 警告: x, y または角度のセルが数値ではないため、0 か先頭の数値として読みました (2 件、最初: 2 行目、1215752191 列目 (ありません))\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"offset", "in.txt", "out.txt", "2,3,4,x,y,0"},
         "placetab: 2,3,4,x,y,0: warning: 2 values are not numbers; first: dx \"x\", read as 0\nplacetab: in.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: 2,3,4,x,y,0: 警告: 数値でない値があります (2 件、最初: dx \"x\"、0 として読みました)\nplacetab: in.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"offset", "in.txt", "out.txt", "2,3,4,inf,inf,0"},
         "placetab: 2,3,4,inf,inf,0: warning: 2 values are not finite; first: dx \"inf\", read as inf\nplacetab: in.txt: warning: line 1 looks like a header; give --header to keep it\nplacetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were not read\n",
         "placetab: 2,3,4,inf,inf,0: 警告: 有限でない値があります (2 件、最初: dx \"inf\"、inf として読みました)\nplacetab: in.txt: 警告: 1 行目は見出し行のようです。残すには --header を指定してください\nplacetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n", false},
        {{"offset", "in.txt/x", "out.txt", "2,3,4,0,0,0"},
         "placetab: in.txt/x: Not a directory\n",
         "placetab: in.txt/x: フォルダーではありません\n", true},
        {{},
         "placetab: usage: placetab COMMAND ARGUMENTS...; try 'placetab --help'\n",
         "placetab: 使い方: placetab コマンド 引数...。'placetab --help' を参照してください\n", false},
    };
    // Asked once for the whole test: it decides both which rows are skipped and which encoding the
    // Japanese text is expected in.
    bool windows = testing_windows_build();
    for (const row& r : rows) {
        // The rows whose expected text shows U+FFFD are among these: that character has no
        // Shift-JIS form, so the ASSERT on the conversion below would end the whole test at the
        // first of them.
        if (windows && r.linux_only)
            continue;  // its own cases are above
        // Element 0 is the English run and element 1 the Japanese one. They are kept until both
        // runs are done and compared after the loop.
        std::string statuses[2], outputs[2];
        // The counter is an int because it is also the index into the two arrays; elsewhere in the
        // loop it is read as yes or no.
        for (int japanese = 0; japanese < 2; ++japanese) {
            workdir dir;
            // The full set of files is written for each run although a row reads only one or two
            // of them. A new row can name any of them without further setup, but the expected
            // texts quote their line numbers, counts and cells, so before changing a file look for
            // the rows that use it.
            dir.write("in.txt", "Ref\tPosX\tPosY\tRot\nR1\t1\t2\t90\n\nR2\t3\t4\t0\n");
            dir.write("shapes.txt", "a\tb\tc\n1\t2\n3\t4\t5\n");
            // The comma inside the quotes is the point: read without --csv, it splits the quoted
            // field in two.
            dir.write("q.csv", "\"a,b\",c\n");
            dir.write("bad-rules.txt", "R*\tx\n");
            // One rule that matches keys beginning with R. R1 and R2 in in.txt match it, while the
            // keys Q9 and Q8 in the norule files do not.
            dir.write("rules.txt", "R*\t90\n");
            dir.write("cells.txt", "x\t1\nR1\t1\t2mm\t0\tC1\n");
            // Used both as an input and as an output, and the same message is expected for the
            // two.
            dir.make_folder("folder");
            dir.write("tabq.csv", "\"a\tb\",c\n\"open\n");
            std::string grid;  // 41 points close together, one far, one not finite
            for (int i = 0; i <= 40; ++i)
                grid += "P\t" + std::to_string(i % 7) + "\t" + std::to_string(i / 7) + "\t0\n";
            dir.write("grid.txt", grid + "F\t99999\t99999\t0\nN\tnan\t1\t0\n");
            // The key is in column 1 and the angle in column 2, which is why the turn rows for
            // this file pass 2,1 and not the 4,1 used with in.txt.
            dir.write("norule.txt", "Q9\t0\n");
            // The name a stands for columns 1 and 2 alike, so it cannot pick one of them; b is
            // there once and would.
            dir.write("twice.txt", "a\ta\tb\n1\t2\t3\n");
            // (Not "nul.txt": on Windows that names the null device.)
            dir.write("cut.txt", std::string("a\tb\0c\td\n1\t2\n", 12));
            dir.write("ctrlz.txt", "1\t2\t3\n\x1ajunk\n");
            // The digits 1 and 2 and a newline in little-endian UTF-16 with no mark, 6 bytes. The
            // length is given because a std::string made from a bare literal would stop at the
            // first NUL. The literal is split because a 2 right after the \0 would be read as part
            // of the octal escape.
            dir.write("utf16.txt", std::string("1\0" "2\0\n\0", 6));
            // The two mark bytes, then 1, TAB, 2, the high surrogate D800 with no partner, and a
            // newline: 2 + 10 = 12 bytes. Column 2 therefore reads as a 2 followed by U+FFFD and
            // column 3 is missing, which makes the 2 cells of the message. The split after the
            // mark keeps the digit 1 out of the hexadecimal escape.
            dir.write("utf16bad.txt", std::string("\xff\xfe" "1\0\t\0" "2\0\0\xd8\n\0", 12));
            std::string labels;
            // The counter runs from 0 to 2000, so there are 2001 points, one more than the 2000
            // that can still be labelled. Column 1 holds the labels, which is why the row passes
            // 2,3,4,1. The points are spread 50 to a row so that they do not lie on top of each
            // other.
            for (int i = 0; i < 2001; ++i)
                labels += "P" + std::to_string(i) + "\t" + std::to_string(i % 50) + "\t" +
                          std::to_string(i / 50) + "\t0\n";
            dir.write("labels.txt", labels);
            // Neither name is AA as the row spells it, but both are when case is ignored, so this
            // calls for the message that says so and not for the one twice.txt gives.
            dir.write("fold.txt", "Aa\taA\n1\t2\n");
            // Two such lines instead of the one in q.csv, for the plural form of the message.
            dir.write("q2.csv", "\"a,b\",c\n\"d,e\",f\n");
            // Here the first line is the odd one: 3 fields against the 1 of the two lines after
            // it. It also covers the wording for a count of 1 with most lines.
            dir.write("shapes2.txt", "a\tb\tc\n1\n2\n");
            dir.write("cut2.txt", std::string("a\tb\0c\n1\0\t2\n", 11));
            // The mark and two lines, each a digit followed by a lone surrogate: 2 + 6 + 6 = 14
            // bytes. For columns 1,2,3 each line has a first cell that is not a clean number and
            // two missing ones, so 2 lines give the 6 cells of the message.
            dir.write("utf16bad2.txt", std::string("\xff\xfe" "1\0\0\xd8\n\0" "2\0\0\xd8\n\0", 14));
            // One line of one field, so that the widest line is reported as having 1 field, in the
            // singular.
            dir.write("one.txt", "x\n");
            dir.write("norule2.txt", "Q9\t0\nQ8\t0\n");
            // A single TAB in quotes and no line left open, so this gives the singular message
            // with none of the other warnings of tabq.csv.
            dir.write("tabq1.csv", "\"a\tb\",c\n");
            dir.write("hshape1.txt", "A\tB\tC\n1\t2\n3\t4\t5\n");
            // As hshape1.txt, but the odd line has a single field, for the other wording of the
            // count.
            dir.write("hshape2.txt", "A\tB\n1\n2\t3\n");
            // Shows that the header is the measure. Two of the three lines have 2 fields, yet it
            // is those two that are reported, against the 3 of the header.
            dir.write("hshape3.txt", "A\tB\tC\n1\t2\n3\t4\n");
            dir.write("shape3.txt", "a\tb\n1\t2\t3\n4\n5\t6\n");
            // The counts are 3, 2, 2 and 3, a tie of two against two. The expected message settles
            // on 3 as the count of most lines, so this row also holds the program to its way of
            // breaking ties.
            dir.write("shape4.txt", "a\tb\tc\n1\t2\n3\t4\n5\t6\t7\n");
            dir.write("grid2.txt", grid + "F\t99999\t99999\t0\nG\t-99999\t-99999\t0\nN\tnan\t1\t0\n"
                                          "M\tinf\t1\t0\n");
            // With the view 0,0,10,10 the point at 1,1 is inside and the one at 50,50 is outside,
            // so exactly one point is reported.
            dir.write("view1.txt", "P\t1\t1\t0\nQ\t50\t50\t0\n");
            // The language is always asked for by name here. The inherited locale is left as it
            // is, since PLACETAB_LANG overrides it, as the runs in languages() show.
            run_result run = dir.run_under({"env", japanese ? "PLACETAB_LANG=ja" : "PLACETAB_LANG=en"},
                                           r.args);
            std::string expected = japanese ? r.japanese : r.english;
            // The encoding follows the build: on Linux PLACETAB_LANG=ja gives UTF-8, so the row's
            // text is used as it is.
            if (japanese && windows) {
                std::string sjis;
                // As in the test above, a text with no Shift-JIS form ends the test here. A row
                // that cannot avoid such a character has to be marked linux_only.
                ASSERT_TRUE(shift_jis_of(expected, sjis));
                expected = sjis;
            }
            EXPECT_EQ(run.err, stderr_text(expected)) << dir.describe(run);
            // Stored under the run's language and compared once both are there. The workdir goes
            // out of scope at the end of this pass, so what is needed from it has to be copied
            // now.
            statuses[japanese] = std::to_string(run.status);
            outputs[japanese] = dir.exists("out.txt") ? dir.read("out.txt") : "(none)";
        }
        // The last row has no arguments at all, and reading element 0 of an empty vector is
        // undefined behaviour, so it gets a label of its own.
        std::string what = r.args.empty() ? "(no arguments)" : r.args[0];
        EXPECT_EQ(statuses[0], statuses[1]) << what;
        EXPECT_EQ(outputs[0], outputs[1]) << what;
    }
}

// The messages of streams and links, where a shell sets them up: a closed standard
// output, and an output with another hard link.
TEST(CliLanguage, StreamsAndLinksInBothLanguages)
{
    // GTEST_SKIP leaves the test at once and has it reported as skipped, not passed, so nothing
    // below needs a Windows form.
    if (testing_windows_build())
        GTEST_SKIP() << "closed streams and hard links are set up with a POSIX shell";
    struct row {
        // Given to sh -c, which takes the next word as $0 and the ones after it as the arguments.
        // The program therefore arrives as "$0" and the row's arguments as "$@", quoted so that
        // each stays one word. The exec puts the program in the shell's place, so its exit status
        // comes back directly.
        const char* shell;  // runs the program as "$0" "$@"
        std::vector<std::string> args;
        std::string english, japanese;
    };
    // In the first row the output is -, the standard output, which the shell has closed with >&-
    // before the program starts. In the second the shell makes a second name for linked.txt, which
    // gives the 1 other link of the message; the && keeps the program from running when the link
    // could not be made.
    const row rows[] = {
        {"exec \"$0\" \"$@\" >&-", {"offset", "in.txt", "-", "2,3,4,0,0,0"},
         "placetab: standard output: is closed\n", "placetab: 標準出力: 閉じられています\n"},
        {"ln linked.txt other.txt && exec \"$0\" \"$@\"",
         {"--header", "offset", "in.txt", "linked.txt", "2,3,4,0,0,0"},
         "placetab: linked.txt: warning: it has 1 other hard link, which keeps the old table\n"
         "placetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were "
         "not read\n",
         "placetab: linked.txt: 警告: ほかに 1 個のハードリンクがあり、そちらには元の表が残ります\n"
         "placetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n"},
    };
    // The languages are the inner loop, so a row is run in English and then in Japanese before the
    // next one begins.
    for (const row& r : rows)
        for (const char* language : {"PLACETAB_LANG=en", "PLACETAB_LANG=ja"}) {
            // A workdir for each run is needed here, not only tidy: ln refuses to make other.txt
            // when that name exists already, so a second run in the same folder would stop before
            // the program starts.
            workdir dir;
            dir.write("in.txt", "Ref\tPosX\tPosY\tRot\nR1\t1\t2\t90\n\nR2\t3\t4\t0\n");
            // Must exist before the shell runs, because ln needs a file to link to. Its text
            // stands for the old table that the other name keeps.
            dir.write("linked.txt", "old\n");
            // The words stack up from the left: env sets the language, sh runs the row's script,
            // and the program with its arguments follows as the script's own.
            run_result run = dir.run_under({"env", language, "sh", "-c", r.shell}, r.args);
            // Made into a std::string first: comparing two const char pointers with == would
            // compare addresses and not the text.
            bool japanese = std::string(language) == "PLACETAB_LANG=ja";
            // No change of encoding is needed, since only the Linux build gets here and its
            // Japanese under PLACETAB_LANG=ja is UTF-8.
            EXPECT_EQ(run.err, japanese ? r.japanese : r.english) << dir.describe(run);
        }
}

// --help in the reader's language: its first lines, the commands as typed in both.
TEST(CliLanguage, HelpInBothLanguages)
{
    // For each language run this checks the general help first and then the help of each command
    // in the table, so a command added to the table is covered without a change here.
    for (const language_run& language : languages()) {
        // One workdir serves all the help runs of a language: no table is written to it and no
        // output file is looked for.
        workdir dir;
        run_result run = dir.run_under(language.starter, {"--help"});
        EXPECT_EQ(run.status, 0) << language.name;
        std::string usage = language.japanese ? "使い方: placetab [オプション] コマンド 引数..."
                                              : "usage: placetab [OPTIONS] COMMAND ARGUMENTS...";
        // The words to search for have to be in the encoding of the output. On a Shift-JIS run the
        // UTF-8 bytes would not be found even though the text on the screen is right.
        if (language.shift_jis) {
            std::string sjis;
            shift_jis_of(usage, sjis);
            usage = sjis;
        }
        // The newline in front makes the usage a line of its own start, and it also means that at
        // least one line comes before it.
        EXPECT_NE(run.out.find("\n" + usage), std::string::npos) << language.name
                                                                             << "\n" << run.out;
        // Looked for without any conversion: it is plain ASCII, and its letters and spaces have
        // the same bytes in UTF-8 and in Shift-JIS. The three spaces after offset are the padding
        // of the command column, so a change of that column's width shows up here.
        EXPECT_NE(run.out.find("placetab offset   INPUT OUTPUT"), std::string::npos) << language.name;
        // Counts the line ends of the whole help text. The limit below is 21 lines plus one for
        // each command, so with 10 commands it would be 31: a new command may bring its own line,
        // but other text must fit in the 21.
        std::size_t lines = 0;
        for (char c : run.out)
            lines += c == '\n';
        // One line a command, and the rest on one screen.
        EXPECT_LE(lines, 21u + table_commands().size()) << language.name;
        // Each command's own help, its example in the reader's words.
        std::string example = language.japanese ? "\n例: placetab " : "\nExample: placetab ";
        // The same conversion as for the usage line. It is done once, before the loop over the
        // commands, because the words looked for do not depend on the command.
        if (language.shift_jis) {
            std::string sjis;
            shift_jis_of(example, sjis);
            example = sjis;
        }
        // The commands come from the table itself and not from a list typed here, so the help for
        // each of them must exist in each language.
        for (const command_row* c : table_commands()) {
            const char* word = c->word;
            // The same starter as for --help, so the command's own help is asked for in the same
            // language and encoding.
            run_result one = dir.run_under(language.starter, {"help", word});
            EXPECT_EQ(one.status, 0) << language.name << " " << word;
            // Its usage line, as --help lists it, begins a line of it.
            std::string usage = std::string("placetab ") + word + " " + (c->usage ? c->usage : c->entries);
            // The line looked for is built from the command's usage or, where that is null, from
            // its entries. This usage hides the outer one, which holds the general usage line. It
            // is not converted to Shift-JIS: the line is expected in the same bytes in each
            // language.
            std::size_t at = one.out.find(usage);
            // Found at position 0 it begins the text; found later it must come right after a
            // newline. The test against npos has to stand before the look at one.out[at - 1],
            // since with npos that index would lie far outside the string. find gives the first
            // place only, so an earlier mention in the middle of a line would fail the check.
            EXPECT_TRUE(at == 0 || (at != std::string::npos && one.out[at - 1] == '\n'))
                << language.name << " " << word;
            // The text looked for begins with a newline, so the example must start a line and
            // cannot be the first one. It ends after the program's name, which leaves the example
            // itself free to change.
            EXPECT_NE(one.out.find(example), std::string::npos) << language.name << " " << word;
        }
    }
}

}  // namespace
