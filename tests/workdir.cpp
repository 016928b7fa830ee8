#include "workdir.h"

#include <fcntl.h>
#include <iconv.h>
#include <locale.h>
#include <spawn.h>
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

std::vector<std::string> workdir::listing() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

run_result workdir::run(const std::vector<std::string>& args, const std::string& stdout_path,
                        bool append) const
{
    std::vector<std::string> argv;
    std::string runner = env_or("PLACETAB_RUNNER", "");
    argv.push_back(runner.empty() ? env_or("PLACETAB_BIN", "placetab") : runner);
    for (const std::string& a : args)
        argv.push_back(unix_form(a));

    run_result result{};
    for (const std::string& a : argv) {
        if (!result.command.empty())
            result.command += ' ';
        result.command.append("'").append(a).append("'");
    }

    // Output goes to files, so a large one cannot fill a pipe and stall the child.
    std::string out_path = path_ + "/.stdout", err_path = path_ + "/.stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string out_target = stdout_path.empty() ? out_path
                             : stdout_path[0] == '/' ? stdout_path
                                                     : path_ + "/" + stdout_path;
    posix_spawn_file_actions_addopen(&actions, 1, out_target.c_str(),
                                     O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    // The program runs inside the folder, so tests can use relative paths.
    posix_spawn_file_actions_addchdir_np(&actions, path_.c_str());
    std::vector<char*> raw;
    for (std::string& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid;
    int spawned = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + result.command);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);

    int fd;
    if (stdout_path.empty()) {
        fd = ::open(out_path.c_str(), O_RDONLY);
        result.out = slurp_fd(fd);
        ::close(fd);
    }
    fd = ::open(err_path.c_str(), O_RDONLY);
    result.err = slurp_fd(fd);
    ::close(fd);
    unlink(out_path.c_str());
    unlink(err_path.c_str());
    return result;
}

std::string workdir::describe(const run_result& r) const
{
    std::ostringstream text;
    text << "command: " << r.command << "\nfolder: " << path_ << "\nstatus: " << r.status
         << "\nstdout: [" << r.out << "]\nstderr: [" << r.err << "]";
    return text.str();
}

std::string crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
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
