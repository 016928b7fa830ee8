#ifdef _WIN32

#include "messages.h"
#include "platform.h"
#include "platform_win32.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

void unbuffer(std::FILE* stream)
{
    // Every read and write is already a large block; stdio's own buffer would only copy.
    std::setvbuf(stream, nullptr, _IONBF, 0);
}

bool is_separator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// The path in the form the system opens at any length: a full path of 248 characters or
// more (the folder limit) goes in the \\?\ form, which takes no relative parts; others,
// devices such as NUL among them, stand as given.
std::wstring system_path(const char* path)
{
    std::wstring wide = wide_text(path);
    if (wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0)
        return wide;
    DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return wide;
    std::wstring full(size, L'\0');
    size = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    full.resize(size);
    if (full.size() < 248)
        return wide;
    if (full.size() > 2 && full[1] == L':' && is_separator(full[2]))
        return L"\\\\?\\" + full;
    if (full.rfind(L"\\\\", 0) == 0 && full.rfind(L"\\\\.\\", 0) != 0 &&
        full.rfind(L"\\\\?\\", 0) != 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return wide;
}

// errno for a system error, as the C library maps them, so reasons read as its do.

bool is_folder(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Why a path could not be opened. A path ending in a separator names a folder: the
// system says only "Invalid argument" of it, so say what stands there instead.
std::string open_failure_reason(const std::wstring& path, DWORD error)
{
    if (is_folder(path))
        return say(msg::is_a_folder);
    if (!path.empty() && is_separator(path.back())) {
        std::wstring name = path.substr(0, path.size() - 1);
        DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return system_reason(ENOENT);
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return system_reason(ENOTDIR);
    }
    return system_reason(errno_of(error));
}

std::FILE* stream_of(HANDLE handle, bool writing)
{
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                             (writing ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, writing ? "wb" : "rb");
    if (!stream) {
        _close(fd);
        return nullptr;
    }
    unbuffer(stream);
    return stream;
}

std::uint64_t as_number(const FILETIME& time)
{
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

identity_kind identity_of_handle(HANDLE handle, file_identity& id)
{
    // Only a file on disk can be destroyed by opening it for writing.
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK)
        return identity_kind::not_regular;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(handle, &info)) {
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return identity_kind::not_regular;
        id.volume = info.dwVolumeSerialNumber;
        id.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        id.volume_known = true;
        id.created = as_number(info.ftCreationTime);
        return identity_kind::regular;
    }
    // Wine answers the call above for no inherited handle, but gives the file id (with the
    // volume as 0) and the times.
    FILE_ID_INFO file_id;
    FILE_BASIC_INFO basic;
    if (!GetFileInformationByHandleEx(handle, FileIdInfo, &file_id, sizeof file_id) ||
        !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        return identity_kind::unknown;
    if (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return identity_kind::not_regular;
    std::uint64_t low, high;
    std::memcpy(&low, file_id.FileId.Identifier, sizeof low);
    std::memcpy(&high, file_id.FileId.Identifier + 8, sizeof high);
    id.volume = file_id.VolumeSerialNumber;
    id.index = low ^ (high * 0x9e3779b97f4a7c15u);
    id.volume_known = file_id.VolumeSerialNumber != 0;
    id.created = static_cast<std::uint64_t>(basic.CreationTime.QuadPart);
    return identity_kind::regular;
}

// The attributes a new file takes from the one it replaces.
DWORD kept_attributes(HANDLE handle)
{
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic;
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & kept) == 0)
        return FILE_ATTRIBUTE_NORMAL;
    return basic.FileAttributes & kept;
}

// The new file a stopped job must not leave behind. The console handler runs on a thread
// of its own: it reads only what is set before the file is armed. The file is open for
// deleting, so it goes when the process ends.
wchar_t armed_path[32768 + 64];
volatile LONG armed = 0;

// Windows' own status for a program that Ctrl-C ended (STATUS_CONTROL_C_EXIT).
constexpr UINT stopped_status = 0xC000013A;

BOOL WINAPI on_console_event(DWORD)
{
    if (armed)
        DeleteFileW(armed_path);
    // Every event (Ctrl-C, Ctrl-Break, a console closed, a logoff, a shutdown) ends the job
    // as failed, so "if errorlevel 1" sees it: left to the default, Wine ends the process
    // with status 0. Ended at once, as the event would: no lock the job holds is waited on.
    TerminateProcess(GetCurrentProcess(), stopped_status);
    return TRUE;
}

void disarm()
{
    InterlockedExchange(&armed, 0);
}

int write_in_place(const char* path, std::FILE* existing, const std::string& why,
                   output_file& out, warning_list& warnings, error_record& err)
{
    HANDLE handle = handle_of(existing);
    if (SetFilePointer(handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !SetEndOfFile(handle)) {
        DWORD error = GetLastError();
        std::fclose(existing);
        return fail(err, path, system_reason(errno_of(error)));
    }
    out.stream = existing;
    warnings.push_back({path, say(msg::written_in_place, {{"why", why}})});
    return 0;
}

}  // namespace

HANDLE handle_of(std::FILE* stream)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

int errno_of(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_NETWORK_ACCESS_DENIED:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_NOT_ENOUGH_QUOTA:
    case ERROR_WORKING_SET_QUOTA:
        return ENOMEM;
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_DEV_NOT_EXIST:
        return EIO;
    default:
        return EINVAL;
    }
}


identity_kind identity_of_stream(std::FILE* stream, file_identity& id)
{
    return identity_of_handle(handle_of(stream), id);
}

bool path_exists(const char* path)
{
    return GetFileAttributesW(system_path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

identity_kind identity_of_path(const char* path, file_identity& id)
{
    // No access rights asked: only the file's information is read. Backup semantics let
    // a folder be opened too.
    HANDLE handle = CreateFileW(system_path(path).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return identity_kind::not_regular;
    identity_kind kind = identity_of_handle(handle, id);
    CloseHandle(handle);
    return kind;
}

// Windows names no descriptor by a path: CON and the like are devices, written directly.
int descriptor_named(const char*, bool& open_now)
{
    open_now = false;
    return -1;
}

std::FILE* stream_over_descriptor(int)
{
    errno = EBADF;
    return nullptr;
}

// Absolute: from a drive's root (C:\, \\server) or the current drive's (\). A drive's own
// current folder (C:board) is taken as it is, since joining it would change its meaning.
std::string path_from_folder(std::string_view folder, std::string_view path)
{
    bool absolute = (!path.empty() && (path.front() == '\\' || path.front() == '/')) ||
                    (path.size() >= 2 && path[1] == ':');
    if (folder.empty() || absolute)
        return std::string(path);
    return std::string(folder) + std::string(path);
}

std::string_view folder_of(std::string_view path)
{
    std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

std::FILE* standard_input()
{
    _setmode(_fileno(stdin), _O_BINARY);
    return stdin;
}

std::FILE* scratch_file(error_record& err)
{
    // The C library's tmpfile() makes its file in the drive's root, which a user may not
    // write: the user's own temporary folder instead, deleted when the handle closes.
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"plt", 0, name) == 0) {
        fail(err, say(msg::scratch_file), system_reason(errno_of(GetLastError())));
        return nullptr;
    }
    HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        DeleteFileW(name);
        fail(err, say(msg::scratch_file), system_reason(errno_of(error)));
        return nullptr;
    }
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
    std::FILE* file = descriptor < 0 ? nullptr : _fdopen(descriptor, "w+b");
    if (!file) {
        if (descriptor >= 0)
            _close(descriptor);
        else
            CloseHandle(handle);
        fail(err, say(msg::scratch_file), system_reason(EMFILE));
    }
    return file;
}

std::FILE* open_input_file(const char* path, error_record& err)
{
    std::wstring name = system_path(path);
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        fail(err, path, open_failure_reason(name, GetLastError()));
        return nullptr;
    }
    std::FILE* stream = stream_of(handle, false);
    if (!stream)
        fail(err, path, system_reason(errno));
    return stream;
}

std::FILE* open_existing_output(const char* path, bool& absent, error_record& err)
{
    absent = false;
    std::wstring name = system_path(path);
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND && !name.empty() && !is_separator(name.back())) {
            absent = true;
            return nullptr;
        }
        fail(err, path, open_failure_reason(name, error));
        return nullptr;
    }
    std::FILE* stream = stream_of(handle, true);
    if (!stream)
        fail(err, path, system_reason(errno));
    return stream;
}


int begin_output(const char* path, std::FILE* existing, output_file& out,
                 warning_list& warnings, error_record& err)
{
    out.final_path = system_path(path);
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (existing) {
        HANDLE handle = handle_of(existing);
        attributes = kept_attributes(handle);
        // A symbolic link stays a link: its target gets the table.
        DWORD own = GetFileAttributesW(out.final_path.c_str());
        if (own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT)) {
            DWORD size = GetFinalPathNameByHandleW(handle, nullptr, 0, VOLUME_NAME_DOS);
            std::wstring target(size, L'\0');
            if (size == 0 ||
                (size = GetFinalPathNameByHandleW(handle, target.data(), size, VOLUME_NAME_DOS)) == 0)
                return write_in_place(path, existing, say(msg::link_target_missing), out,
                                      warnings, err);
            target.resize(size);
            out.final_path = target;
        }
    }

    std::size_t name_at = out.final_path.find_last_of(L"\\/:");
    name_at = name_at == std::wstring::npos ? 0 : name_at + 1;
    // The new file's name fits where the output's name fits: beside a long name it keeps
    // only so much of it that it is no longer, in characters or in any encoding of them
    // (its own 27 characters are ASCII); it only has to be unique.
    std::size_t name_length = out.final_path.size() - name_at;
    std::size_t kept = std::min<std::size_t>(name_length, 200);
    if (name_length > 27)
        kept = std::min(kept, name_length - 27);
    if (kept > 0 && kept < name_length && out.final_path[name_at + kept - 1] >= 0xD800 &&
        out.final_path[name_at + kept - 1] <= 0xDBFF)
        --kept;  // never half of a surrogate pair
    std::wstring base = out.final_path.substr(0, name_at) + L"." +
                        out.final_path.substr(name_at, kept) + L".placetab-";
    static bool handler_set = false;
    if (!handler_set)
        handler_set = SetConsoleCtrlHandler(on_console_event, TRUE) != 0;

    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    for (unsigned attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t unique[32];
        unsigned long long stamp = (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
                                   GetTickCount() ^ (attempt * 0x9e3779b9u);
        swprintf(unique, 32, L"%016llx", stamp);
        std::wstring name = base + unique;
        if (name.size() >= sizeof armed_path / sizeof armed_path[0])
            break;
        std::memcpy(armed_path, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
        handle = CreateFileW(name.c_str(), GENERIC_WRITE | DELETE,
                             FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             attributes, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            InterlockedExchange(&armed, 1);
            out.new_path = name;
            break;
        }
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    if (handle == INVALID_HANDLE_VALUE) {
        // Only a folder that refuses new files is written in place; a passing shortage
        // (handles, space, memory) fails the job and leaves the output as it was.
        bool folder_refuses = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
                              error == ERROR_NETWORK_ACCESS_DENIED ||
                              error == ERROR_NOT_SUPPORTED;
        std::string why =
            say(msg::no_new_file, {{"reason", system_reason(errno_of(error))}});
        if (existing && folder_refuses)
            return write_in_place(path, existing, why, out, warnings, err);
        if (existing) {
            std::fclose(existing);
            return fail(err, path, why);
        }
        return fail(err, path, open_failure_reason(out.final_path, error));
    }
    if (existing) {
        BY_HANDLE_FILE_INFORMATION info;
        if (GetFileInformationByHandle(handle_of(existing), &info) && info.nNumberOfLinks > 1)
            warnings.push_back({path, other_links_warning(info.nNumberOfLinks)});
        std::fclose(existing);
    }
    out.stream = stream_of(handle, true);
    if (!out.stream) {
        DeleteFileW(out.new_path.c_str());
        disarm();
        out.new_path.clear();
        return fail(err, path, system_reason(errno));
    }
    return 0;
}



// Windows sets room aside only by making the file that long (SetEndOfFile), which a job
// stopped halfway would leave: not done.
void set_aside_room(output_file&, std::uint64_t) {}
void give_back_room(output_file& out)
{
    out.room_set_aside = false;
}

int replace_with_new_file(const native_path& new_path, const native_path& final_path)
{
    // A read-only output is replaced and stays read-only, as the Linux build keeps mode
    // 0444: the system moves nothing over a read-only file, so the attribute is lifted
    // for the move and set on the new file after it (or back on the old one).
    DWORD old = GetFileAttributesW(final_path.c_str());
    bool read_only = old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY);
    if (read_only && !SetFileAttributesW(final_path.c_str(), old & ~FILE_ATTRIBUTE_READONLY))
        return errno_of(GetLastError());
    if (MoveFileExW(new_path.c_str(), final_path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        disarm();
        if (read_only) {
            DWORD now = GetFileAttributesW(final_path.c_str());
            if (now == INVALID_FILE_ATTRIBUTES ||
                !SetFileAttributesW(final_path.c_str(), now | FILE_ATTRIBUTE_READONLY))
                return errno_of(GetLastError());
        }
        return 0;
    }
    int error = errno_of(GetLastError());
    if (read_only)
        SetFileAttributesW(final_path.c_str(), old);
    return error;
}

void remove_new_file(const native_path& new_path)
{
    DeleteFileW(new_path.c_str());
    disarm();
}

#endif
