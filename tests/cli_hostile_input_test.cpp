// Input no table should hold: arbitrary bytes, and one line of 100 MB.
#include <gtest/gtest.h>

#include <random>

#include "line_ends.h"
#include "workdir.h"

namespace {

struct command {
    const char* name;
    std::vector<std::string> args;
};

// The order matters: the test of the long line pairs these entries by index with its wants and
// warns. 2001 is given an empty VALUE.
const command commands[] = {
    {"offset", {"offset", "in.txt", "out.txt", "2,3,4,1.5,2.5,0"}},
    {"rotation", {"rotation", "in.txt", "out.txt", "2,3,4,0,0,45"}},
    {"1001", {"1001", "in.txt,out.txt,;|\x83"}},
    {"2001", {"2001", "in.txt,out.txt,2,"}},
    {"3001", {"3001", "in.txt,out.txt,1"}},
};

TEST(CliHostileInput, ArbitraryBytes)
{
    std::mt19937 random(20261222);
    skipped_rows skipped;
    for (int round = 0; round < 4; ++round) {
        // Two of the 256 byte values are replaced below. Left alone they would make up about 1
        // byte in 128, some 512 in this input, and the first would come early.
        std::string input(65536, '\0');
        for (char& c : input)
            c = static_cast<char>(random());
        // Fewer table-ending bytes, so the commands see more than a few lines.
        for (char& c : input)
            if (c == '\0' || c == '\x1a')
                c = 'z';
        for (const command& c : commands) {
            // args[1] is the whole list for a numbered command, and for 1001 that list includes
            // the byte 0x83. For offset and rotation it is just the input name.
            if (!argument_reaches_program(c.args[1])) {
                skipped.add(std::string(c.name) + ", round " + std::to_string(round),
                            "its arguments cannot reach the program");
                continue;
            }
            workdir dir;
            dir.write("in.txt", input);
            run_result run = dir.run(c.args);
            EXPECT_EQ(run.status, 0) << c.name << ", round " << round << "\n" << dir.describe(run);
            // What the random bytes say cannot be predicted, so warnings about in.txt are allowed
            // and anything else on standard error fails.
            EXPECT_TRUE(only_warnings(run.err, "in.txt")) << c.name << ", round " << round << "\n" << dir.describe(run);
            EXPECT_EQ(dir.read("in.txt"), input) << c.name << ", round " << round;
            EXPECT_TRUE(lines_end_with_crlf(dir.read("out.txt"))) << c.name << ", round " << round;
        }
    }
    skipped.report();
}

TEST(CliHostileInput, OneLineOf24Megabytes)
{
    // That is 25,165,824 bytes with no line feed after them, so the CR LF at the end of each
    // result has to come from the program.
    const std::string line(24 << 20, 'w');  // a hundred times a chunk, and more than any buffer
    // The line has one field, so the coordinate columns are read but not written, and
    // the jobs on column 2 say that no line has it.
    const std::string wants[] = {
        line + "\r\n",
        line + "\r\n",
        line + "\r\n",
        line + "\r\n",
        line + "\t1\r\n",
    };
    auto no_line_has = [](const std::string& columns) {
        return "placetab: in.txt: warning: no line has column " + columns +
               " (the widest has 1 field); is the table TAB-separated? 1001 converts one that "
               "is not\n";
    };
    const std::string warns[] = {no_line_has("2, 3 or 4"), no_line_has("2, 3 or 4"), "",
                                 no_line_has("2"), ""};
    skipped_rows skipped;
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        const command& c = commands[i];
        if (!argument_reaches_program(c.args[1])) {
            skipped.add(c.name, "its arguments cannot reach the program");
            continue;
        }
        workdir dir;
        dir.write("in.txt", line);
        run_result run = dir.run(c.args);
        EXPECT_EQ(run.status, 0) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, stderr_text(warns[i])) << c.name << "\n" << dir.describe(run);
        std::string out = dir.read("out.txt");
        // The size is compared first and the content with a plain ==, since EXPECT_EQ on the
        // strings would print megabytes when they differ.
        EXPECT_EQ(out.size(), wants[i].size()) << c.name;
        EXPECT_TRUE(out == wants[i]) << c.name;
    }
    skipped.report();
}

}  // namespace
