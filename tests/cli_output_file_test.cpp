// What a job leaves at OUTPUT: the new table when it succeeded, and exactly what was there
// before when it failed or was stopped, for every command.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "cli_commands.h"
#include "workdir.h"

namespace {

const std::string old_table = "the old table\r\n";

// Lines of the shape every command copies (first field "k").
std::string table_lines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "k\t" + std::to_string(i) + "\n";
    return text;
}

// Lines that every command writes out at length: "k" lines, and as many distinct values.
std::string many_values(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "k\t" + std::to_string(i) + "\nv" + std::to_string(i) + "\tx\n";
    return text;
}

// The names the job left that are neither the input, the output nor the test's own.
std::vector<std::string> new_files(const workdir& dir)
{
    std::vector<std::string> left;
    for (const std::string& name : dir.listing())
        if (name != "in.fifo" && name != "out.txt" && name != "in.txt")
            left.push_back(name);
    return left;
}

TEST(CliOutputFile, AStoppedOrFailedJobLeavesTheOutputAsItWas)
{
    if (testing_windows_build())
        GTEST_SKIP() << "signals and resource limits act on the Wine loader, not the program; "
                        "WindowsKilledMidTable covers the Windows build";
    struct row {
        const char* name;
        // What happens after the first lines were fed and the program waits for more.
        std::function<void(fed_run&)> fault;
        int status;
        std::string reason;  // the one diagnostic line, or empty where a signal ends the job
        bool new_file_may_stay;
    };
    std::vector<row> rows = {
        {"SIGKILL", [](fed_run& r) { r.send(SIGKILL); }, 128 + SIGKILL, "", true},
        {"file-size limit", [](fed_run& r) { r.feed(many_values(40000)); }, 1,
         "placetab: out.txt: write error: File too large\n", false},
    };
    // Every signal whose default action ends the process, from a user, a timer or a crash.
    for (auto [name, number] :
         {std::pair{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},
          {"SIGQUIT", SIGQUIT}, {"SIGALRM", SIGALRM}, {"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2},
          {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF}, {"SIGPIPE", SIGPIPE},
          {"SIGXCPU", SIGXCPU}, {"SIGABRT", SIGABRT}, {"SIGSEGV", SIGSEGV}, {"SIGBUS", SIGBUS},
          {"SIGSYS", SIGSYS}, {"SIGIO", SIGIO}, {"SIGRTMIN", SIGRTMIN}, {"SIGRTMAX", SIGRTMAX}})
        rows.push_back({name, [number](fed_run& r) { r.send(number); }, 128 + number, "", false});
#ifdef PLACETAB_SANITIZED
    // The sanitizer takes the crash signals for its own report, before the program can.
    skipped_rows skipped;
    for (const char* taken : {"SIGSEGV", "SIGBUS"}) {
        std::erase_if(rows, [&](const row& r) { return std::string(r.name) == taken; });
        skipped.add(taken, "a sanitizer build reports the crash itself");
    }
#endif
    for (const file_command& c : file_commands) {
        for (bool output_existed : {true, false}) {
            for (const row& r : rows) {
                std::string context = std::string(c.name) + ", " + r.name +
                                      (output_existed ? ", over a table" : ", no table before");
                workdir dir;
                if (output_existed)
                    dir.write("out.txt", old_table);
                // A file-size limit is a signal unless ignored; ignored, it is a write error.
                signal(SIGXFSZ, SIG_IGN);
                fed_run job(dir, "in.fifo", c.args("in.fifo", "out.txt"));
                signal(SIGXFSZ, SIG_DFL);
                job.limit(RLIMIT_FSIZE, 64 << 10);
                job.limit(RLIMIT_CORE, 0);  // a crash signal leaves no core file either
                job.feed(table_lines(1000));
                ASSERT_TRUE(dir.wait_for_name(".out.txt.placetab-")) << context;
                r.fault(job);
                run_result run = job.finish();
                EXPECT_EQ(run.status, r.status) << context << "\n" << dir.describe(run);
                if (!r.reason.empty()) {
                    EXPECT_EQ(run.err, r.reason) << context << "\n" << dir.describe(run);
                }
                EXPECT_EQ(dir.exists("out.txt"), output_existed) << context;
                if (output_existed) {
                    EXPECT_EQ(dir.read("out.txt"), old_table) << context;
                }
                if (!r.new_file_may_stay) {
                    EXPECT_EQ(new_files(dir), std::vector<std::string>{}) << context;
                }
            }
        }
    }
#ifdef PLACETAB_SANITIZED
    skipped.report();
#endif
}

TEST(CliOutputFile, ASignalTheCallerIgnoresStaysIgnored)
{
    if (testing_windows_build())
        GTEST_SKIP() << "signals act on the Wine loader, not the program";
    for (const file_command& c : file_commands) {
        workdir dir;
        dir.write("out.txt", old_table);
        signal(SIGUSR1, SIG_IGN);  // as nohup does for SIGHUP
        fed_run job(dir, "in.fifo", c.args("in.fifo", "out.txt"));
        signal(SIGUSR1, SIG_DFL);
        job.feed(table_lines(1000));
        ASSERT_TRUE(dir.wait_for_name(".out.txt.placetab-")) << c.name;
        job.send(SIGUSR1);
        job.feed("\n");
        run_result run = job.finish();
        EXPECT_EQ(run.status, 0) << c.name << "\n" << dir.describe(run);
        EXPECT_NE(dir.read("out.txt"), old_table) << c.name;
        EXPECT_EQ(new_files(dir), std::vector<std::string>{}) << c.name;
    }
}

TEST(CliOutputFile, ALineThatDoesNotFitInMemoryLeavesTheOutputAsItWas)
{
    if (testing_windows_build())
        GTEST_SKIP() << "resource limits act on the Wine loader, not the program";
#ifdef PLACETAB_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the address-space limit";
#endif
    const std::string long_line = "k\t" + std::string(std::size_t{96} << 20, 'x');
    for (const file_command& c : file_commands) {
        workdir dir;
        dir.write("out.txt", old_table);
        fed_run job(dir, "in.fifo", c.args("in.fifo", "out.txt"));
        job.limit(RLIMIT_AS, 64 << 20);
        job.feed(table_lines(1000));
        ASSERT_TRUE(dir.wait_for_name(".out.txt.placetab-")) << c.name;
        job.feed(long_line);
        run_result run = job.finish();
        EXPECT_EQ(run.status, 1) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, "placetab: in.fifo: line 1001 does not fit in memory\n")
            << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(dir.read("out.txt"), old_table) << c.name;
        EXPECT_EQ(new_files(dir), std::vector<std::string>{}) << c.name;
    }
}

TEST(CliOutputFile, AReadErrorLeavesTheOutputAsItWas)
{
    // The program's own memory file reads with an error at address 0, after the output's
    // new file is made.
    if (testing_windows_build())
        GTEST_SKIP() << "no /proc under the runner";
    for (const file_command& c : file_commands) {
        workdir dir;
        dir.write("out.txt", old_table);
        run_result run = dir.run(c.args("/proc/self/mem", "out.txt"));
        EXPECT_EQ(run.status, 1) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, "placetab: /proc/self/mem: read error: Input/output error\n")
            << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(dir.read("out.txt"), old_table) << c.name;
        EXPECT_EQ(dir.listing(), std::vector<std::string>{"out.txt"}) << c.name;
    }
}

TEST(CliOutputFile, WindowsKilledMidTable)
{
    // Under Wine too, a job killed outright never touches OUTPUT. (A signal is no console
    // event under Wine; Ctrl-C typed on a console is tried in windows.console.)
    if (!testing_windows_build())
        GTEST_SKIP() << "the Windows build's case; the Linux build's stops are in "
                        "AStoppedOrFailedJobLeavesTheOutputAsItWas";
    for (const file_command& c : file_commands) {
        workdir dir;
        dir.write("out.txt", old_table);
        fed_run job(dir, "in.fifo", c.args("in.fifo", "out.txt"));
        job.feed(table_lines(1000));
        ASSERT_TRUE(dir.wait_for_name(".out.txt.placetab-")) << c.name;
        job.send(SIGKILL);
        run_result run = job.finish();
        EXPECT_NE(run.status, 0) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(dir.read("out.txt"), old_table) << c.name;
    }
}

TEST(CliOutputFile, AJobDoneReplacesTheOutputAndKeepsWhatItWas)
{
    const lines read = {"k\ta", "k\tb"};
    const std::string input = "k\ta\nk\tb\n";
    struct row {
        const char* name;
        std::function<void(workdir&)> setup;
        std::string output;  // the path given
        std::function<void(const workdir&, const std::string& context)> check;
        std::string warning;  // on standard error, before the input's
        bool on_windows;
    };
    auto mode_of = [](const workdir& d, const std::string& name) {
        struct stat info;
        lstat((d.path() + "/" + name).c_str(), &info);
        return info.st_mode;
    };
    mode_t mask = umask(0);
    umask(mask);
    const row rows[] = {
        {"a new file", [](workdir&) {}, "out.txt",
         [&](const workdir& d, const std::string& context) {
             if (!testing_windows_build()) {
                 EXPECT_EQ(mode_of(d, "out.txt") & 07777, 0666 & ~mask) << context;
             }
         },
         "", true},
        {"permission bits kept",
         [&](workdir& d) {
             d.write("out.txt", old_table);
             chmod((d.path() + "/out.txt").c_str(), 0604);
         },
         "out.txt",
         [&](const workdir& d, const std::string& context) {
             EXPECT_EQ(mode_of(d, "out.txt") & 07777, 0604u) << context;
         },
         "", false},
        {"a read-only output stays read-only",
         [&](workdir& d) {
             d.write("out.txt", old_table);
             chmod((d.path() + "/out.txt").c_str(), 0444);
         },
         "out.txt",
         [&](const workdir& d, const std::string& context) {
             // Under Wine the read-only attribute is the file's lack of write bits.
             if (testing_windows_build()) {
                 EXPECT_EQ(mode_of(d, "out.txt") & 0222, 0u) << context;
             } else {
                 EXPECT_EQ(mode_of(d, "out.txt") & 07777, 0444u) << context;
             }
         },
         "", true},
        {"a symbolic link stays a link",
         [](workdir& d) {
             d.write("target.txt", old_table);
             symlink("target.txt", (d.path() + "/out.txt").c_str());
         },
         "out.txt",
         [&](const workdir& d, const std::string& context) {
             EXPECT_TRUE(S_ISLNK(mode_of(d, "out.txt"))) << context;
             EXPECT_EQ(d.read("target.txt"), d.read("out.txt")) << context;
         },
         "", false},
        {"other hard links keep the old table",
         [](workdir& d) {
             d.write("out.txt", old_table);
             link((d.path() + "/out.txt").c_str(), (d.path() + "/other.txt").c_str());
         },
         "out.txt",
         [](const workdir& d, const std::string& context) {
             EXPECT_EQ(d.read("other.txt"), old_table) << context;
         },
         "placetab: out.txt: warning: it has 1 other hard link, which keeps the old table\n",
         true},
    };
    skipped_rows skipped;
    for (const file_command& c : file_commands) {
        for (const row& r : rows) {
            if (testing_windows_build() && !r.on_windows) {
                skipped.add(std::string(c.name) + ", " + r.name, "not a Windows file's property");
                continue;
            }
            std::string context = std::string(c.name) + ", " + r.name;
            workdir dir;
            dir.write("in.txt", input);
            r.setup(dir);
            run_result run = dir.run(c.args("in.txt", r.output));
            EXPECT_EQ(run.status, 0) << context << "\n" << dir.describe(run);
            EXPECT_EQ(run.err, stderr_text(r.warning + c.warned("in.txt", {"k\ta", "k\tb"})))
                << context << "\n" << dir.describe(run);
            EXPECT_EQ(dir.read("out.txt"), c.output(read)) << context;
            r.check(dir, context);
            for (const std::string& name : dir.listing())
                EXPECT_EQ(name.find(".placetab-"), std::string::npos) << context << ": " << name;
        }
    }
    skipped.report();
}

// The new file beside the output has a name that fits wherever the output's name fits:
// a name of 83 Japanese characters (in code page 932 as a Japanese console gives it;
// 253 bytes of UTF-8 as Wine keeps it, near the 255 a Linux folder takes) is written,
// and nothing is left beside it.
TEST(CliOutputFile, ALongNameOfWideCharactersIsWritten)
{
    std::string name;
    for (int i = 0; i < 83; ++i)
        name += "\x95\x5c";  // 表 in Shift-JIS
    name += ".txt";
    if (!argument_reaches_program(name))
        GTEST_SKIP() << "this machine cannot hand the Windows build a Japanese name";
    for (bool existing : {false, true}) {
        workdir dir;
        dir.write("in.txt", "k\t1\t2\t3\n");
        if (existing)
            dir.write(name, old_table);
        run_result run = dir.run({"offset", "in.txt", name, "2,3,4,1,0,0"});
        EXPECT_EQ(run.status, 0) << existing << "\n" << dir.describe(run);
        EXPECT_EQ(dir.read(name), "k\t2.000000\t2.000000\t3.000000\r\n") << existing;
        // The listing spells the name as the file system does (UTF-8 under Wine).
        EXPECT_EQ(dir.listing().size(), 2u) << existing;
        for (const std::string& listed : dir.listing())
            EXPECT_EQ(listed.find(".placetab-"), std::string::npos) << existing << ": " << listed;
    }
}

TEST(CliOutputFile, NonRegularOutputsAreWrittenDirectly)
{
    if (testing_windows_build())
        GTEST_SKIP() << "FIFOs and /dev/null are the Linux build's";
    for (const file_command& c : file_commands) {
        workdir dir;
        dir.write("in.txt", "k\ta\n");
        run_result run = dir.run(c.args("in.txt", "/dev/null"));
        EXPECT_EQ(run.status, 0) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, c.warned("in.txt", {"k\ta"})) << c.name << "\n" << dir.describe(run);

        // A FIFO's reader gets the table as it is written; nothing is made beside it.
        ASSERT_EQ(mkfifo((dir.path() + "/out.fifo").c_str(), 0600), 0);
        std::string got;
        std::thread reader([&] {
            int fd = ::open((dir.path() + "/out.fifo").c_str(), O_RDONLY);
            char block[4096];
            ssize_t n;
            while ((n = ::read(fd, block, sizeof block)) > 0)
                got.append(block, static_cast<std::size_t>(n));
            ::close(fd);
        });
        run = dir.run(c.args("in.txt", "out.fifo"));
        reader.join();
        EXPECT_EQ(run.status, 0) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(got, c.output({"k\ta"})) << c.name;
        EXPECT_EQ(dir.listing(), (std::vector<std::string>{"in.txt", "out.fifo"})) << c.name;
    }
}

TEST(CliOutputFile, AFolderThatTakesNoNewFile)
{
    // A writable OUTPUT in a folder where no file can be made is written in place, and
    // the warning says what a failure would then leave.
    if (testing_windows_build())
        GTEST_SKIP() << "folder permissions are not Windows'";
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to run the job as another user";
    for (const file_command& c : file_commands) {
        workdir dir;
        dir.write("in.txt", "k\ta\n");
        dir.write("out.txt", old_table);
        chmod((dir.path() + "/out.txt").c_str(), 0666);
        chmod(dir.path().c_str(), 0755);
        run_result run =
            dir.run_under({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"},
                          c.args("in.txt", "out.txt"));
        EXPECT_EQ(run.status, 0) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, "placetab: out.txt: warning: no new file can be made beside it "
                           "(Permission denied); written in place, so a failed job leaves it "
                           "part-written\n" +
                               c.warned("in.txt", {"k\ta"}))
            << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(dir.read("out.txt"), c.output({"k\ta"})) << c.name;
    }
}

TEST(CliOutputFile, APassingShortageFailsTheJobAndLeavesTheOutput)
{
    // Out of descriptors when the new file is to be made: the folder would take it, so
    // writing in place would give up the promise for nothing.
    if (testing_windows_build())
        GTEST_SKIP() << "resource limits act on the Wine loader, not the program";
    for (const file_command& c : file_commands) {
        workdir dir;
        dir.write("in.txt", "k\ta\n");
        dir.write("out.txt", old_table);
        // Only the standard streams are open when the job starts, whatever the test inherited:
        // the input and OUTPUT then take the two descriptors left.
        run_result run = dir.run_under(
            {"bash", "-c",
             "for fd in $(ls /proc/$$/fd); do [ \"$fd\" -gt 2 ] && eval \"exec $fd>&-\"; done; "
             "ulimit -n 5; exec \"$@\"",
             "bash"},
            c.args("in.txt", "out.txt"));
        EXPECT_EQ(run.status, 1) << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, "placetab: out.txt: no new file can be made beside it (Too many open "
                           "files)\n")
            << c.name << "\n" << dir.describe(run);
        EXPECT_EQ(dir.read("out.txt"), old_table) << c.name;
        EXPECT_EQ(new_files(dir), std::vector<std::string>{}) << c.name;
    }
}

// Runs the job under sh with the given redirections, as a batch script would.
run_result run_redirected(const workdir& dir, const std::string& redirections,
                          const std::vector<std::string>& args)
{
    return dir.run_under({"sh", "-c", "exec \"$@\" " + redirections, "sh"}, args);
}

TEST(CliOutputFile, AnOutputThatNamesAnOpenStreamIsWrittenThroughIt)
{
    if (testing_windows_build())
        GTEST_SKIP() << "Windows has no path that names a descriptor: CON is a device";
    const lines table = {"k\ta", "k\tb"};
    struct row {
        const char* output;        // OUTPUT as the job is given it
        const char* redirections;  // of the shell that runs the job, twice
        const char* file;          // where the tables go, appended to
        bool takes_banner;         // standard output: the banner goes there too
        bool takes_warnings;       // standard error: the warnings go there too
    };
    const row rows[] = {
        {"/dev/stdout", ">>all.txt", "all.txt", true, false},
        {"/dev/stderr", "2>>all.txt", "all.txt", false, true},
        {"/dev/fd/5", "5>>all.txt", "all.txt", false, false},
        {"/proc/self/fd/5", "5>>all.txt", "all.txt", false, false},
        {"/dev/fd/1", ">>all.txt", "all.txt", true, false},
        {"to_stdout", ">>all.txt", "all.txt", true, false},  // a link to /dev/stdout
    };
    for (const file_command& c : file_commands)
        for (const row& r : rows) {
            std::string context = std::string(c.name) + ", " + r.output + " " + r.redirections;
            workdir dir;
            dir.write("in.txt", "k\ta\nk\tb\n");
            dir.write("all.txt", "kept\n");
            symlink("/dev/stdout", (dir.path() + "/to_stdout").c_str());
            std::string once = std::string(r.takes_banner ? c.banner : "") + c.output(table) +
                               (r.takes_warnings ? stderr_text(c.warned("in.txt", table)) : "");
            for (int run_number = 0; run_number < 2; ++run_number) {
                run_result run = run_redirected(dir, r.redirections, c.args("in.txt", r.output));
                EXPECT_EQ(run.status, 0) << context << "\n" << dir.describe(run);
            }
            EXPECT_EQ(dir.read(r.file), "kept\n" + once + once) << context;
            EXPECT_EQ(dir.exists("in.txt"), true) << context;
            for (const std::string& name : dir.listing())
                EXPECT_EQ(name.find(".placetab-"), std::string::npos) << context << ": " << name;
        }
}

TEST(CliOutputFile, AnOpenStreamThatIsTheInputOrIsClosedIsRefused)
{
    if (testing_windows_build())
        GTEST_SKIP() << "Windows has no path that names a descriptor: CON is a device";
    for (const file_command& c : file_commands) {
        struct row {
            const char* output;
            const char* redirections;
            std::string said;  // the diagnostic's PATH: reason
        } rows[] = {
            {"/dev/fd/5", "5>>in.txt", "/dev/fd/5: input and output are the same file"},
            // Standard output is refused as the input before anything is opened.
            {"/dev/stdout", "1<>in.txt", "standard output: input and output are the same file"},
            {"/proc/self/fd/7", "", "/proc/self/fd/7: names no open file descriptor"},
        };
        for (const row& r : rows) {
            std::string context = std::string(c.name) + ", " + r.output + " " + r.redirections;
            workdir dir;
            dir.write("in.txt", "k\ta\n");
            run_result run = run_redirected(dir, r.redirections, c.args("in.txt", r.output));
            EXPECT_EQ(run.status, 1) << context << "\n" << dir.describe(run);
            EXPECT_EQ(run.err, "placetab: " + r.said + "\n")
                << context << "\n" << dir.describe(run);
            EXPECT_EQ(dir.read("in.txt"), "k\ta\n") << context;
        }
    }
}

TEST(CliOutputFile, MessagesNeverLandInTheInput)
{
    // Standard output or error appended to the job's own input: refused before anything is
    // written, and nothing said on that stream.
    struct row {
        const char* name;
        std::vector<std::string> args;
        const char* redirections;
        bool says_why;  // on standard error, which is not the input
    };
    std::vector<row> rows = {
        {"a rejected parameter string", {"offset", "in.txt", "-", "3,4,5,1,1"}, ">>in.txt", true},
        {"a rejected parameter string, 1>>", {"offset", "in.txt", "-", "3,4,5,1,1"}, "1>>in.txt", true},
        {"a warning", {"offset", "in.txt", "o.txt", "9,4,5,1,1,0"}, "2>>in.txt", false},
        {"the input by its full path", {"offset", "IN_FULL", "o.txt", "9,4,5,1,1,0"}, "2>>in.txt", false},
        {"plot's warning", {"plot", "in.txt", "o.svg", "9,4,5"}, "2>>in.txt", false},
    };
    for (const file_command& c : file_commands) {
        rows.push_back({c.name, c.args("in.txt", "o.txt"), ">>in.txt", true});
        rows.push_back({c.name, c.args("in.txt", "o.txt"), "2>>in.txt", false});
    }
    skipped_rows skipped;
    for (row& r : rows) {
        workdir dir;
        dir.write("in.txt", "k\ta\n");
        for (std::string& a : r.args)
            if (a == "IN_FULL")
                a = dir.path() + "/in.txt";
        if (testing_windows_build() && r.args[1] != "in.txt") {
            skipped.add(r.name, "a Unix full path; Wine names the folder otherwise");
            continue;
        }
        run_result run = run_redirected(dir, r.redirections, r.args);
        std::string context = std::string(r.name) + " " + r.redirections;
        EXPECT_EQ(run.status, 1) << context << "\n" << dir.describe(run);
        EXPECT_EQ(run.err, r.says_why ? diagnostic("standard output",
                                                   "input and output are the same file")
                                      : "")
            << context << "\n" << dir.describe(run);
        EXPECT_EQ(dir.read("in.txt"), "k\ta\n") << context;
        EXPECT_FALSE(dir.exists("o.txt")) << context;
    }
    skipped.report();
}

}  // namespace

// A command that rewrites every row sets disk room aside for its output before writing:
// the output holds the bytes it writes elsewhere (standard output, where it may), and
// takes no more disk than the same bytes written plainly; under a limit on file sizes that
// the room would pass (which on tmpfs ends the process at once), the job still succeeds.
TEST(CliOutputFile, RoomSetAsideForARewriteIsGivenBack)
{
    std::string input;
    for (int i = 0; i < 20000; ++i)
        input += "R" + std::to_string(i) + "\t" + std::to_string(i % 97) + ".5\t-" +
                 std::to_string(i % 13) + ".25\t90\tTOP\r\n";
    using words = std::vector<std::string>;
    struct row {
        const char* name;
        std::function<words(const std::string& out)> args;
        bool to_stdout;  // whether "-" writes the same table to standard output
    };
    const row rows[] = {
        {"offset", [](const std::string& out) { return words{"offset", "in.txt", out, "2,3,4,0.5,0.25,0"}; }, true},
        {"panel", [](const std::string& out) { return words{"panel", "in.txt", out, "2,3,1,2,2,100,50"}; }, true},
        {"a job of such steps",
         [](const std::string& out) { return words{"job", "-e", "offset 2,3,4,1,1,0; mirror 2,3,4,0,0,0", "in.txt", out}; },
         true},
        {"1001", [](const std::string& out) { return words{"1001", "in.txt," + out + ",;"}; }, false},
        {"2001, which sets none aside", [](const std::string& out) { return words{"2001", "in.txt," + out + ",5,TOP"}; }, false},
    };
    auto blocks_of = [](const std::string& path) {
        struct stat info {};
        stat(path.c_str(), &info);
        return info.st_blocks;
    };
    // A folder on tmpfs, where a file may not reach past the limit even in room set aside.
    char shm_pattern[] = "/dev/shm/placetab-room-XXXXXX";
    std::string shm = testing_windows_build() || !mkdtemp(shm_pattern) ? "" : shm_pattern;
    for (const row& r : rows) {
        workdir dir;
        dir.write("in.txt", input);
        run_result run = dir.run(r.args("out.txt"));
        ASSERT_EQ(run.status, 0) << r.name << "\n" << dir.describe(run);
        std::string written = dir.read("out.txt");
        // Compared whole, told by their sizes: the tables are large.
        if (r.to_stdout) {
            run_result plain = dir.run(r.args("-"));
            EXPECT_TRUE(written == plain.out)
                << r.name << ": " << written.size() << " bytes, " << plain.out.size() << " on standard output";
        }
        dir.write("copy.txt", written);
        EXPECT_LE(blocks_of(dir.path() + "/out.txt"), blocks_of(dir.path() + "/copy.txt")) << r.name;
        if (shm.empty())
            continue;
        std::string out = shm + "/out.txt";
        // bash counts the limit in KiB: the output's size and a little.
        std::string limit = std::to_string(written.size() / 1024 + 8);
        run_result limited = dir.run_under({"bash", "-c", "ulimit -f " + limit + "; exec \"$@\"", "bash"},
                                           r.args(out));
        EXPECT_EQ(limited.status, 0) << r.name << "\n" << dir.describe(limited);
        std::ifstream file(out, std::ios::binary);
        std::string limited_written(std::istreambuf_iterator<char>(file), {});
        EXPECT_TRUE(limited_written == written)
            << r.name << ": " << limited_written.size() << " bytes under the limit, " << written.size() << " without";
        unlink(out.c_str());
    }
    if (!shm.empty())
        rmdir(shm.c_str());
}
