#ifndef _WIN32

// The process's side of the platform on POSIX: reserved room, the standard streams,
// memory and threads, and plain reads and writes.

#include "message_locale.h"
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
#include <cstdio>
#include <cstdlib>
#include <cstring>

char* reserve_room(std::size_t, std::size_t, std::size_t& room_size)
{
    room_size = 0;
    return nullptr;
}

bool grow_room(char*, std::size_t)
{
    return false;
}

void release_room(char*) {}

namespace {
bool stdout_was_closed = false;
}

void guard_standard_streams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == 1)
            stdout_was_closed = true;
        int null_fd = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null_fd >= 0 && null_fd != fd) {
            dup2(null_fd, fd);
            close(null_fd);
        }
    }
}

bool standard_output_closed()
{
    return stdout_was_closed;
}

void set_binary_stdout() {}

std::uint64_t address_space_left()
{
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return UINT64_MAX;
    // The first number of statm is the pages mapped now.
    int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return UINT64_MAX;
    char text[128];
    ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0)
        return UINT64_MAX;
    text[got] = '\0';
    std::uint64_t used = std::strtoull(text, nullptr, 10) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    return used < limit.rlim_cur ? limit.rlim_cur - used : 0;
}

void fit_threads_to_memory()
{
#ifdef __GLIBC__
    // The per-line work keeps little on the stack: 1 MiB is many times what it needs.
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    if (pthread_attr_setstacksize(&attributes, std::size_t{1} << 20) == 0)
        pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
    // Each heap of a thread's own reserves 64 MiB of address space up front; without a
    // limit that costs nothing, and the threads keep out of each other's way.
    if (address_space_left() != UINT64_MAX)
        mallopt(M_ARENA_MAX, 1);
#endif
}

unsigned usable_cores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

std::ptrdiff_t read_some(std::FILE* stream, char* buffer, std::size_t capacity)
{
    for (;;) {
        ssize_t got = read(fileno(stream), buffer, capacity);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

int write_all(std::FILE* stream, const char* bytes, std::size_t size)
{
    return std::fwrite(bytes, 1, size, stream) == size ? 0 : -1;
}

int write_message_line(std::FILE* stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
                   std::fputc('\n', stream) != EOF && std::fflush(stream) == 0
               ? 0
               : -1;
}

bool regular_file_size(std::FILE* stream, std::uint64_t& size)
{
    struct stat info;
    if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

message_locale platform_message_locale()
{
    // POSIX's order: LC_ALL over LC_MESSAGES over LANG; an empty one is not set.
    const char* name = "";
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    return with_language_setting(locale_named(name), std::getenv("PLACETAB_LANG"));
}

#endif
