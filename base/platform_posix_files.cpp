#ifndef _WIN32

#include "messages.h"
#include "platform.h"

#include <fcntl.h>
#include <malloc.h>
#include <limits.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

void unbuffer(std::FILE* stream)
{
    // Every read and write is already a large block; stdio's own buffer would only copy.
    std::setvbuf(stream, nullptr, _IONBF, 0);
}

identity_kind identity_of(const struct stat& info, file_identity& id)
{
    // Devices such as /dev/null may well be input and output at once.
    if (!S_ISREG(info.st_mode))
        return identity_kind::not_regular;
    id.volume = info.st_dev;
    id.index = info.st_ino;
    return identity_kind::regular;
}

// The new file a stopped job must not leave behind. A signal handler may read only what
// is set before it is armed.
char armed_path[PATH_MAX + 64];
volatile std::sig_atomic_t armed = 0;

// Every signal whose default action ends the process: a job stopped by any of them, by a
// timer, a limit, a crash or a user, leaves no new file behind. Only SIGKILL cannot be
// caught.
const int fixed_stop_signals[] = {
    SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
    SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// The fixed ones, then the real-time signals, which end the process too.
template <class Visit>
void for_each_stop_signal(Visit visit)
{
    for (int signal_number : fixed_stop_signals)
        visit(signal_number);
#ifdef SIGRTMIN
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
        visit(signal_number);
#endif
}

extern "C" void on_stop_signal(int signal_number)
{
    if (armed)
        unlink(armed_path);
    // The handler is reset on entry: the signal, raised again, ends the process as it
    // would have.
    std::raise(signal_number);
}

// Only signals that would end the process are caught: one ignored (nohup) stays ignored.
void catch_stop_signals()
{
    static bool caught = false;
    if (caught)
        return;
    caught = true;
    for_each_stop_signal([](int signal_number) {
        struct sigaction old_action;
        if (sigaction(signal_number, nullptr, &old_action) != 0 ||
            (old_action.sa_flags & SA_SIGINFO) || old_action.sa_handler != SIG_DFL)
            return;
        struct sigaction action {};
        action.sa_handler = on_stop_signal;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(signal_number, &action, nullptr);
    });
}

// Stop signals held back while the new file is made and armed, so none can come between.
class stop_signals_held {
public:
    stop_signals_held()
    {
        sigset_t held;
        sigemptyset(&held);
        for_each_stop_signal([&](int signal_number) { sigaddset(&held, signal_number); });
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~stop_signals_held() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

void disarm()
{
    armed = 0;
}

// The output truncated and written where it stands, when no new file can replace it.
int write_in_place(const char* path, std::FILE* existing, const std::string& why,
                   output_file& out, warning_list& warnings, error_record& err)
{
    if (ftruncate(fileno(existing), 0) != 0) {
        int errnum = errno;
        std::fclose(existing);
        return fail(err, path, system_reason(errnum));
    }
    out.stream = existing;
    warnings.push_back({path, say(msg::written_in_place, {{"why", why}})});
    return 0;
}

}  // namespace

identity_kind identity_of_stream(std::FILE* stream, file_identity& id)
{
    struct stat info;
    if (fstat(fileno(stream), &info) != 0)
        return errno == EBADF ? identity_kind::not_regular : identity_kind::unknown;
    return identity_of(info, id);
}

// A POSIX argument is its bytes: the path opened is the path typed.
void remember_typed_arguments(int, const char* const*) {}
void remember_typed_entry(const char*, const char*, int, bool) {}
void remember_typed_middle(const char*, const char*) {}
bool typed_apart(const char*, const char*) { return false; }

std::string path_from_folder(std::string_view folder, std::string_view path)
{
    if (folder.empty() || (!path.empty() && path.front() == '/'))
        return std::string(path);
    return std::string(folder) + std::string(path);
}

std::string_view folder_of(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::FILE* standard_input() { return stdin; }

std::FILE* scratch_file(error_record& err)
{
    // Unlinked as it is made: nothing is left behind, however the process ends.
    std::FILE* file = std::tmpfile();
    if (!file)
        fail(err, say(msg::scratch_file), system_reason(errno));
    return file;
}

bool path_exists(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0;
}

identity_kind identity_of_path(const char* path, file_identity& id)
{
    struct stat info;
    if (stat(path, &info) != 0)
        return identity_kind::not_regular;
    return identity_of(info, id);
}

namespace {

// The descriptor a name of a folder of descriptors and a name within it give: "/dev" and
// stdin, stdout, stderr; this process's own /proc/PID/fd (or its task's) and a number.
int descriptor_in(const std::string& folder, const std::string& name)
{
    if (folder == "/dev") {
        if (name == "stdin")
            return 0;
        if (name == "stdout")
            return 1;
        if (name == "stderr")
            return 2;
        return -1;
    }
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    std::string own = "/proc/" + std::to_string(getpid());
    bool own_folder = folder == own + "/fd" ||
                      (folder.rfind(own + "/task/", 0) == 0 && folder.size() > 3 &&
                       folder.compare(folder.size() - 3, 3, "/fd") == 0);
    return own_folder ? std::stoi(name) : -1;
}

}  // namespace

int descriptor_named(const char* path, bool& open_now)
{
    open_now = false;
    std::string name = path;
    // A link to such a name names it too; the descriptor's own entry is never followed,
    // as it leads to the file behind the descriptor.
    for (int hops = 0; hops < 40 && !name.empty(); ++hops) {
        std::size_t slash = name.find_last_of('/');
        std::string folder = slash == std::string::npos ? "." : name.substr(0, slash);
        if (folder.empty())
            folder = "/";
        std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
        char real_folder[PATH_MAX];
        if (!realpath(folder.c_str(), real_folder))
            return -1;
        int descriptor = descriptor_in(real_folder, base);
        if (descriptor >= 0) {
            open_now = fcntl(descriptor, F_GETFD) != -1;
            return descriptor;
        }
        char target[PATH_MAX];
        ssize_t size = readlink(name.c_str(), target, sizeof target - 1);
        if (size <= 0)
            return -1;
        target[size] = '\0';
        name = target[0] == '/' ? std::string(target) : std::string(real_folder) + "/" + target;
    }
    return -1;
}

std::FILE* stream_over_descriptor(int descriptor)
{
    int own = fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
    if (own < 0)
        return nullptr;
    // "w" neither truncates nor changes the mode the descriptor was opened in.
    std::FILE* stream = fdopen(own, "wb");
    if (!stream) {
        int errnum = errno;
        close(own);
        errno = errnum;
        return nullptr;
    }
    unbuffer(stream);
    return stream;
}

std::FILE* open_input_file(const char* path, error_record& err)
{
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream) {
        fail(err, path, system_reason(errno));
        return nullptr;
    }
    // A folder opens for reading here; refuse it before anything else is opened.
    struct stat info;
    if (fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(stream);
        fail(err, path, say(msg::is_a_folder));
        return nullptr;
    }
    unbuffer(stream);
    return stream;
}

std::FILE* open_existing_output(const char* path, bool& absent, error_record& err)
{
    absent = false;
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        int errnum = errno;
        std::size_t length = std::strlen(path);
        // "out.txt/" names a folder that is not there, not a file to make.
        if (errnum == ENOENT && length != 0 && path[length - 1] != '/') {
            absent = true;
            return nullptr;
        }
        fail(err, path, errnum == EISDIR ? say(msg::is_a_folder) : system_reason(errnum));
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, "wb");
    if (!stream) {
        int errnum = errno;
        close(fd);
        fail(err, path, system_reason(errnum));
        return nullptr;
    }
    unbuffer(stream);
    return stream;
}


int begin_output(const char* path, std::FILE* existing, output_file& out,
                 warning_list& warnings, error_record& err)
{
    struct stat old_info {};
    if (existing && fstat(fileno(existing), &old_info) != 0) {
        int errnum = errno;
        std::fclose(existing);
        return fail(err, path, system_reason(errnum));
    }
    // A symbolic link stays a link: its target gets the table.
    out.final_path = path;
    struct stat link_info;
    if (lstat(path, &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
        char target[PATH_MAX];
        if (!existing || !realpath(path, target)) {
            // A link to nothing: the file it names is made where it points, as ever.
            std::FILE* stream = existing ? existing : std::fopen(path, "wb");
            if (!stream)
                return fail(err, path, system_reason(errno));
            unbuffer(stream);
            out.stream = stream;
            return 0;
        }
        out.final_path = target;
    }

    std::size_t name_at = out.final_path.rfind('/');
    name_at = name_at == std::string::npos ? 0 : name_at + 1;
    // A name too long for the folder is shortened: the new file only has to be unique.
    std::string name = out.final_path.substr(name_at, 200);
    std::string pattern = out.final_path.substr(0, name_at) + "." + name + ".placetab-XXXXXX";

    int fd;
    {
        stop_signals_held held;
        catch_stop_signals();
        fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0 && pattern.size() < sizeof armed_path) {
            std::memcpy(armed_path, pattern.c_str(), pattern.size() + 1);
            armed = 1;
        }
    }
    if (fd < 0) {
        int errnum = errno;
        // Only a folder that refuses new files is written in place; a passing shortage
        // (descriptors, space, memory) fails the job and leaves the output as it was.
        bool folder_refuses = errnum == EACCES || errnum == EPERM || errnum == EROFS;
        std::string why = say(msg::no_new_file, {{"reason", system_reason(errnum)}});
        if (existing && folder_refuses)
            return write_in_place(path, existing, why, out, warnings, err);
        if (existing) {
            std::fclose(existing);
            return fail(err, path, why);
        }
        return fail(err, path, system_reason(errnum));
    }
    out.new_path = pattern;

    // The new file takes the old one's owner and permission bits, or a new file's.
    bool owner_kept = true;
    mode_t mode;
    if (existing) {
        if (old_info.st_uid != geteuid() || old_info.st_gid != getegid())
            owner_kept = fchown(fd, old_info.st_uid, old_info.st_gid) == 0;
        mode = old_info.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (!owner_kept || fchmod(fd, mode) != 0) {
        int errnum = errno;
        close(fd);
        unlink(out.new_path.c_str());
        disarm();
        out.new_path.clear();
        if (existing)
            return write_in_place(path, existing,
                                  owner_kept ? say(msg::permissions_not_given,
                                                       {{"reason", system_reason(errnum)}})
                                             : say(msg::another_users),
                                  out, warnings, err);
        return fail(err, path, system_reason(errnum));
    }
    if (existing) {
        std::fclose(existing);
        if (old_info.st_nlink > 1)
            warnings.push_back({path, other_links_warning(old_info.st_nlink)});
    }
    out.stream = fdopen(fd, "wb");
    if (!out.stream) {
        int errnum = errno;
        close(fd);
        unlink(out.new_path.c_str());
        disarm();
        out.new_path.clear();
        return fail(err, path, system_reason(errnum));
    }
    unbuffer(out.stream);
    return 0;
}


void set_aside_room(output_file& out, std::uint64_t bytes)
{
#ifdef FALLOC_FL_KEEP_SIZE
    struct rlimit limit;
    if (!out.stream || out.new_path.empty() || getrlimit(RLIMIT_FSIZE, &limit) != 0 ||
        limit.rlim_cur != RLIM_INFINITY || bytes > static_cast<std::uint64_t>(INT64_MAX))
        return;
    // Past the file's end, which stays where the writes leave it: a job stopped halfway
    // leaves no bytes it did not write. A file system that cannot refuses, and the writes
    // go on as ever; one short of space may have set part aside, given back all the same.
    (void)fallocate(fileno(out.stream), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes));
    out.room_set_aside = true;
#else
    (void)out, (void)bytes;
#endif
}

void give_back_room(output_file& out)
{
    // Cut at its own size, the file lets the blocks past its end go. Should that fail, the
    // bytes are still all there and right; only the room stays taken.
    struct stat info;
    if (std::fflush(out.stream) == 0 && fstat(fileno(out.stream), &info) == 0)
        (void)!ftruncate(fileno(out.stream), info.st_size);
    out.room_set_aside = false;
}

int replace_with_new_file(const native_path& new_path, const native_path& final_path)
{
#ifdef RENAME_EXCHANGE
    // Where the old file can trade names with the new one, it does, and is then removed:
    // as much one step as a rename, without the writing of the whole new file that ext4
    // starts inside a rename over an existing file (84 ms of it for a table of 150 MB). No
    // old file, or a file system that cannot exchange, takes the plain rename.
    const char* fresh = new_path.c_str();
    const char* target = final_path.c_str();
    if (renameat2(AT_FDCWD, fresh, AT_FDCWD, target, RENAME_EXCHANGE) == 0) {
        if (unlink(fresh) == 0) {
            disarm();
            return 0;
        }
        // What took the old file's place cannot be removed (a folder put there since it
        // was opened): the names go back, and the rename says what is wrong. Were they to
        // stay traded, the rename would put the old file back over the new one.
        int errnum = errno;
        if (renameat2(AT_FDCWD, fresh, AT_FDCWD, target, RENAME_EXCHANGE) != 0)
            return errnum;
    }
#endif
    if (std::rename(new_path.c_str(), final_path.c_str()) == 0) {
        disarm();
        return 0;
    }
    return errno;
}

void remove_new_file(const native_path& new_path)
{
    unlink(new_path.c_str());
    disarm();
}

#endif
