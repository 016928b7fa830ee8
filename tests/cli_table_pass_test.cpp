// The rules every file command shares: reading lines, the end of a table, and the
// refusals that keep the input safe. Each case runs against every command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "cases/text_mode.h"
#include "cli_commands.h"
#include "workdir.h"

namespace {

// The warnings of what the pass noted, as the program words them.
std::string notes_warned(const text_mode_case& c, const std::string& input)
{
    std::string text;
    auto line = [](std::uint64_t n) { return "line " + std::to_string(n); };
    if (c.early_end)
        text += "placetab: " + input + ": warning: " + line(c.early_end) +
                " is empty and ends the table; the lines after it were not read\n";
    if (c.ctrl_z_line)
        text += "placetab: " + input + ": warning: " + line(c.ctrl_z_line) +
                " holds a Ctrl-Z, which ends the input; the data after it was not read\n";
    if (c.nul_lines == 1)
        text += "placetab: " + input + ": warning: a line holds a NUL byte and was cut there: " +
                line(c.first_nul) + "\n";
    else if (c.nul_lines > 1)
        text += "placetab: " + input + ": warning: " + std::to_string(c.nul_lines) +
                " lines hold a NUL byte and were cut there; first: " + line(c.first_nul) + "\n";
    return text;
}

TEST(CliTablePass, ReadsLinesByTheTextModeRules)
{
    for (const file_command& c : file_commands) {
        for (const text_mode_case& r : text_mode_cases()) {
            workdir dir;
            dir.write("in.txt", r.bytes);
            run_result run = dir.run(c.args("in.txt", "out.txt"));
            std::string where = std::string(c.name) + ", " + r.name;
            EXPECT_EQ(run.status, 0) << where << "\n" << dir.describe(run);
            EXPECT_EQ(run.err, stderr_text(c.warned("in.txt", r.lines) + notes_warned(r, "in.txt")))
                << where << "\n" << dir.describe(run);
            EXPECT_EQ(run.out, c.banner) << where;
            EXPECT_EQ(dir.read("out.txt"), c.output(r.lines)) << where;
            EXPECT_EQ(dir.read("in.txt"), r.bytes) << where;
        }
    }
}

TEST(CliTablePass, RefusesWhatItCannotOpen)
{
    const std::string input = "k\ta\n";
    struct row {
        const char* name;
        std::function<void(workdir&)> setup;
        std::string in, out;
        std::string diagnostic_path;
        std::string reason;
        bool output_created;
    };
    const row rows[] = {
        {"missing input", [](workdir&) {}, "missing.txt", "out.txt", "missing.txt",
         "No such file or directory", false},
        {"input is a folder", [](workdir& d) { mkdir((d.path() + "/sub").c_str(), 0700); },
         "sub", "out.txt", "sub", "is a folder", false},
        {"output is a folder", [](workdir& d) { mkdir((d.path() + "/sub").c_str(), 0700); },
         "in.txt", "sub", "sub", "is a folder", true},
        {"output in a missing folder", [](workdir&) {}, "in.txt", "nowhere/out.txt",
         "nowhere/out.txt", "No such file or directory", false},
    };
    for (const file_command& c : file_commands) {
        for (const row& r : rows) {
            workdir dir;
            dir.write("in.txt", input);
            r.setup(dir);
            run_result run = dir.run(c.args(r.in, r.out));
            EXPECT_EQ(run.status, 1) << c.name << ", " << r.name << "\n" << dir.describe(run);
            EXPECT_EQ(run.out, c.banner) << c.name << ", " << r.name;
            EXPECT_EQ(run.err, diagnostic(r.diagnostic_path, r.reason))
                << c.name << ", " << r.name << "\n" << dir.describe(run);
            EXPECT_EQ(dir.exists(r.out), r.output_created) << c.name << ", " << r.name;
            EXPECT_EQ(dir.read("in.txt"), input) << c.name << ", " << r.name;
        }
    }
}

TEST(CliTablePass, RefusesTheInputAsOutputUnderAnyName)
{
    const std::string input = "k\ta\nk\tb\n";
    struct row {
        const char* name;
        std::function<void(workdir&)> setup;
        std::string out;
        bool on_windows;  // Windows has no symbolic links of files; Wine follows them itself
    };
    const row rows[] = {
        {"same text", [](workdir&) {}, "in.txt", true},
        {"./ path", [](workdir&) {}, "./in.txt", true},
        {"folder round trip", [](workdir& d) { mkdir((d.path() + "/sub").c_str(), 0700); },
         "sub/../in.txt", true},
        {"hard link", [](workdir& d) { link((d.path() + "/in.txt").c_str(), (d.path() + "/hard.txt").c_str()); },
         "hard.txt", true},
        {"symbolic link", [](workdir& d) { symlink("in.txt", (d.path() + "/soft.txt").c_str()); },
         "soft.txt", false},
    };
    skipped_rows skipped;
    for (const file_command& c : file_commands) {
        for (const row& r : rows) {
            if (testing_windows_build() && !r.on_windows) {
                skipped.add(std::string(c.name) + ", " + r.name, "Wine follows symbolic links itself");
                continue;
            }
            workdir dir;
            dir.write("in.txt", input);
            r.setup(dir);
            run_result run = dir.run(c.args("in.txt", r.out));
            EXPECT_EQ(run.status, 1) << c.name << ", " << r.name << "\n" << dir.describe(run);
            EXPECT_EQ(run.out, c.banner) << c.name << ", " << r.name;
            EXPECT_EQ(run.err, diagnostic(r.out, "input and output are the same file"))
                << c.name << ", " << r.name << "\n" << dir.describe(run);
            EXPECT_EQ(dir.read("in.txt"), input) << c.name << ", " << r.name;
        }
    }
    skipped.report();
}

// The other files a job reads, a rules file and a table drawn beside, are refused as its
// output under any name, as the input is, and stay as they were.
TEST(CliTablePass, RefusesAnotherInputAsOutputUnderAnyName)
{
    const std::string table = "R1\t1\t2\t0\tC0603\n";
    const std::string rules = "C*\t90\n";
    struct job {
        const char* name;
        const char* read;  // the other file the job reads
        std::function<std::vector<std::string>(const std::string& out)> args;
    };
    const job jobs[] = {
        {"turn's rules", "rules.txt",
         [](const std::string& out) { return std::vector<std::string>{"turn", "in.txt", out, "4,5,rules.txt"}; }},
        {"plot's --compare", "before.txt",
         [](const std::string& out) {
             return std::vector<std::string>{"--compare", "before.txt", "plot", "in.txt", out, "2,3,4"};
         }},
    };
    struct alias {
        const char* name;
        std::function<std::string(workdir&, const std::string& read)> make;
        bool on_windows;
    };
    const alias aliases[] = {
        {"same text", [](workdir&, const std::string& read) { return read; }, true},
        {"./ path", [](workdir&, const std::string& read) { return "./" + read; }, true},
        {"hard link",
         [](workdir& d, const std::string& read) {
             link((d.path() + "/" + read).c_str(), (d.path() + "/hard.txt").c_str());
             return std::string("hard.txt");
         },
         true},
        {"symbolic link",
         [](workdir& d, const std::string& read) {
             symlink(read.c_str(), (d.path() + "/soft.txt").c_str());
             return std::string("soft.txt");
         },
         false},
    };
    skipped_rows skipped;
    for (const job& j : jobs)
        for (const alias& a : aliases) {
            if (testing_windows_build() && !a.on_windows) {
                skipped.add(std::string(j.name) + ", " + a.name, "Wine follows symbolic links itself");
                continue;
            }
            workdir dir;
            dir.write("in.txt", table);
            dir.write("rules.txt", rules);
            dir.write("before.txt", table);
            std::string out = a.make(dir, j.read);
            run_result run = dir.run(j.args(out));
            EXPECT_EQ(run.status, 1) << j.name << ", " << a.name << "\n" << dir.describe(run);
            EXPECT_EQ(run.err, diagnostic(out, std::string("is ") + j.read +
                                                   ", which the job reads: give another output"))
                << j.name << ", " << a.name << "\n" << dir.describe(run);
            EXPECT_EQ(dir.read("rules.txt"), rules) << j.name << ", " << a.name;
            EXPECT_EQ(dir.read("before.txt"), table) << j.name << ", " << a.name;
        }
    skipped.report();
}

TEST(CliTablePass, RefusesPathsThatDifferOnlyInCase)
{
    // The numbered commands compare the path texts too, before anything is opened.
    const std::string input = "k\ta\n";
    for (const file_command& c : file_commands) {
        if (c.banner.empty())
            continue;
        workdir dir;
        dir.write("in.txt", input);
        run_result run = dir.run(c.args("in.txt", "IN.TXT"));
        EXPECT_EQ(run.status, 1) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, diagnostic("IN.TXT", "input and output are the same file")) << c.name;
        // Refused before anything is opened: no file is made, under either name.
        EXPECT_EQ(dir.listing(), std::vector<std::string>{"in.txt"}) << c.name;
        EXPECT_EQ(dir.read("in.txt"), input) << c.name;
    }
}

TEST(CliTablePass, ShiftJisPaths)
{
    // "path.txt" and "output.txt" in Japanese; then two names whose characters differ in
    // the trail byte only, 'A' against 'a', which must not fold into one name.
    struct row {
        const char* name;
        std::string in, out;
    };
    const row rows[] = {
        {"Japanese names", "\x83\x70\x83\x58.txt", "\x8f\x6f\x97\xcd.txt"},
        {"names differing in a trail byte", "\x83\x41.txt", "\x83\x61.txt"},
    };
    const std::string input = "k\ta\n";
    skipped_rows skipped;
    for (const row& r : rows) {
        if (!argument_reaches_program(r.in) || !argument_reaches_program(r.out)) {
            skipped.add(r.name, "its names cannot reach the program");
            continue;
        }
        for (const file_command& c : file_commands) {
            workdir dir;
            dir.write(r.in, input);
            run_result run = dir.run(c.args(r.in, r.out));
            EXPECT_EQ(run.status, 0) << r.name << ", " << c.name << "\n" << dir.describe(run);
            EXPECT_EQ(run.err, stderr_text(c.warned(r.in, {"k\ta"})))
                << r.name << ", " << c.name << "\n" << dir.describe(run);
            EXPECT_EQ(dir.read(r.out), c.output({"k\ta"})) << r.name << ", " << c.name;
            EXPECT_EQ(dir.read(r.in), input) << r.name << ", " << c.name;
        }
    }
    skipped.report();
}

TEST(CliTablePass, OffsetAndRotationCompareFilesNotPathTexts)
{
    // Where names differ in case only, Windows names one file and Linux two.
    const std::string input = "1\t2\t3\n";
    for (const char* word : {"offset", "rotation"}) {
        workdir dir;
        dir.write("in.txt", input);
        run_result run = dir.run({word, "in.txt", "IN.TXT", "1,2,3,0,0,0"});
        if (testing_windows_build()) {
            EXPECT_EQ(run.status, 1) << dir.describe(run);
            EXPECT_EQ(run.err, diagnostic("IN.TXT", "input and output are the same file"));
        } else {
            EXPECT_EQ(run.status, 0) << dir.describe(run);
            EXPECT_EQ(run.err, "") << dir.describe(run);
            EXPECT_EQ(dir.read("IN.TXT"), "1.000000\t2.000000\t3.000000\r\n");
        }
        EXPECT_EQ(dir.read("in.txt"), input) << word;
    }
}

TEST(CliTablePass, RefusesAStandardOutputThatIsTheInput)
{
    // `>> in.txt` would feed the output (or a banner) back into the input. offset and
    // rotation write the table there with "-"; the numbered commands their banner, so
    // they refuse before it.
    const std::string table = "k\t2\t3\nk\t5\t6\n";
    for (const file_command& c : file_commands) {
        for (bool append : {true, false}) {
            std::string context = std::string(c.name) + (append ? ", appended" : ", truncated");
            workdir dir;
            dir.write("in.txt", table);
            std::vector<std::string> args =
                c.args("in.txt", c.banner.empty() ? "-" : "out.txt");
            run_result run = dir.run(args, "in.txt", append);
            EXPECT_EQ(run.status, 1) << context << "\n" << dir.describe(run);
            EXPECT_EQ(run.err, diagnostic("standard output", "input and output are the same file"))
                << context << "\n" << dir.describe(run);
            if (append) {
                EXPECT_EQ(dir.read("in.txt"), table) << context;
            }
            EXPECT_FALSE(dir.exists("out.txt")) << context;
        }
    }
}

TEST(CliTablePass, AClosedStandardOutputIsSaidToBeClosed)
{
    // A file the job opens must not take its place: the input is not the output then.
    if (testing_windows_build())
        GTEST_SKIP() << "the runner gives the Windows build a standard output of its own";
    const std::string table = "k\t2\t3\n";
    for (const file_command& c : file_commands) {
        workdir dir;
        dir.write("in.txt", table);
        run_result run = dir.run(c.args("in.txt", c.banner.empty() ? "-" : "out.txt"),
                                 workdir::closed_stdout);
        EXPECT_EQ(run.status, 1) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, diagnostic("standard output", "is closed")) << c.name << "\n"
                                                                        << dir.describe(run);
        EXPECT_EQ(dir.read("in.txt"), table) << c.name;
    }
}

// The path the program is given for a name in the folder, from the root.
std::string absolute_path(const workdir& dir, const std::string& name)
{
    std::string path = dir.path() + "/" + name;
    if (!testing_windows_build())
        return path;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return "Z:" + path;
}

TEST(CliTablePass, PathsLongerThan260Characters)
{
    // Nested folders make a path of over 300 characters, given from the folder (relative)
    // and from the root (absolute): one file under two spellings is refused, two files work.
    std::string folders;
    for (int i = 1; i <= 18; ++i)
        folders += "folder_number_" + std::to_string(i) + "/";
    const std::string table = "k\ta\n";
    for (const file_command& c : file_commands) {
        workdir dir;
        for (std::size_t at = 0; (at = folders.find('/', at)) != std::string::npos; ++at)
            mkdir((dir.path() + "/" + folders.substr(0, at)).c_str(), 0700);
        dir.write(folders + "in.txt", table);
        std::string relative = folders + "in.txt";
        if (testing_windows_build())
            for (char& ch : relative)
                if (ch == '/')
                    ch = '\\';
        std::string absolute = absolute_path(dir, folders + "in.txt");
        ASSERT_GT(relative.size(), 260u);

        run_result run = dir.run(c.args(relative, absolute));
        EXPECT_EQ(run.status, 1) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, diagnostic(absolute, "input and output are the same file"))
            << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(dir.read(folders + "in.txt"), table) << c.name;

        std::string other = absolute_path(dir, folders + "out.txt");
        run = dir.run(c.args(relative, other));
        EXPECT_EQ(run.status, 0) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(dir.read(folders + "out.txt"), c.output({"k\ta"})) << c.name;
    }
}

TEST(CliTablePass, ShiftJisNamesEndingInTheByteOfABackslash)
{
    // The last byte of these names is 0x5C, which is a backslash only outside a character.
    // A folder by such a name is said to be one; a file locked by another program is
    // refused as locked, not as missing.
    const std::string names[] = {"\x97\x5c\x92\xe8\x95\x5c", "\x83\x5c"};
    for (const std::string& name : names) {
        if (!argument_reaches_program(name)) {
            ADD_FAILURE() << "the name does not reach the program; is ja_JP.UTF-8 missing?";
            continue;
        }
        for (const file_command& c : file_commands) {
            workdir dir;
            dir.write("in.txt", "k\ta\n");
            ASSERT_TRUE(dir.make_folder(name));
            run_result run = dir.run(c.args("in.txt", name));
            EXPECT_EQ(run.status, 1) << c.name << "\n" << dir.describe(run);
            EXPECT_EQ(run.err, diagnostic(name, "is a folder")) << c.name << "\n" << dir.describe(run);
        }
    }
}

TEST(CliTablePass, AnOutputLockedByAnotherProgram)
{
    const std::string old_text = "the old table\r\n";
    if (!testing_windows_build())
        GTEST_SKIP() << "files are locked against other programs on Windows only";
    const std::string name = "\x97\x5c\x92\xe8\x95\x5c";
    for (const std::string& output : {std::string("ro.txt"), name}) {
        for (const file_command& c : file_commands) {
            workdir dir;
            dir.write("in.txt", "k\ta\n");
            dir.write(output, old_text);
            held_file lock(dir, output);
            ASSERT_TRUE(lock.held()) << c.name;
            run_result run = dir.run(c.args("in.txt", output));
            lock.release();
            EXPECT_EQ(run.status, 1) << c.name << "\n" << dir.describe(run);
            EXPECT_EQ(run.err, diagnostic(output, "Permission denied"))
                << c.name << "\n" << dir.describe(run);
            EXPECT_EQ(dir.read(output), old_text) << c.name;
        }
    }
}

TEST(CliTablePass, DevicesMayBeInputAndOutputAtOnce)
{
    if (testing_windows_build())
        GTEST_SKIP() << "no /dev/null under the runner";
    for (const file_command& c : file_commands) {
        workdir dir;
        run_result run = dir.run(c.args("/dev/null", "/dev/null"));
        bool compares_texts = !c.banner.empty();  // the numbered commands refuse equal texts
        EXPECT_EQ(run.status, compares_texts ? 1 : 0) << c.name << "\n" << dir.describe(run);
    }
}

TEST(CliTablePass, ReportsAWriteError)
{
    // Wine opens /dev/full as the device it is.
    for (const file_command& c : file_commands) {
        workdir dir;
        dir.write("in.txt", "k\ta\n");
        run_result run = dir.run(c.args("in.txt", "/dev/full"));
        EXPECT_EQ(run.status, 1) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.out, c.banner) << c.name;
        EXPECT_EQ(run.err, diagnostic("/dev/full", "write error: No space left on device"))
            << c.name << "\n" << dir.describe(run);
    }
}

// Why the build under test cannot run under an address-space limit, or null.
const char* no_address_space_limit()
{
    if (testing_windows_build())
        return "resource limits act on the Wine loader, not the program";
#ifdef PLACETAB_SANITIZED
    return "a sanitizer's shadow memory does not fit under the address-space limit";
#else
    return nullptr;
#endif
}

// Every command under an address-space limit, swept, on one core and on all: the job
// gives the one-core bytes, or fails with one line and exit 1 and leaves nothing; where one
// core succeeds, all cores do too. Never an abort.
TEST(CliTablePass, AMemoryLimitNeverAbortsAndThreadsNeverChangeTheOutcome)
{
    if (const char* why = no_address_space_limit())
        GTEST_SKIP() << why;
    workdir dir;
    std::string table;
    for (int i = 1; i <= 400000; ++i)
        table += "P" + std::to_string(i) + "\t" + std::to_string(i) + "\t" + std::to_string(i % 977) +
                 "\t" + std::to_string(i % 360) + "\tABCDEFGHIJKLMNOPQRSTUVWXYZ\tvalue" +
                 std::to_string(i % 1000) + "\n";
    dir.write("in.txt", table);
    const std::vector<std::vector<std::string>> jobs = {
        {"offset", "in.txt", "out.txt", "2,3,4,1,1,1"},
        {"rotation", "in.txt", "out.txt", "2,3,4,1,1,30"},
        {"1001", "in.txt,out.txt,;"},
        {"2001", "in.txt,out.txt,5,abcdefghijklmnopqrstuvwxyz"},
        {"3001", "in.txt,out.txt,6"},
        {"plot", "in.txt", "out.txt", "2,3,4"},
    };
    for (const auto& job : jobs) {
        dir.run(job);
        std::string unlimited = dir.read("out.txt");
        for (int mib : {4, 8, 16, 24, 32, 48, 64, 72, 80, 84, 88, 96, 128}) {
            std::string limit = "--as=" + std::to_string(mib << 20);
            int one_core_status = -1;
            for (const char* cores : {"0", "0-63"}) {
                std::string context = job[0] + " under " + std::to_string(mib) + " MiB on cores " + cores;
                std::remove((dir.path() + "/out.txt").c_str());
                run_result run = dir.run_under({"prlimit", limit, "taskset", "-c", cores}, job);
                EXPECT_TRUE(run.status == 0 || run.status == 1) << context << "\n" << dir.describe(run);
                if (run.status == 0) {
                    EXPECT_EQ(dir.read("out.txt"), unlimited) << context;
                }
                if (run.status == 1) {
                    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << context << "\n" << dir.describe(run);
                    EXPECT_FALSE(dir.exists("out.txt")) << context;
                }
                if (one_core_status == 0) {
                    EXPECT_EQ(run.status, 0) << context << ": one core succeeds\n" << dir.describe(run);
                }
                one_core_status = run.status;
                for (const std::string& name : dir.listing())
                    EXPECT_EQ(name.find(".placetab-"), std::string::npos) << context << ": " << name;
            }
        }
    }
}

// Where what plot, panel or "3001" gathers across lines runs out of memory, the failure
// says so, not the short line it came at, in the same words on one core and on all.
TEST(CliTablePass, WhatDoesNotFitInMemoryIsNamed)
{
    if (const char* why = no_address_space_limit())
        GTEST_SKIP() << why;
    workdir dir;
    std::string table;
    for (int i = 1; i <= 300000; ++i)
        table += "P" + std::to_string(i) + "\t" + std::to_string(i) + "\t" + std::to_string(i) +
                 "\t0\tvalue" + std::to_string(i) + "\n";
    dir.write("in.txt", table);
    struct row {
        std::vector<std::string> job;
        const char* gathered;  // what the message names
    } rows[] = {
        {{"plot", "in.txt", "out.svg", "2,3,4"}, " points gathered so far do not fit in memory\n"},
        {{"3001", "in.txt,out.txt,5"}, " values counted so far do not fit in memory\n"},
        {{"panel", "in.txt", "out.txt", "2,3,1,2,1,10,0"}, " rows held so far do not fit in memory\n"},
    };
    for (const row& r : rows)
        for (const char* cores : {"0", "0-63"}) {
            run_result run = dir.run_under({"prlimit", "--as=" + std::to_string(4 << 20), "taskset", "-c", cores}, r.job);
            std::string context = r.job[0] + " on cores " + cores + "\n" + dir.describe(run);
            EXPECT_EQ(run.status, 1) << context;
            EXPECT_EQ(run.err, std::string("placetab: in.txt: the") + r.gathered) << context;
        }
}

// A line of one 48 MiB field takes about twice its length, on one core and on all: the
// line, and one copy where a command makes one ("3001"'s value, "1001"'s converted line).
TEST(CliTablePass, ALongFieldIsHeldAboutTwiceOnEveryThreadCount)
{
    if (const char* why = no_address_space_limit())
        GTEST_SKIP() << why;
    workdir dir;
    std::string table = "a\tb\tc\td\t" + std::string(std::size_t{48} << 20, 'x') + "\tz\n";
    for (int i = 0; i < 10; ++i)
        table += "k\t1\t2\t3\tv" + std::to_string(i) + "\tz\n";
    dir.write("in.txt", table);
    const std::string limit = "--as=" + std::to_string(std::size_t{128} << 20);
    const std::vector<std::vector<std::string>> jobs = {
        {"offset", "in.txt", "out.txt", "2,3,4,1,1,1"},
        {"1001", "in.txt,out.txt,;"},
        {"2001", "in.txt,out.txt,5,x"},
        {"3001", "in.txt,out.txt,5"},
    };
    for (const auto& job : jobs)
        for (const char* cores : {"0", "0-63"}) {
            run_result run = dir.run_under({"prlimit", limit, "taskset", "-c", cores}, job);
            EXPECT_EQ(run.status, 0) << job[0] << " on cores " << cores << "\n" << dir.describe(run);
        }
}

// A file on a disk that fills up mid-table: the reason a user can act on, on both builds,
// and the output as it was.
TEST(CliTablePass, AFullDiskSaysSo)
{
    workdir dir;
    std::string disk = dir.path() + "/disk";
    dir.make_folder("disk");
    std::string mount = "mount -t tmpfs -o size=256k placetab-test " + disk + " 2>/dev/null";
    if (std::system(mount.c_str()) != 0)
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    // Lines every command writes out at length: "k" lines, and as many distinct values.
    std::string table;
    for (int i = 0; i < 50000; ++i)
        table += "k\t" + std::to_string(i) + "\nv" + std::to_string(i) + "\tx\n";
    dir.write("in.txt", table);
    for (const file_command& c : file_commands) {
        dir.write("disk/out.txt", "the old table\r\n");
        run_result run = dir.run(c.args("in.txt", "disk/out.txt"));
        EXPECT_EQ(run.status, 1) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, diagnostic("disk/out.txt", "write error: No space left on device"))
            << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(dir.read("disk/out.txt"), "the old table\r\n") << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk),
                                std::filesystem::directory_iterator{}),
                  1) << c.name << ": a new file was left on the disk";
    }
    std::system(("umount " + disk).c_str());
}

}  // namespace
