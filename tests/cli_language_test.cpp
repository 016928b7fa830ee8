// Messages in the user's language, through the real program on both builds: English by
// default, Japanese where the locale (or PLACETAB_LANG) says, in the console's encoding;
// the tables, the fixed console texts and the statuses the same in every language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_encoding.h"
#include "workdir.h"

namespace {

// How a run is started in a language: the Linux build reads the locale's variables, the
// Windows build (whose runner makes a Japanese console) PLACETAB_LANG.
struct language_run {
    const char* name;
    std::vector<std::string> starter;
    bool shift_jis;  // its Japanese comes in Shift-JIS
    bool japanese;
};

std::vector<language_run> languages()
{
    const std::vector<std::string> clear = {"env", "-u", "LC_ALL", "-u", "LC_MESSAGES", "-u",
                                            "PLACETAB_LANG"};
    auto with = [&](const std::string& setting) {
        std::vector<std::string> starter = clear;
        starter.insert(starter.end(), setting);
        return starter;
    };
    if (testing_windows_build())
        return {{"English (PLACETAB_LANG=en)", {"env", "PLACETAB_LANG=en"}, false, false},
                {"Japanese console (cp932)", {"env", "-u", "PLACETAB_LANG"}, true, true}};
    return {{"C locale", with("LANG=C"), false, false},
            {"ja_JP.UTF-8", with("LANG=ja_JP.UTF-8"), false, true},
            {"ja_JP.SJIS", with("LANG=ja_JP.SJIS"), true, true},
            {"PLACETAB_LANG=ja over C", {"env", "LC_ALL=C", "PLACETAB_LANG=ja"}, false, true},
            {"PLACETAB_LANG=en over ja_JP.UTF-8", {"env", "LC_ALL=ja_JP.UTF-8", "PLACETAB_LANG=en"},
             false, false}};
}

TEST(CliLanguage, MessagesInTheUsersLanguage)
{
    struct row {
        const char* name;
        std::vector<std::string> args;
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
        {"a warning, the job done", {"--header", "offset", "in.txt", "out.txt", "2,3,4,1,0,0"},
         "placetab: in.txt: warning: line 3 is empty and ends the table; the lines after it were "
         "not read\n",
         "placetab: in.txt: 警告: 3 行目が空行のため表はそこで終わります。以降の行は読んでいません\n"},
        {"an unknown option", {"--verbose", "offset", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "placetab: --verbose: unknown option (--header, -H, --csv, --aligned, --skip-lines, "
         "--skip-to, --pass-comments, --skip-comments, --comment-prefix, --decimal-comma, --where, "
         "--about, --scale, --view, --color-by, --compare); try 'placetab --help'\n",
         "placetab: --verbose: 不明なオプションです (--header, -H, --csv, --aligned, --skip-lines, "
         "--skip-to, --pass-comments, --skip-comments, --comment-prefix, --decimal-comma, --where, "
         "--about, --scale, --view, --color-by, --compare)。'placetab --help' を参照してください\n"},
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
    for (const row& r : rows) {
        std::string statuses, outputs, stdouts;
        for (const language_run& language : languages()) {
            workdir dir;
            dir.write("in.txt", "Ref\tPosX\tPosY\tRot\nR1\t1\t2\t90\n\nR2\t3\t4\t0\n");
            run_result run = dir.run_under(language.starter, r.args);
            std::string expected = language.japanese ? r.japanese : r.english;
            if (language.shift_jis) {
                std::string sjis;
                ASSERT_TRUE(shift_jis_of(expected, sjis)) << r.name;
                expected = sjis;
            }
            EXPECT_EQ(run.err, stderr_text(expected)) << r.name << ", " << language.name << "\n"
                                                       << dir.describe(run);
            std::string output = dir.exists("out.txt") ? dir.read("out.txt") : "(none)";
            std::string status = std::to_string(run.status);
            if (statuses.empty()) {
                statuses = status, outputs = output, stdouts = run.out;
                continue;
            }
            EXPECT_EQ(status, statuses) << r.name << ", " << language.name;
            EXPECT_EQ(output, outputs) << r.name << ", " << language.name;
            EXPECT_EQ(run.out, stdouts) << r.name << ", " << language.name;
        }
    }
}

// --help in the reader's language: its first lines, the commands as typed in both.
TEST(CliLanguage, HelpInBothLanguages)
{
    for (const language_run& language : languages()) {
        workdir dir;
        run_result run = dir.run_under(language.starter, {"--help"});
        EXPECT_EQ(run.status, 0) << language.name;
        std::string usage = language.japanese ? "使い方: placetab [オプション] コマンド 引数..."
                                              : "usage: placetab [OPTIONS] COMMAND ARGUMENTS...";
        if (language.shift_jis) {
            std::string sjis;
            shift_jis_of(usage, sjis);
            usage = sjis;
        }
        EXPECT_NE(run.out.find("\n" + usage), std::string::npos) << language.name
                                                                             << "\n" << run.out;
        EXPECT_NE(run.out.find("placetab offset   INPUT OUTPUT"), std::string::npos) << language.name;
        std::size_t lines = 0;
        for (char c : run.out)
            lines += c == '\n';
        EXPECT_LE(lines, 30u) << language.name;
        // Each command's own help, its example in the reader's words.
        std::string example = language.japanese ? "\n例: placetab " : "\nExample: placetab ";
        if (language.shift_jis) {
            std::string sjis;
            shift_jis_of(example, sjis);
            example = sjis;
        }
        for (const char* word : {"offset", "rotation", "mirror", "turn", "panel", "plot", "1001",
                                 "2001", "3001"}) {
            run_result one = dir.run_under(language.starter, {"help", word});
            EXPECT_EQ(one.status, 0) << language.name << " " << word;
            EXPECT_EQ(one.out.rfind(std::string("placetab ") + word + " INPUT", 0), 0u)
                << language.name << " " << word;
            EXPECT_NE(one.out.find(example), std::string::npos) << language.name << " " << word;
        }
    }
}

}  // namespace
