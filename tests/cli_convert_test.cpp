// Token conversion "1001" end to end.
#include <gtest/gtest.h>

#include "text_compare.h"
#include "workdir.h"

namespace {

// Every row needs its own workdir: in.txt and out.txt are fixed names, so a shared directory could
// let one row's result pass for the next one's.
TEST(CliConvertFile, ConvertsEachLine)
{
    struct row {
        const char* name;
        std::string set;
        std::string input;
        std::string want;  // LF-ended here, CR LF in the file
    };
    // Commas split even when the set is empty, and spaces are dropped unless the set lists them:
    // with ";" the line "1 2" becomes "12", with " " it becomes 1, TAB, 2. In the last row the set
    // is the byte 0xBC: it turns into a TAB after the pair 0x83 0x7C, and also where it ends the
    // UTF-8 sequence 0xE3 0x83 0xBC.
    const row rows[] = {
        {"commas, empty set", "", "A, B ,C\n", "A\tB\tC\n"},
        {"listed separator, empty field", ";", "a;b;;c\n", "a\tb\t\tc\n"},
        {"space in the set", " ", "1 2\n", "1\t2\n"},
        {"space not in the set", ";", "1 2\n", "12\n"},
        {"line of spaces goes on", ";", "   \nx\n", "\nx\n"},
        {"TAB copied", ";", "a\tb;c\n", "a\tb\tc\n"},
        {"runs are not merged", "|", "||a,,\n", "\t\ta\t\t\n"},
        // More separator bytes than one vector compare takes: the set is looked up in a table.
        {"seven or more separators", ";:|/#!-_", "a;b:c|d/e#f!g-h_i,j k\n",
         "a\tb\tc\td\te\tf\tg\th\ti\tjk\n"},
        {"CR LF and no final line feed", "", "a,b\r\nc,d", "a\tb\nc\td\n"},
        // 0x83 0x7C is one Shift-JIS character whose second byte is '|'.
        {"Shift-JIS characters kept whole", "|", "\x83\x7c|\x83\x7c,x\n",
         "\x83\x7c\t\x83\x7c\tx\n"},
        {"UTF-8 line split as usual", "|", "\xe3\x83\xbc|\xef\xbd\x9c\n",
         "\xe3\x83\xbc\t\xef\xbd\x9c\n"},
        {"each line its own reading", "\xbc", "\x83\x7c\xbc\n\xe3\x83\xbc\n",
         "\x83\x7c\t\n\xe3\x83\t\n"},
    };
    skipped_rows skipped;
    for (const row& r : rows) {
        // A set that cannot be passed on the command line is noted by name and left out, so the
        // row neither fails nor disappears silently.
        if (!argument_reaches_program(r.set)) {
            skipped.add(r.name, "its separators cannot reach the program");
            continue;
        }
        workdir dir;
        dir.write("in.txt", r.input);
        run_result run = dir.run({"1001", "in.txt,out.txt," + r.set});
        EXPECT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, "") << r.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.out, "[1001] : File Token Convert\r\n") << r.name;
        // Input lines ended by LF, by CR LF or by nothing must all come out ended by CR LF.
        EXPECT_EQ(dir.read("out.txt"), crlf(r.want)) << r.name;
    }
    skipped.report();
}

TEST(CliConvertFile, ConvertsLongLinesWhole)
{
    // Each line is 3 * 1500 letters plus a comma, a space and a semicolon: 4503 bytes before the
    // line feed. The result has 4502, since the space goes and both separators become TABs. The
    // letter changes with the line, so bytes left over from an earlier one would show.
    std::string input, want;
    for (int i = 0; i < 3; ++i) {
        std::string cell(1500, static_cast<char>('a' + i));
        input += cell + ", " + cell + ";" + cell + "\n";
        want += cell + "\t" + cell + "\t" + cell + "\r\n";
    }
    workdir dir;
    dir.write("in.txt", input);
    run_result run = dir.run({"1001", "in.txt,out.txt,;"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(run.err, "") << dir.describe(run);
    EXPECT_EQ(dir.read("out.txt"), want);
}

TEST(CliConvertFile, SeparatorSetFromTheListIsOneField)
{
    // The list is split at commas, so the set is the third field only.
    workdir dir;
    dir.write("in.txt", "a;b|c\n");
    // The set is ";" alone, so '|' stays in the output; the unread fourth entry costs a warning
    // but not the status.
    run_result run = dir.run({"1001", "in.txt,out.txt,;,|"});
    EXPECT_EQ(run.status, 0) << dir.describe(run);
    EXPECT_EQ(run.err, stderr_text("placetab: in.txt,out.txt,;,|: warning: the list has 4 entries "
                                   "and 1001 reads 3 (INPUT,OUTPUT,SEPARATORS); the rest are not "
                                   "read, so no entry can hold a comma\n"))
        << dir.describe(run);
    EXPECT_EQ(dir.read("out.txt"), "a\tb|c\r\n");
}

}  // namespace
