// Where a table ends, through the real binary: the job ends at the empty line (or a NUL-led
// one) whatever follows, reads past it only a short look from a regular file and nothing
// from a pipe, and gives the same bytes and warnings on one thread and on all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <random>

#include "cli_commands.h"
#include "workdir.h"

namespace {

std::string ends_warning(const std::string& input, int line, bool sure)
{
    return "placetab: " + input + ": warning: line " + std::to_string(line) +
           " is empty and ends the table; " +
           (sure ? "the lines after it were not read\n" : "any lines after it were not read\n");
}

std::string nul_warning(const std::string& input, int line)
{
    return "placetab: " + input + ": warning: a line holds a NUL byte and was cut there: line " +
           std::to_string(line) + "\n";
}

TEST(CliTableEnd, APipeThatStaysOpenNeverHoldsTheJob)
{
    // The writer of the pipe keeps it open: the job ends at the empty line, and says only
    // what it can know of the rest.
    struct row {
        const char* name;
        std::string fed;
        std::string warnings;
    };
    const row rows[] = {
        {"open after the empty line", "k\ta\n\n", ends_warning("in.fifo", 2, false)},
        {"empty lines on and on", "k\ta\n\n" + std::string(32 << 10, '\n'),
         ends_warning("in.fifo", 2, false)},
        {"a line after it, read at once", "k\ta\n\nk\tb\n", ends_warning("in.fifo", 2, true)},
        {"a NUL-led line, its tail endless", "k\ta\n" + std::string(32 << 10, '\0'),
         ends_warning("in.fifo", 2, false) + nul_warning("in.fifo", 2)},
    };
    for (const file_command& c : file_commands) {
        for (const row& r : rows) {
            std::string context = std::string(c.name) + ", " + r.name;
            workdir dir;
            fed_run job(dir, "in.fifo", c.args("in.fifo", "out.txt"));
            job.feed(r.fed);
            EXPECT_TRUE(job.ended_by_itself()) << context;
            run_result run = job.finish();
            EXPECT_EQ(run.status, 0) << context << "\n" << dir.describe(run);
            EXPECT_EQ(run.err, stderr_text(c.warned("in.fifo", {"k\ta"}) + r.warnings))
                << context << "\n" << dir.describe(run);
            EXPECT_EQ(dir.read("out.txt"), c.output({"k\ta"})) << context;
        }
    }
}

TEST(CliTableEnd, AFileIsLookedAtNoFurtherThanItNeeds)
{
    struct row {
        const char* name;
        std::function<void(workdir&)> setup;  // makes in.txt
        std::string warnings;
    };
    auto bytes = [](std::string text) {
        return [text](workdir& d) { d.write("in.txt", text); };
    };
    const row rows[] = {
        {"empty lines to the end", bytes("k\ta\n\n\r\n\n"), ""},
        {"a line after empty ones", bytes("k\ta\n\n\n\nk\tb\n"), ends_warning("in.txt", 2, true)},
        {"a line beyond the look", bytes("k\ta\n" + std::string(100 << 10, '\n') + "k\tb\n"),
         ends_warning("in.txt", 2, false)},
        {"a NUL tail of 1 GiB, sparse",
         [](workdir& d) {
             d.write("in.txt", "k\ta\n");
             ASSERT_EQ(truncate((d.path() + "/in.txt").c_str(), off_t{1} << 30), 0);
         },
         ends_warning("in.txt", 2, false) + nul_warning("in.txt", 2)},
    };
    for (const file_command& c : file_commands) {
        for (const row& r : rows) {
            std::string context = std::string(c.name) + ", " + r.name;
            workdir dir;
            r.setup(dir);
            run_result run = dir.run(c.args("in.txt", "out.txt"));
            EXPECT_EQ(run.status, 0) << context << "\n" << dir.describe(run);
            EXPECT_EQ(run.err, stderr_text(c.warned("in.txt", {"k\ta"}) + r.warnings))
                << context << "\n" << dir.describe(run);
            EXPECT_EQ(dir.read("out.txt"), c.output({"k\ta"})) << context;
        }
    }
}

// The look past the end is 64 KiB of text (CRs, which the text-mode rules drop, not
// counted) on one core as on all, however much the reader already holds: the same words
// whatever the cores and wherever the blocks fall.
TEST(CliTableEnd, TheLookPastTheEndIsTheSameOnEveryCore)
{
    if (testing_windows_build())
        GTEST_SKIP() << "cores are chosen with taskset, a Linux command";
    struct row {
        const char* name;
        int lines_before;  // of the table, before its empty line
        int empty_after;   // empty lines after it, before the line of data
        const char* line_end;
        bool sure;
    };
    const row rows[] = {
        {"CR LF, data at the look's last byte", 10, 65535, "\r\n", true},
        {"CR LF, data just past the look", 10, 65536, "\r\n", false},
        {"LF, data at the look's last byte", 1000, 65535, "\n", true},
        {"LF, data just past the look", 1000, 65536, "\n", false},
        {"CR LF, 80 KB on, the empty line a block in", 3000, 40001, "\r\n", true},
        {"CR LF, data just past, a table of many chunks", 400000, 65536, "\r\n", false},
        {"CR LF, data at the last byte, a table of many chunks", 400000, 65535, "\r\n", true},
    };
    for (const row& r : rows) {
        std::string table;
        for (int i = 0; i < r.lines_before; ++i)
            table += std::string("k\t1\t2\t3") + r.line_end;
        table += r.line_end;
        for (int i = 0; i < r.empty_after; ++i)
            table += r.line_end;
        table += "k\t4\t5\t6\r\n";
        workdir dir;
        dir.write("in.txt", table);
        for (const char* cores : {"0", "0-63"}) {
            run_result run = dir.run_under({"taskset", "-c", cores},
                                           {"offset", "in.txt", "out.txt", "2,3,4,0,0,0"});
            EXPECT_EQ(run.status, 0) << r.name << ", cores " << cores << "\n" << dir.describe(run);
            EXPECT_EQ(run.err, ends_warning("in.txt", r.lines_before + 1, r.sure))
                << r.name << ", cores " << cores;
        }
    }
}

TEST(CliTableEnd, DevZeroIsAnEmptyTable)
{
    if (testing_windows_build())
        GTEST_SKIP() << "no /dev/zero under the runner";
    for (const file_command& c : file_commands) {
        workdir dir;
        run_result run = dir.run(c.args("/dev/zero", "out.txt"));
        EXPECT_EQ(run.status, 0) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, ends_warning("/dev/zero", 1, false) + nul_warning("/dev/zero", 1))
            << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(dir.read("out.txt"), "") << c.name;
    }
}

// A table of over 6 MiB from a seed, with what the rules must handle everywhere: CR LF and
// lone CRs, NUL bytes and a NUL tail longer than a chunk, cells that are not numbers, and
// lines longer than a chunk; no empty line, so the whole table is read.
std::string hostile_table()
{
    std::mt19937 random(19);
    std::string table;
    table.reserve(7 << 20);
    int line = 0;
    while (table.size() < (std::size_t{6} << 20)) {
        ++line;
        std::string text = (random() % 7 == 0 ? "K" : "k") + std::string("\t") +
                           std::to_string(static_cast<int>(random() % 2000) - 1000) + "." +
                           std::to_string(random() % 1000) + "\t" + std::to_string(random() % 360) +
                           "\t" + std::to_string(random() % 90);
        switch (random() % 40) {
        case 0: text += "\tmm"; break;
        case 1: text[2] = 'x'; break;
        case 2: text += std::string(1, '\0') + "tail"; break;
        case 3: text.insert(1, "\r"); break;
        default: break;
        }
        if (line % 20000 == 0)
            text += "\t" + std::string(std::size_t{1} << 20, 'w');
        if (line == 30000)
            text += std::string(1, '\0') + std::string(std::size_t{2} << 20, 'z');
        table += text + (random() % 2 ? "\r\n" : "\n");
    }
    return table;
}

TEST(CliTableEnd, BigTablesAsAFileAndThroughAPipe)
{
    // The file runs on all the cores, the pipe on one thread: the same bytes and warnings.
    const std::string table = hostile_table();
    for (const file_command& c : file_commands) {
        workdir dir;
        dir.write("in.txt", table);
        run_result file_run = dir.run(c.args("in.txt", "file.txt"));
        fed_run job(dir, "in.txt.fifo", c.args("in.txt.fifo", "pipe.txt"));
        bool fed = job.feed(table);
        run_result pipe_run = job.finish();
        EXPECT_TRUE(fed) << c.name << "\n" << dir.describe(pipe_run);
        EXPECT_EQ(file_run.status, 0) << c.name << "\n" << dir.describe(file_run);
        EXPECT_EQ(pipe_run.status, 0) << c.name << "\n" << dir.describe(pipe_run);
        std::string pipe_err = pipe_run.err;
        for (std::size_t at; (at = pipe_err.find("in.txt.fifo")) != std::string::npos;)
            pipe_err.replace(at, 11, "in.txt");
        EXPECT_EQ(pipe_err, file_run.err) << c.name;
        EXPECT_NE(file_run.err, "") << c.name;
        EXPECT_TRUE(dir.read("file.txt") == dir.read("pipe.txt")) << c.name;
    }
}

}  // namespace
