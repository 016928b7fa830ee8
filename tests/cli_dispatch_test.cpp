// The command line end to end: argument counts, command words, banners, messages.
#include <gtest/gtest.h>

#include "workdir.h"

namespace {

const std::string command_error = "Command Error : [0000]\r\n";
const std::string table = "p\tq\t1\t2\t0\n";

TEST(CliDispatch, WrongArgumentCountIsACommandError)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"1001"},
        {"offset", "in.txt", "out.txt"},
        {"offset", "in.txt", "out.txt", "1,2,3,4,5,6", "extra"},
        {"3001", "a", "b", "c", "d", "e"},
        {"--help", "a", "b"},
        {"--version", "x", "y", "z", "w"},
        {"help"},
        {"-v"},
        {"/h"},
    };
    for (const auto& args : cases) {
        workdir dir;
        run_result r = dir.run(args);
        EXPECT_EQ(r.status, 255) << dir.describe(r);
        EXPECT_EQ(r.out, command_error) << dir.describe(r);
        EXPECT_EQ(r.err, diagnostic("usage", "placetab COMMAND ARGUMENTS...; try 'placetab --help'"))
            << dir.describe(r);
    }
}

TEST(CliDispatch, HelpAndVersion)
{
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
        EXPECT_EQ(r.out,
                  crlf("placetab " PLACETAB_VERSION
                       ": transforms TAB-separated tables of points (x, y, angle)\n"
                       "\n"
                       "usage: placetab [OPTIONS] COMMAND ARGUMENTS...\n"
                       "  placetab offset   INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"
                       "  placetab rotation INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"
                       "  placetab mirror   INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"
                       "  placetab turn     INPUT OUTPUT column_a,column_key,RULES\n"
                       "  placetab panel    INPUT OUTPUT column_x,column_y,column_ref,COLUMNS,ROWS,PITCH_X,PITCH_Y\n"
                       "  placetab plot     INPUT OUTPUT column_x,column_y,column_a[,column_label]\n"
                       "  placetab 1001 INPUT,OUTPUT,SEPARATORS    separators and commas to TAB, spaces dropped\n"
                       "  placetab 2001 INPUT,OUTPUT,COLUMN,VALUE  the lines whose COLUMN equals VALUE\n"
                       "  placetab 3001 INPUT,OUTPUT,COLUMN        the lines counted by the value of COLUMN\n"
                       "  placetab --help | -h | /? | --version    this text; the version\n"
                       "\n"
                       "options, before the command word:\n"
                       "  -H, --header      line 1 names the columns: kept, never counted; columns by name\n"
                       "  --skip-lines N, --skip-to TEXT  the lines before the table are left out\n"
                       "  --pass-comments, --skip-comments, --comment-prefix P  # lines copied or left out\n"
                       "  --csv, --aligned, --decimal-comma  1001: CSV; runs of spaces; 157,33 as 157.33\n"
                       "  --where COLUMN=VALUE  only the rows whose COLUMN is VALUE are moved, drawn, counted\n"
                       "  --about X,Y, --scale F  rotation about (X, Y); x and y times F (or mil:mm, mm:in...)\n"
                       "\n"
                       "offset adds dx and dy; rotation turns by da degrees about the origin; mirror makes x\n"
                       "dx - x, y y + dy, the angle 180 - a + da. Columns count from 1. OUTPUT \"-\" is\n"
                       "standard output (not for 1001, 2001, 3001). The first empty line ends a table.\n"
                       "exit status: 0 done; 1 not done, one line on standard error says why; 255 (-1 on\n"
                       "Windows) wrong argument count. Warnings change nothing else; a failed job leaves\n"
                       "OUTPUT as it was.\n"
                       "\n" +
                       more))
            << dir.describe(r);
        std::size_t lines = 0;
        for (std::size_t i = 0; i < r.out.size(); ++i) {
            auto c = static_cast<unsigned char>(r.out[i]);
            EXPECT_TRUE(c < 0x80 && (c >= 0x20 || c == '\r' || c == '\n')) << "byte " << i;
            if (c == '\n') {
                ++lines;
                EXPECT_TRUE(i > 0 && r.out[i - 1] == '\r') << "LF without CR at " << i;
            }
        }
        EXPECT_LE(lines, 30u);  // a console window's height
        EXPECT_EQ(r.out.back(), '\n');
        for (const char* needed : {"placetab offset ", "placetab rotation ", "placetab 1001 ",
                                   "placetab 2001 ", "placetab 3001 ", "\"-\"", "exit status",
                                   "README"})
            EXPECT_NE(r.out.find(needed), std::string::npos) << needed;
    }
    workdir dir;
    run_result r = dir.run({"--version"});
    EXPECT_EQ(r.status, 0) << dir.describe(r);
    EXPECT_EQ(r.out, "placetab " PLACETAB_VERSION "\r\n"
                     "Copyright (C) 2026 the placetab developers.\r\n"
                     "License MIT: <https://opensource.org/licenses/MIT>.\r\n"
                     "This is free software: you are free to change and redistribute it.\r\n"
                     "There is NO WARRANTY, to the extent permitted by law.\r\n")
        << dir.describe(r);
    EXPECT_EQ(r.err, "") << dir.describe(r);
}

TEST(CliDispatch, UnknownCommandWordFails)
{
    const std::vector<std::vector<std::string>> cases = {
        {"4001", "in.txt,out.txt,1"},
        {"offset", "in.txt"},  // count 3: not a numbered command
        {"move", "in.txt", "out.txt", "1,2,3,4,5,6"},
        {"1001", "in.txt", "out.txt", "1,2,3,4,5,6"},
    };
    for (const auto& args : cases) {
        workdir dir;
        dir.write("in.txt", table);
        run_result r = dir.run(args);
        EXPECT_EQ(r.status, 1) << dir.describe(r);
        EXPECT_EQ(r.out, "") << dir.describe(r);
        EXPECT_EQ(r.err, diagnostic(args[0], "unknown command (offset, rotation, mirror, turn, panel, plot, 1001, 2001, 3001)"))
            << dir.describe(r);
        EXPECT_FALSE(dir.exists("out.txt")) << dir.describe(r);
    }
}

TEST(CliDispatch, CommandWordsInAnyCase)
{
    for (const std::string word : {"offset", "OFFSET", "Offset", "rotation", "ROTATION", "RoTaTiOn"}) {
        workdir dir;
        dir.write("in.txt", table);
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
        EXPECT_EQ(dir.read("in.txt"), table) << dir.describe(r);
    }
}

TEST(CliDispatch, ListsWithMoreFieldsThanNeededWork)
{
    workdir dir;
    dir.write("in.txt", table);
    run_result r = dir.run({"2001", "in.txt,out.txt,1,P,extra,more,fields"});
    EXPECT_EQ(r.status, 0) << dir.describe(r);
    EXPECT_EQ(r.err, stderr_text("placetab: in.txt,out.txt,1,P,extra,more,fields: warning: the list "
                                 "has 7 entries and 2001 reads 4 (INPUT,OUTPUT,COLUMN,VALUE); the "
                                 "rest are not read, so no entry can hold a comma\n"))
        << dir.describe(r);
    EXPECT_EQ(dir.read("out.txt"), crlf(table));
}

TEST(CliDispatch, RejectedParametersPrintTheShiftJisMessage)
{
    const std::string message =
        "\x83\x70\x83\x89\x83\x81\x81\x5b\x83\x5e\x81\x5b\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7"
        "\x81\x42[column_x=dx,column_y=dy,column_a=da]\r\n";
    ASSERT_EQ(message.size(), 63u);
    struct given {
        std::string params;
        int fields;
    };
    for (const given& g : {given{"6,7,8,100,200", 5}, given{"6,7,8,1,2,3,4", 7}, given{"", 0}}) {
        const std::string& params = g.params;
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
