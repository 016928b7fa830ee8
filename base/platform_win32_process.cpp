#ifdef _WIN32

// The process's side of the platform on Windows: reserved room, the standard streams,
// memory and threads, and plain reads and writes.

#include "message_locale.h"
#include "platform.h"
#include "platform_win32.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>

char* reserve_room(std::size_t size, std::size_t most, std::size_t& room_size)
{
    // As much as the address space has in one piece, up to most.
    for (std::size_t want = most; want >= size && want != 0; want -= want / 8) {
        void* room = VirtualAlloc(nullptr, want, MEM_RESERVE, PAGE_NOACCESS);
        if (!room)
            continue;
        if (!VirtualAlloc(room, size, MEM_COMMIT, PAGE_READWRITE)) {
            VirtualFree(room, 0, MEM_RELEASE);
            return nullptr;
        }
        room_size = want;
        return static_cast<char*>(room);
    }
    return nullptr;
}

bool grow_room(char* room, std::size_t size)
{
    return VirtualAlloc(room, size, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

void release_room(char* room)
{
    VirtualFree(room, 0, MEM_RELEASE);
}

// The Windows C library gives a closed standard stream no descriptor that a file could
// take, so there is nothing to fill.
void guard_standard_streams() {}

bool standard_output_closed()
{
    return false;
}

void set_binary_stdout()
{
    _setmode(_fileno(stdout), _O_BINARY);
}

// A job object's memory limit is the one Windows has; the tests do not set it, and a
// thread of the pass that cannot get memory goes on as one thread would anyway.
std::uint64_t address_space_left()
{
    return UINT64_MAX;
}

// The program's own header sets the stack threads reserve.
void fit_threads_to_memory() {}

unsigned usable_cores()
{
    DWORD_PTR process_mask, system_mask;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask))
        return 1;
    unsigned count = 0;
    for (; process_mask != 0; process_mask &= process_mask - 1)
        ++count;
    return count ? count : 1;
}

std::ptrdiff_t read_some(std::FILE* stream, char* buffer, std::size_t capacity)
{
    constexpr std::size_t most = 1u << 30;
    int got = _read(_fileno(stream), buffer, static_cast<unsigned>(capacity < most ? capacity : most));
    return got;
}

int write_message_line(std::FILE* stream, std::string_view text)
{
    // Through the C library a Wine console showed Shift-JIS as mojibake, while the same
    // bytes written as tables are (WriteFile) show right: so written the same way.
    std::string line(text);
    line += "\r\n";
    return write_all(stream, line.data(), line.size());
}

int write_all(std::FILE* stream, const char* bytes, std::size_t size)
{
    // The C library says "Invalid argument" of a full disk: the system's own error is
    // mapped here instead. Whatever stdio holds goes first, so the order stays.
    if (std::fflush(stream) != 0)
        return -1;
    HANDLE handle = handle_of(stream);
    while (size > 0) {
        DWORD chunk = size < (DWORD{1} << 30) ? static_cast<DWORD>(size) : DWORD{1} << 30;
        DWORD wrote = 0;
        if (!WriteFile(handle, bytes, chunk, &wrote, nullptr)) {
            errno = errno_of(GetLastError());
            return -1;
        }
        if (wrote == 0) {
            // A disk that takes nothing more without an error is full.
            errno = ENOSPC;
            return -1;
        }
        bytes += wrote;
        size -= wrote;
    }
    return 0;
}

bool regular_file_size(std::FILE* stream, std::uint64_t& size)
{
    HANDLE handle = handle_of(stream);
    LARGE_INTEGER bytes;
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileSizeEx(handle, &bytes))
        return false;
    size = static_cast<std::uint64_t>(bytes.QuadPart);
    return true;
}

message_locale platform_message_locale()
{
    message_locale locale;
    UINT page = GetConsoleOutputCP();  // 0: no console
    bool japanese = page == 932 ||
                    (page == 0 && PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE);
    if (japanese)
        locale.language = message_language::japanese;
    // A Japanese console reads Shift-JIS; one set to UTF-8 (chcp 65001) reads UTF-8.
    locale.encoding = page == 65001 ? message_encoding::utf8 : message_encoding::shift_jis;
    return with_language_setting(locale, std::getenv("PLACETAB_LANG"));
}

#endif
