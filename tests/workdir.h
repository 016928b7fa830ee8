#pragma once

#include <string>
#include <vector>

#include "line_ends.h"

// What one run of the program gave.
struct run_result {
    int status;
    std::string out;
    std::string err;
    std::string command;  // for failure messages
};

// A fresh temporary folder per test case, the program run inside it. The program's path
// comes from PLACETAB_BIN; PLACETAB_RUNNER instead names a command that runs the Windows
// build (under Wine) with the arguments it is given.
class workdir {
public:
    static constexpr const char* closed_stdout = "(closed)";

    workdir();
    ~workdir();
    workdir(const workdir&) = delete;
    workdir& operator=(const workdir&) = delete;

    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    bool make_folder(const std::string& name) const;
    // Waits until a name beginning with prefix stands in the folder; false after 30 s.
    bool wait_for_name(const std::string& prefix) const;
    // The names in the folder, sorted, as the file system spells them.
    std::vector<std::string> listing() const;
    // Runs the program in the folder; standard output goes to stdout_path when one is given
    // (such as /dev/full, or a file of the folder, appended to with append, or closed with
    // closed_stdout), and is then not kept.
    run_result run(const std::vector<std::string>& args, const std::string& stdout_path = "",
                   bool append = false) const;
    // Runs the program under a command that starts it, such as setpriv (Linux build).
    run_result run_under(const std::vector<std::string>& starter,
                         const std::vector<std::string>& args) const;
    // Describes a run for a failure message: command, folder, status and both streams.
    std::string describe(const run_result& r) const;

private:
    friend class fed_run;
    // Starts the program in the folder, its standard output to stdout_target; its pid.
    int spawn(const std::vector<std::string>& args, const std::string& stdout_target,
              bool append, run_result& result,
              const std::vector<std::string>& starter = {}) const;
    // Waits for pid (unless its wait status is given) and reads the streams of a run whose
    // output went to the folder.
    void collect(int pid, bool stdout_kept, run_result& result, int wstatus = -1) const;

    std::string path_;
};

// A run of the program in the background, reading a FIFO of its folder that the test
// feeds, so the test can stop it at a known point: the program has opened its files and
// waits for more lines. Resource limits are set before the first byte is fed.
class fed_run {
public:
    fed_run(const workdir& dir, const std::string& fifo_name, const std::vector<std::string>& args);
    ~fed_run();
    fed_run(const fed_run&) = delete;
    fed_run& operator=(const fed_run&) = delete;

    // Sets a limit of the program's (RLIMIT_FSIZE, RLIMIT_AS) before anything is fed.
    void limit(int resource, unsigned long long value) const;
    // Writes bytes to the program's input; false once it no longer reads.
    bool feed(const std::string& bytes);
    void send(int signal_number) const;
    // True once the program has ended by itself, its input still open; false after 30 s.
    bool ended_by_itself();
    // Ends the input and waits for the program.
    run_result finish();

private:
    const workdir& dir_;
    int pid_ = -1;
    int fifo_ = -1;
    int ended_status_ = -1;  // the wait status once ended_by_itself() saw the end
    run_result result_;
};

// A file of the folder held open with no sharing by another Windows program (the test
// helper hold_file.exe under Wine), until released or destroyed.
class held_file {
public:
    held_file(const workdir& dir, const std::string& name);
    ~held_file();
    held_file(const held_file&) = delete;
    held_file& operator=(const held_file&) = delete;

    bool held() const { return held_; }
    void release();

private:
    const workdir& dir_;
    int pid_ = -1;
    bool held_ = false;
};

// Rows of a case table that the build under test cannot run, by name: report_skipped()
// at the end of the test marks it skipped, with how many and which, after the other rows
// have been checked (a failure among them still fails the test).
class skipped_rows {
public:
    void add(const std::string& name, const std::string& why) { rows_.push_back(name + " (" + why + ")"); }
    void report() const;

private:
    std::vector<std::string> rows_;
};

// The line of a run's standard error in which Wine says its own machinery failed (its
// server, its prefix), or empty: under the Windows build only.
std::string wine_fault(const std::string& err);

// True when the program under test is the Windows build (run by a runner).
bool testing_windows_build();

// True when argument bytes reach the program as they are. Under Wine, arguments and file
// names cross as the UTF-8 of their code page 932 reading, in a Japanese locale, as on a
// Japanese Windows console; run(), write(), read() and exists() convert them.
bool arguments_pass_any_bytes();
// True when this argument (or file name) reaches the program under test byte for byte:
// always on Linux; under Wine when it is ASCII or has a code page 932 reading, and the
// machine has the ja_JP.UTF-8 locale.
bool argument_reaches_program(const std::string& argument);

// Standard error as the build under test ends its lines, from LF-ended text.
std::string stderr_text(const std::string& text);
// A run's standard error with its lines ended by LF, as the tests write their texts.
std::string lf_lines(const std::string& err);

// True when every line of a run's standard error is a warning about input_path: a job
// that was done says nothing else.
bool only_warnings(const std::string& err, const std::string& input_path);

// The diagnostic line "placetab: PATH: reason" as the build under test ends it.
std::string diagnostic(const std::string& path, const std::string& reason);

// The text (UTF-8, characters of the Basic Multilingual Plane) as UTF-16LE with its mark,
// as spreadsheets and some CAD tools save a table.
std::string utf16le(const std::string& utf8);
