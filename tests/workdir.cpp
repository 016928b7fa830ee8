#include "workdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <iconv.h>
#include <locale.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {

std::string env_or(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// What Wine prints when its own machinery failed under the program (its server went away,
// its prefix was being made or updated): never a text placetab writes. An unhandled
// exception is not among them: that is the program's own fault.
constexpr const char* wine_fault_marks[] = {
    "wine client error", "wineserver", "wine: configuration in",
    "wine: created the configuration directory", "wine: could not open working directory",
    "could not connect to the wine server"};

// The expected texts are English: the program under test speaks it unless a case asks
// for another language (PLACETAB_LANG in its environment, as `env` sets it).
const bool english_by_default = [] { return setenv("PLACETAB_LANG", "en", 0) == 0; }();

std::string slurp_fd(int fd)
{
    std::string text;
    char block[65536];
    ssize_t got;
    while ((got = ::read(fd, block, sizeof block)) > 0)
        text.append(block, got);
    return text;
}

}  // namespace

bool testing_windows_build()
{
    return !env_or("PLACETAB_RUNNER", "").empty();
}

bool arguments_pass_any_bytes()
{
    return !testing_windows_build();
}

namespace {

bool is_ascii_text(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// text converted between encodings; false when it is not valid in the first.
bool convert(const char* to, const char* from, const std::string& text, std::string& out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string in = text;
    out.assign(text.size() * 4 + 4, '\0');
    char* in_p = in.data();
    char* out_p = out.data();
    std::size_t in_left = in.size(), out_left = out.size();
    bool ok = iconv(cd, &in_p, &in_left, &out_p, &out_left) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    out.resize(out.size() - out_left);
    return ok;
}

// The Windows build runs under Wine in a Japanese locale: code page 932 for the program,
// UTF-8 on the Unix side. A text crosses when it has a code page 932 reading that comes
// back the same way.
bool crosses_code_page(const std::string& text, std::string& unix_text)
{
    static const bool japanese = [] {
        locale_t japanese_locale = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", nullptr);
        if (japanese_locale)
            freelocale(japanese_locale);
        return japanese_locale != nullptr;
    }();
    std::string back;
    return japanese && convert("UTF-8", "CP932", text, unix_text) &&
           convert("CP932", "UTF-8", unix_text, back) && back == text;
}

// What the Unix side must pass or name for the program to see text.
std::string unix_form(const std::string& text)
{
    std::string unix_text;
    if (arguments_pass_any_bytes() || is_ascii_text(text) || !crosses_code_page(text, unix_text))
        return text;
    return unix_text;
}

}  // namespace

bool argument_reaches_program(const std::string& argument)
{
    std::string unix_text;
    return arguments_pass_any_bytes() || is_ascii_text(argument) ||
           crosses_code_page(argument, unix_text);
}

workdir::workdir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "placetab-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

workdir::~workdir()
{
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void workdir::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream file(path_ + "/" + unix_form(name), std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string workdir::read(const std::string& name) const
{
    std::ifstream file(path_ + "/" + unix_form(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool workdir::exists(const std::string& name) const
{
    struct stat info;
    return lstat((path_ + "/" + unix_form(name)).c_str(), &info) == 0;
}

bool workdir::make_folder(const std::string& name) const
{
    return mkdir((path_ + "/" + unix_form(name)).c_str(), 0700) == 0;
}

std::vector<std::string> workdir::listing() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int workdir::spawn(const std::vector<std::string>& args, const std::string& stdout_target,
                   bool append, run_result& result,
                   const std::vector<std::string>& starter) const
{
    std::vector<std::string> argv = starter;
    std::string runner = env_or("PLACETAB_RUNNER", "");
    argv.push_back(runner.empty() ? env_or("PLACETAB_BIN", "placetab") : runner);
    for (const std::string& a : args)
        argv.push_back(unix_form(a));

    for (const std::string& a : argv) {
        if (!result.command.empty())
            result.command += ' ';
        result.command.append("'").append(a).append("'");
    }

    // Output goes to files, so a large one cannot fill a pipe and stall the child.
    std::string err_path = path_ + "/.stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (stdout_target.empty())
        posix_spawn_file_actions_addclose(&actions, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, stdout_target.c_str(),
                                         O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    // The program runs inside the folder, so tests can use relative paths; the signals
    // that stop a job act as they would from a shell.
    posix_spawn_file_actions_addchdir_np(&actions, path_.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        sigaddset(&defaults, signal_number);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> raw;
    for (std::string& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid;
    int spawned = posix_spawnp(&pid, raw[0], &actions, &attributes, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + result.command);
    return pid;
}

void workdir::collect(int pid, bool stdout_kept, run_result& result, int wstatus) const
{
    if (wstatus < 0)
        waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);

    std::string out_path = path_ + "/.stdout", err_path = path_ + "/.stderr";
    int fd;
    if (stdout_kept) {
        fd = ::open(out_path.c_str(), O_RDONLY);
        result.out = slurp_fd(fd);
        ::close(fd);
    }
    fd = ::open(err_path.c_str(), O_RDONLY);
    result.err = slurp_fd(fd);
    ::close(fd);
    unlink(out_path.c_str());
    unlink(err_path.c_str());
}

std::string wine_fault(const std::string& err)
{
    if (!testing_windows_build())
        return {};
    for (const char* mark : wine_fault_marks) {
        std::size_t at = err.find(mark);
        if (at == std::string::npos)
            continue;
        std::size_t begin = err.rfind('\n', at);
        begin = begin == std::string::npos ? 0 : begin + 1;
        std::size_t end = err.find_first_of("\r\n", at);
        return err.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
    return {};
}

namespace {

// Says, on the test's own stderr and in PLACETAB_WINE_LOG when set, that a run is done
// again because Wine failed under it.
void log_wine_rerun(const run_result& first, const std::string& fault)
{
    std::string line = "wine fault, not placetab's: \"" + fault + "\" (status " +
                       std::to_string(first.status) + "); run once more: " + first.command;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::string log = env_or("PLACETAB_WINE_LOG", "");
    if (!log.empty()) {
        std::ofstream file(log, std::ios::app);
        file << line << '\n';
    }
}

}  // namespace

run_result workdir::run(const std::vector<std::string>& args, const std::string& stdout_path,
                        bool append) const
{
    std::string out_target = stdout_path.empty()          ? path_ + "/.stdout"
                             : stdout_path == closed_stdout ? std::string()
                             : stdout_path[0] == '/'       ? stdout_path
                                                           : path_ + "/" + stdout_path;
    // Only a fault that Wine itself names is run again, and only once: a wrong result never.
    for (int attempt = 0;; ++attempt) {
        run_result result{};
        int pid = spawn(args, out_target, append, result);
        collect(pid, stdout_path.empty(), result);
        std::string fault = wine_fault(result.err);
        if (fault.empty() || attempt == 1)
            return result;
        log_wine_rerun(result, fault);
    }
}

run_result workdir::run_under(const std::vector<std::string>& starter,
                              const std::vector<std::string>& args) const
{
    for (int attempt = 0;; ++attempt) {
        run_result result{};
        int pid = spawn(args, path_ + "/.stdout", false, result, starter);
        collect(pid, true, result);
        std::string fault = wine_fault(result.err);
        if (fault.empty() || attempt == 1)
            return result;
        log_wine_rerun(result, fault);
    }
}

fed_run::fed_run(const workdir& dir, const std::string& fifo_name,
                 const std::vector<std::string>& args)
    : dir_(dir)
{
    std::string fifo_path = dir.path() + "/" + fifo_name;
    if (mkfifo(fifo_path.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
    // A program that stops reading must not stop the test.
    signal(SIGPIPE, SIG_IGN);
    // The writing end is open before the program starts, so it never finds the FIFO
    // without a writer, which reads as its end (Wine opens it without waiting for one).
    // Opened for reading too, which does not wait; the test never reads it.
    // Writes do not wait either, so a program that has ended cannot stall them.
    fifo_ = ::open(fifo_path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    pid_ = dir.spawn(args, dir.path() + "/.stdout", false, result_);
}

fed_run::~fed_run()
{
    if (pid_ > 0) {
        if (ended_status_ < 0)
            kill(pid_, SIGKILL);
        finish();
    }
}

void fed_run::limit(int resource, unsigned long long value) const
{
    struct rlimit bound {value, value};
    prlimit(pid_, static_cast<__rlimit_resource>(resource), &bound, nullptr);
}

bool fed_run::feed(const std::string& bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        ssize_t wrote = ::write(fifo_, bytes.data() + at, bytes.size() - at);
        if (wrote > 0) {
            at += static_cast<std::size_t>(wrote);
            continue;
        }
        if (errno != EAGAIN)
            return false;
        // The pipe is full: wait for the program to read, unless it has ended.
        int wstatus;
        if (ended_status_ >= 0 || waitpid(pid_, &wstatus, WNOHANG) == pid_) {
            if (ended_status_ < 0)
                ended_status_ = wstatus;
            return false;
        }
        struct pollfd room {fifo_, POLLOUT, 0};
        poll(&room, 1, 10);
    }
    return true;
}

bool workdir::wait_for_name(const std::string& prefix) const
{
    for (int tries = 0; tries < 3000; ++tries) {
        for (const std::string& name : listing())
            if (name.compare(0, prefix.size(), prefix) == 0)
                return true;
        usleep(10000);
    }
    return false;
}

void fed_run::send(int signal_number) const
{
    kill(pid_, signal_number);
}

bool fed_run::ended_by_itself()
{
    if (ended_status_ >= 0)
        return true;
    for (int tries = 0; tries < 3000; ++tries) {
        int wstatus;
        if (waitpid(pid_, &wstatus, WNOHANG) == pid_) {
            ended_status_ = wstatus;
            return true;
        }
        usleep(10000);
    }
    return false;
}

run_result fed_run::finish()
{
    if (fifo_ >= 0)
        ::close(fifo_);
    fifo_ = -1;
    if (pid_ > 0)
        dir_.collect(pid_, true, result_, ended_status_);
    pid_ = -1;
    return result_;
}

held_file::held_file(const workdir& dir, const std::string& name) : dir_(dir)
{
    std::string runner = env_or("PLACETAB_RUNNER", "");
    std::string helper = runner.substr(0, runner.rfind('/') + 1) + "run_windows_hold_file.sh";
    std::string unix_name = unix_form(name);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
    char* argv[] = {helper.data(), unix_name.data(), nullptr};
    pid_t pid;
    int spawned = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return;
    pid_ = pid;
    held_ = dir.wait_for_name("held");
}

held_file::~held_file()
{
    release();
}

void held_file::release()
{
    if (pid_ < 0)
        return;
    dir_.write("release", "");
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    unlink((dir_.path() + "/held").c_str());
    unlink((dir_.path() + "/release").c_str());
}

std::string workdir::describe(const run_result& r) const
{
    std::ostringstream text;
    text << "command: " << r.command << "\nfolder: " << path_ << "\nstatus: " << r.status
         << "\nstdout: [" << r.out << "]\nstderr: [" << r.err << "]";
    std::string fault = wine_fault(r.err);
    if (!fault.empty())
        text << "\nWine's own fault, not placetab's (twice in a row): " << fault;
    return text.str();
}

void skipped_rows::report() const
{
    if (rows_.empty())
        return;
    std::string names;
    for (const std::string& row : rows_)
        names += (names.empty() ? "" : "; ") + row;
    GTEST_SKIP() << rows_.size() << (rows_.size() == 1 ? " row" : " rows")
                 << " skipped on this build: " << names;
}

std::string stderr_text(const std::string& text)
{
    // Standard error stays in text mode on Windows.
    return testing_windows_build() ? crlf(text) : text;
}

bool only_warnings(const std::string& err, const std::string& input_path)
{
    const std::string head = "placetab: " + input_path + ": warning: ";
    for (std::size_t at = 0; at < err.size();) {
        std::size_t end = err.find('\n', at);
        if (end == std::string::npos || err.compare(at, head.size(), head) != 0)
            return false;
        at = end + 1;
    }
    return true;
}

std::string diagnostic(const std::string& path, const std::string& reason)
{
    // Standard error stays in text mode on Windows.
    return "placetab: " + path + ": " + reason + (testing_windows_build() ? "\r\n" : "\n");
}

std::string utf16le(const std::string& utf8)
{
    std::string out = "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        unsigned code = c;
        std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
        if (length == 2)
            code = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        else if (length == 3)
            code = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6 |
                   (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
        out += static_cast<char>(code & 0xFF);
        out += static_cast<char>(code >> 8);
        i += length;
    }
    return out;
}

std::string lf_lines(const std::string& err)
{
    std::string out;
    for (std::size_t i = 0; i < err.size(); ++i)
        if (!(err[i] == '\r' && i + 1 < err.size() && err[i + 1] == '\n'))
            out += err[i];
    return out;
}
