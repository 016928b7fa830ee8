#pragma once

#include <string>
#include <vector>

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
    workdir();
    ~workdir();
    workdir(const workdir&) = delete;
    workdir& operator=(const workdir&) = delete;

    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The names in the folder, sorted, as the file system spells them.
    std::vector<std::string> listing() const;
    // Runs the program in the folder; standard output goes to stdout_path when one is given
    // (such as /dev/full, or a file of the folder, appended to with append), and is then
    // not kept.
    run_result run(const std::vector<std::string>& args, const std::string& stdout_path = "",
                   bool append = false) const;
    // Describes a run for a failure message: command, folder, status and both streams.
    std::string describe(const run_result& r) const;

private:
    std::string path_;
};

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

// text with every LF made CR LF: the form of every line the program writes.
std::string crlf(const std::string& text);

// Standard error as the build under test ends its lines, from LF-ended text.
std::string stderr_text(const std::string& text);

// True when every line of a run's standard error is a warning about input_path: a job
// that was done says nothing else.
bool only_warnings(const std::string& err, const std::string& input_path);

// The diagnostic line "placetab: PATH: reason" as the build under test ends it.
std::string diagnostic(const std::string& path, const std::string& reason);
