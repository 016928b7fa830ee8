// The command line end to end: argument counts, command words, banners, messages.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "table_words.h"
#include "workdir.h"

namespace {

// Compared as it stands on each platform, CR LF included; the explanation for the user goes to
// standard error instead.
const std::string command_error = "Command Error : [0000]\r\n";

// --help and --version: text lines, ended as the platform ends them.
std::string as_text_lines(const std::string& text)
{
    return testing_windows_build() ? crlf(text) : text;
}
// One line with x, y and angle in columns 3, 4 and 5, which is why the jobs that succeed on it
// pass 3,4,5 as their columns. Column 1 holds "p" for selection and counting.
const std::string table = "p\tq\t1\t2\t0\n";

// The number of words is judged before what they mean. A command has two shapes, the word with one
// list or the word with three arguments, so two or four words pass this stage and other counts end
// with status 255.
TEST(CliDispatch, WrongArgumentCountIsACommandError)
{
    const std::string usage =
        "placetab: usage: placetab COMMAND ARGUMENTS...; try 'placetab --help'\n";
    struct row {
        std::vector<std::string> args;
        std::string err;  // LF-ended: a known word says what it takes
    };
    // The rows leave 0, 1, 3, 5 or 6 words; "--" is not counted, so the last row has one. A known
    // command word gets its own usage in the message, the rest the general line. "help" alone is
    // refused here, though "help 2001" is accepted.
    const row rows[] = {
        {{}, usage},
        {{"1001"}, "placetab: 1001 takes one argument, INPUT,OUTPUT,SEPARATORS (got none)\n"},
        {{"offset", "in.txt", "out.txt"},
         "placetab: offset takes three arguments, INPUT OUTPUT "
         "column_x,column_y,column_a,dx,dy,da (got 2)\n"},
        {{"offset", "in.txt", "out.txt", "1,2,3,4,5,6", "extra"},
         "placetab: offset takes three arguments, INPUT OUTPUT "
         "column_x,column_y,column_a,dx,dy,da (got 4)\n"},
        {{"3001", "a", "b", "c", "d", "e"},
         "placetab: 3001 takes one argument, INPUT,OUTPUT,COLUMN (got 5; join them with "
         "commas)\n"},
        {{"--help", "a", "b"}, usage},
        {{"--version", "x", "y", "z", "w"}, usage},
        {{"help"}, usage},
        {{"-v"}, usage},
        {{"/h"}, usage},
        {{"--", "-h"}, usage},  // after "--", -h is a word
    };
    for (const row& r : rows) {
        workdir dir;
        // The directory holds no in.txt, yet the expected messages speak of the count alone: files
        // are not looked at by then.
        run_result run = dir.run(r.args);
        EXPECT_EQ(run.status, 255) << dir.describe(run);
        EXPECT_EQ(run.out, command_error) << dir.describe(run);
        EXPECT_EQ(run.err, stderr_text(r.err)) << dir.describe(run);
    }
}

// A known command word with arguments of the wrong shape: what it takes, and what it got.
TEST(CliDispatch, AKnownWordWithTheWrongArgumentsSaysWhatItTakes)
{
    struct row {
        std::vector<std::string> args;
        std::string err;
    };
    // These rows have two or four words, so they pass the count and fail on the shape their
    // command needs, with status 1 and no Command Error line. "PANEL" is answered with the table's
    // own spelling, "panel". The hint about commas appears where a numbered command got several
    // arguments.
    const row rows[] = {
        {{"offset", "points.txt"},
         "offset takes three arguments, INPUT OUTPUT column_x,column_y,column_a,dx,dy,da (got 1)"},
        {{"1001", "points.csv", "out.txt", ";"},
         "1001 takes one argument, INPUT,OUTPUT,SEPARATORS (got 3; join them with commas)"},
        {{"2001", "points.txt", "out.txt", "2"},
         "2001 takes one argument, INPUT,OUTPUT,COLUMN,VALUE (got 3; join them with commas)"},
        {{"PANEL", "in.txt"},
         "panel takes three arguments, INPUT OUTPUT "
         "column_x,column_y,column_ref,COLUMNS,ROWS,PITCH_X,PITCH_Y (got 1)"},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", table);
        // Three of the rows name an input that does not exist, and the message is still about the
        // arguments, so the shape is checked before a file is opened.
        run_result run = dir.run(r.args);
        EXPECT_EQ(run.status, 1) << dir.describe(run);
        EXPECT_EQ(run.out, "") << dir.describe(run);
        EXPECT_EQ(run.err, stderr_text("placetab: " + r.err + "\n")) << dir.describe(run);
        EXPECT_FALSE(dir.exists("out.txt")) << dir.describe(run);
    }
}

// Options after the command word, and OUTPUT and the parameters swapped: refused before
// any file is opened, with the line as it should be typed.
TEST(CliDispatch, ArgumentsOutOfOrderAreNamedWithTheLineToType)
{
    struct row {
        const char* name;
        std::vector<std::string> args;
        std::string err;
        bool rejection;  // offset's parameter rejection on standard output, as always
    };
    // The suggested line has to work when typed. Options move ahead of the command word, after
    // those already there, and --where takes its value along; a list with a space in it is quoted
    // so that a shell passes it as one argument. In the last two rows the second and third
    // arguments change places.
    const row rows[] = {
        {"an option after the word", {"offset", "--header", "in.txt", "out.txt", "2,3,4,0,0,0"},
         "--header: options go before the command word: placetab --header offset in.txt out.txt "
         "2,3,4,0,0,0", false},
        {"an option and its value after the files",
         {"-H", "offset", "in.txt", "out.txt", "2,3,4,0,0,0", "--where", "Side=top"},
         "--where: options go before the command word: placetab -H --where Side=top offset "
         "in.txt out.txt 2,3,4,0,0,0", false},
        {"a numbered command's, its list quoted as typed",
         {"2001", "in.txt,out.txt,2,p q", "--header"},
         "--header: options go before the command word: placetab --header 2001 "
         "'in.txt,out.txt,2,p q'", false},
        {"the parameters given as OUTPUT", {"offset", "in.txt", "2,3,4,10,5,0", "out.txt"},
         "2,3,4,10,5,0: is given as OUTPUT and \"out.txt\" as the parameters; offset takes INPUT "
         "OUTPUT column_x,column_y,column_a,dx,dy,da, in this order: placetab offset in.txt "
         "out.txt 2,3,4,10,5,0", true},
        {"plot's columns given as OUTPUT", {"plot", "in.txt", "3,4,5", "out.svg"},
         "3,4,5: is given as OUTPUT and \"out.svg\" as the parameters; plot takes INPUT OUTPUT "
         "column_x,column_y,column_a[,column_label], in this order: placetab plot in.txt out.svg "
         "3,4,5", false},
    };
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", table);
        run_result run = dir.run(r.args);
        EXPECT_EQ(run.status, 1) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, stderr_text("placetab: " + r.err + "\n")) << r.name << "\n"
                                                                   << dir.describe(run);
        // The row marked as a rejection also prints offset's message on standard output, so the
        // check for silence does not apply to it.
        if (!r.rejection) {
            EXPECT_EQ(run.out, "") << r.name << "\n" << dir.describe(run);
        }
        // The listing is compared whole, which rules out both out.txt and a file named after the
        // misplaced parameters, such as "2,3,4,10,5,0".
        EXPECT_EQ(dir.listing(), std::vector<std::string>{"in.txt"}) << r.name;
    }
    // A path that begins with "-" is no option: it is a file like any other.
    workdir dir;
    dir.write("-in.txt", table);
    // The leading "-" comes after the command word, where a misplaced option would be refused, so
    // this shows that a path is not taken for one. Columns 3, 4 and 5 hold 1, 2 and 0; dx is 1, so
    // x becomes 2.
    run_result run = dir.run({"offset", "-in.txt", "out.txt", "3,4,5,1,0,0"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(dir.read("out.txt"), "p\tq\t2.000000\t2.000000\t0.000000\r\n");
}

// Help for one command, however it is asked for; a file named -h is reached as ./-h.
TEST(CliDispatch, HelpForOneCommand)
{
    const std::string help_2001 =
        "placetab 2001 INPUT,OUTPUT,COLUMN,VALUE\n"
        "\n"
        "Row selection: copies the lines whose field COLUMN equals VALUE, ASCII case ignored. One\n"
        "argument: the four entries joined with commas. COLUMN is a number from 1, or with --header\n"
        "a name of the header, which is written first. Prints [2001] : Select Sidet.\n"
        "Options: --header, --where COLUMN=VALUE (a second condition), and the table's.\n"
        "\n"
        "Example: placetab --header 2001 board.txt,bottom.txt,Side,bottom\n"
        "\n"
        "Warns of: a line 1 that looks like a header, no line with the column, a list of the wrong\n"
        "length, an entry that begins or ends with a space.\n";
    const std::string text = as_text_lines(help_2001);
    // All five forms must give the same bytes, whether the request for help stands before or after
    // the command word.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"help", "2001"}, {"--help", "2001"}, {"-h", "2001"},
          {"2001", "--help"}, {"2001", "-h"}}) {
        workdir dir;
        run_result run = dir.run(args);
        EXPECT_EQ(run.status, 0) << dir.describe(run);
        EXPECT_EQ(run.out, text) << dir.describe(run);
        EXPECT_EQ(run.err, "") << dir.describe(run);
    }
    // Walks the program's own command table, so a command added there must come with a help text
    // that has an example and a list of warnings.
    for (const command_row* c : table_commands()) {
        const char* word = c->word;
        workdir dir;
        run_result run = dir.run({"help", word});
        EXPECT_EQ(run.status, 0) << dir.describe(run);
        // rfind with position 0 tries the start of the text and nothing else, so a result of 0
        // means "begins with".
        EXPECT_EQ(run.out.rfind(std::string("placetab ") + word + " ", 0), 0u) << dir.describe(run);
        std::size_t lines = 0;
        // This c is a character and hides the command row of the same name; each comparison adds 0
        // or 1.
        for (char c : run.out)
            lines += c == '\n';
        EXPECT_LE(lines, 24u) << word;  // one screen
        EXPECT_NE(run.out.find("Example: placetab "), std::string::npos) << word;
        EXPECT_NE(run.out.find("Warns of: "), std::string::npos) << word;
    }
    workdir dir;
    // Two words pass the count, so an unknown topic is an error of status 1 and not the 255 of a
    // wrong count.
    run_result unknown = dir.run({"--help", "x"});
    EXPECT_EQ(unknown.status, 1) << dir.describe(unknown);
    EXPECT_EQ(unknown.err, stderr_text("placetab: x: " + unknown_command_text() + "\n"));
    // One extra word after --version is accepted, while the four extra words in the count test
    // above are not.
    run_result version = dir.run({"--version", "x"});
    EXPECT_EQ(version.status, 0) << dir.describe(version);
    EXPECT_EQ(version.out.rfind("placetab " PLACETAB_VERSION, 0), 0u) << dir.describe(version);
    // A file named -h is still a table: ./-h.
    dir.write("-h", "k\t1\n");
    run_result file = dir.run({"2001", "./-h,out.txt,1,k"});
    EXPECT_EQ(file.status, 0) << dir.describe(file);
    EXPECT_EQ(dir.read("out.txt"), crlf("k\t1\n"));
}

// The lines --help gives the table's commands, in the table's order: each shipped one as
// users have read it; one added since, its word and usage in the same columns.
std::string command_lines()
{
    // "drop" maps to the empty text because the line for "keep" covers both words. Without that
    // entry it would fall through to the general form below and add a line the program does not
    // print.
    const std::map<std::string, std::string> shipped = {
        {"offset", "  placetab offset   INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"},
        {"rotation", "  placetab rotation INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"},
        {"mirror", "  placetab mirror   INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"},
        {"turn", "  placetab turn     INPUT OUTPUT column_a,column_key,RULES\n"},
        {"panel", "  placetab panel    INPUT OUTPUT column_x,column_y,column_ref,COLUMNS,ROWS,PITCH_X,PITCH_Y\n"},
        {"plot", "  placetab plot     INPUT OUTPUT column_x,column_y,column_a[,column_label]\n"},
        {"1001", "  placetab 1001 INPUT,OUTPUT,SEPARATORS    separators and commas to TAB, spaces dropped\n"},
        {"2001", "  placetab 2001 INPUT,OUTPUT,COLUMN,VALUE  the lines whose COLUMN equals VALUE\n"},
        {"3001", "  placetab 3001 INPUT,OUTPUT,COLUMN        the lines counted by the value of COLUMN\n"},
        {"keep", "  placetab keep|drop INPUT OUTPUT\n"},
        {"drop", ""},
    };
    std::string lines;
    for (const command_row* c : table_commands()) {
        auto known = shipped.find(c->word);
        std::string word = c->word;
        // A word that is not in the map is padded to 8 columns, the length of "rotation", plus one
        // space: a word of 5 letters gets 3 spaces and then the separating one. The size test
        // matters because 8 - size() is unsigned and would wrap for a longer word. Where usage is
        // null, entries is printed instead.
        lines += known != shipped.end()
                     ? known->second
                     : "  placetab " + word + std::string(word.size() < 8 ? 8 - word.size() : 0, ' ') +
                           " " + (c->usage ? c->usage : c->entries) + "\n";
    }
    return lines;
}

TEST(CliDispatch, HelpAndVersion)
{
    // "--HELP" shows that case is ignored for options too. "/?" is a request for help, but "/h" is
    // not: the count test expects the usage error for it.
    for (const std::string word : {"--help", "-h", "/?", "--HELP"}) {
        workdir dir;
        run_result r = dir.run({word});
        EXPECT_EQ(r.status, 0) << dir.describe(r);
        EXPECT_EQ(r.err, "") << dir.describe(r);
        EXPECT_EQ(r.out.rfind("placetab " PLACETAB_VERSION ": ", 0), 0u) << dir.describe(r);
        // The whole text, byte for byte: what users read and scripts may match.
        const std::string more = testing_windows_build()
                                     ? "More: README.txt, beside placetab.exe.\n"
                                     : "More: man placetab; the README in share/doc/placetab "
                                       "where placetab is installed.\n";
        // The command lines come from command_lines(), the rest is spelled out. A new command
        // therefore needs no edit here, but a changed word elsewhere in the help text has to be
        // changed in this string too.
        EXPECT_EQ(r.out,
                  as_text_lines("placetab " PLACETAB_VERSION
                       ": transforms TAB-separated tables of points (x, y, angle)\n"
                       "\n"
                       "usage: placetab [OPTIONS] COMMAND ARGUMENTS...\n" +
                       command_lines() +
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
                       "standard output (not for 1001, 2001, 3001). The first empty line ends a table.\n"
                       "exit status: 0 done; 1 not done (one line on stderr says why); 255 (-1 on Windows)\n"
                       "wrong argument count. Warnings change nothing else; a failed job leaves OUTPUT as it was.\n"
                       "\n" +
                       more))
            << dir.describe(r);
        // Counts lines for the limit below. The fixed text has 22 lines, and the commands take one
        // line each except that keep and drop share one, which gives 21 plus the size of the
        // table.
        std::size_t lines = 0;
        for (std::size_t i = 0; i < r.out.size(); ++i) {
            // Where plain char is signed, a byte from 0x80 up would be negative and pass the c <
            // 0x80 test, so it is converted first.
            auto c = static_cast<unsigned char>(r.out[i]);
            EXPECT_TRUE(c < 0x80 && (c >= 0x20 || c == '\r' || c == '\n')) << "byte " << i;
            if (c == '\n') {
                ++lines;
                // As the platform ends a line of text: CR LF on Windows, LF elsewhere.
                EXPECT_EQ(i > 0 && r.out[i - 1] == '\r', testing_windows_build()) << "at " << i;
            }
        }
        // A console window's height: one line a command, the rest as it is.
        EXPECT_LE(lines, 21u + table_commands().size());
        EXPECT_EQ(r.out.back(), '\n');
        // These repeat part of the full comparison, so that a failure names the missing piece
        // directly.
        for (const char* needed : {"placetab offset ", "placetab rotation ", "placetab 1001 ",
                                   "placetab 2001 ", "placetab 3001 ", "\"-\"", "exit status",
                                   "README"})
            EXPECT_NE(r.out.find(needed), std::string::npos) << needed;
    }
    workdir dir;
    run_result r = dir.run({"--version"});
    EXPECT_EQ(r.status, 0) << dir.describe(r);
    // PLACETAB_VERSION is a string literal, which the compiler joins to its neighbours, so the
    // expected text follows the version being built.
    EXPECT_EQ(r.out, as_text_lines("placetab " PLACETAB_VERSION "\n"
                                   "Copyright (C) 2026 the placetab developers.\n"
                                   "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                   "This is free software: you are free to change and "
                                   "redistribute it.\n"
                                   "There is NO WARRANTY, to the extent permitted by law.\n"))
        << dir.describe(r);
    EXPECT_EQ(r.err, "") << dir.describe(r);
}

TEST(CliDispatch, UnknownCommandWordFails)
{
    // One case has two words and the other four, the shapes a command can have, so both get past
    // the count and fail on the word itself.
    const std::vector<std::vector<std::string>> cases = {
        {"4001", "in.txt,out.txt,1"},
        {"move", "in.txt", "out.txt", "1,2,3,4,5,6"},
    };
    for (const auto& args : cases) {
        workdir dir;
        dir.write("in.txt", table);
        run_result r = dir.run(args);
        EXPECT_EQ(r.status, 1) << dir.describe(r);
        EXPECT_EQ(r.out, "") << dir.describe(r);
        EXPECT_EQ(r.err, diagnostic(args[0], unknown_command_text()))
            << dir.describe(r);
        EXPECT_FALSE(dir.exists("out.txt")) << dir.describe(r);
    }
}

TEST(CliDispatch, CommandWordsInAnyCase)
{
    for (const std::string word : {"offset", "OFFSET", "Offset", "rotation", "ROTATION", "RoTaTiOn"}) {
        workdir dir;
        dir.write("in.txt", table);
        // The shift is zero, but the numbers are still rewritten with six decimals: 1 becomes
        // 1.000000. The output therefore proves that the job ran and did not just copy the line.
        run_result r = dir.run({word, "in.txt", "out.txt", "3,4,5,0,0,0"});
        EXPECT_EQ(r.status, 0) << dir.describe(r);
        EXPECT_EQ(r.err, "") << dir.describe(r);
        EXPECT_EQ(r.out, "") << dir.describe(r);
        EXPECT_EQ(dir.read("out.txt"), crlf("p\tq\t1.000000\t2.000000\t0.000000\n"))
            << dir.describe(r);
    }
}

TEST(CliDispatch, NumberedCommandsPrintTheirBannerOnly)
{
    struct row {
        const char* word;
        const char* list;
        const char* banner;
    };
    // The banner is the whole of standard output for a numbered command, and it ends in CR LF on
    // each platform. The word commands, such as offset, print nothing there when they succeed.
    const row rows[] = {
        {"1001", "in.txt,out.txt,;", "[1001] : File Token Convert\r\n"},
        {"2001", "in.txt,out.txt,1,p", "[2001] : Select Sidet\r\n"},
        {"3001", "in.txt,out.txt,1", "[3001] : Count Rowt\r\n"},
    };
    for (const row& w : rows) {
        workdir dir;
        dir.write("in.txt", table);
        run_result r = dir.run({w.word, w.list});
        EXPECT_EQ(r.status, 0) << dir.describe(r);
        EXPECT_EQ(r.out, w.banner) << dir.describe(r);
        EXPECT_EQ(r.err, "") << dir.describe(r);
        EXPECT_TRUE(dir.exists("out.txt")) << dir.describe(r);
    }
}

TEST(CliDispatch, BannerComesBeforeAFailure)
{
    workdir dir;
    // missing.txt is never created, so opening the input fails. The banner is on standard output
    // all the same, which means it is printed before the files are opened, and a script cannot
    // take it as a sign of success.
    run_result r = dir.run({"2001", "missing.txt,out.txt,1,x"});
    EXPECT_EQ(r.status, 1) << dir.describe(r);
    EXPECT_EQ(r.out, "[2001] : Select Sidet\r\n") << dir.describe(r);
    EXPECT_EQ(r.err, diagnostic("missing.txt", "No such file or directory")) << dir.describe(r);
    EXPECT_FALSE(dir.exists("out.txt"));
}

TEST(CliDispatch, ShortFieldListsDoNotCrash)
{
    // Missing entries are the empty text, and an empty path names no file.
    struct row {
        std::vector<std::string> args;
        const char* missing;  // which file has no name
    };
    // The input name is checked before the output name: an empty list complains about the input,
    // and a list with "in.txt" alone about the output.
    const row rows[] = {
        {{"1001", ""}, "input file"}, {{"1001", "in.txt"}, "output file"},
        {{"2001", "in.txt"}, "output file"}, {{"3001", ""}, "input file"},
        {{"3001", "in.txt"}, "output file"},
    };
    for (const row& c : rows) {
        const auto& args = c.args;
        workdir dir;
        dir.write("in.txt", table);
        run_result r = dir.run(args);
        EXPECT_EQ(r.status, 1) << dir.describe(r);
        EXPECT_EQ(r.err, diagnostic(c.missing, "no file name given")) << dir.describe(r);
        // The input must survive a job that was given no output name.
        EXPECT_EQ(dir.read("in.txt"), table) << dir.describe(r);
    }
}

TEST(CliDispatch, ListsWithMoreFieldsThanNeededWork)
{
    workdir dir;
    dir.write("in.txt", table);
    // "P" finds the field "p" because selection ignores ASCII case. Entries five to seven bring a
    // warning, but the job is still done with the first four and ends with status 0.
    run_result r = dir.run({"2001", "in.txt,out.txt,1,P,extra,more,fields"});
    EXPECT_EQ(r.status, 0) << dir.describe(r);
    EXPECT_EQ(r.err, stderr_text("placetab: in.txt,out.txt,1,P,extra,more,fields: warning: the list "
                                 "has 7 entries and 2001 reads 4 (INPUT,OUTPUT,COLUMN,VALUE); the "
                                 "rest are not read, so no entry can hold a comma\n"))
        << dir.describe(r);
    // The table's single line matches, so the output is the whole input with its line end changed
    // to CR LF.
    EXPECT_EQ(dir.read("out.txt"), crlf(table));
}

TEST(CliDispatch, RejectedParametersPrintTheShiftJisMessage)
{
    // The bytes are written as escapes so that they do not depend on the encoding of the source
    // file. The last escape can be followed directly by '[' because that is no hexadecimal digit;
    // a letter from a to f would be read as part of it.
    const std::string message =
        "\x83\x70\x83\x89\x83\x81\x81\x5b\x83\x5e\x81\x5b\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7"
        "\x81\x42[column_x=dx,column_y=dy,column_a=da]\r\n";
    // Guards the literal itself against a slip in editing: 24 bytes of escapes, 37 of the
    // bracketed list and 2 of CR LF make 63.
    ASSERT_EQ(message.size(), 63u);
    struct given {
        std::string params;
        int fields;
    };
    // One field too few, one too many, and the empty text, which is reported as 0 fields and not
    // as one empty field.
    for (const given& g : {given{"6,7,8,100,200", 5}, given{"6,7,8,1,2,3,4", 7}, given{"", 0}}) {
        const std::string& params = g.params;
        // The three words share one rule for their parameters, so the message and the count must
        // be the same whichever is typed.
        for (const std::string word : {"offset", "rotation", "mirror"}) {
            workdir dir;
            dir.write("in.txt", table);
            run_result r = dir.run({word, "in.txt", "out.txt", params});
            EXPECT_EQ(r.status, 1) << dir.describe(r);
            EXPECT_EQ(r.out, message) << dir.describe(r);
            EXPECT_EQ(r.err, diagnostic("\"" + params + "\"",
                                        "placement parameters need six comma-separated fields, got " +
                                            std::to_string(g.fields) +
                                            " (column_x,column_y,column_a,dx,dy,da)"))
                << dir.describe(r);
            EXPECT_FALSE(dir.exists("out.txt")) << "a rejected string opened the output";
        }
    }
}

}  // namespace
