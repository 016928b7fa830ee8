#include "platform.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <sched.h>
#include <sys/stat.h>
#endif

namespace {

#ifdef _WIN32
std::uint64_t as_number(const FILETIME& time)
{
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

bool identity_of_handle(HANDLE handle, file_identity& id)
{
    // Only a file on disk can be destroyed by opening it for writing.
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(handle, &info)) {
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return false;
        id.volume = info.dwVolumeSerialNumber;
        id.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        id.volume_known = true;
        id.created = as_number(info.ftCreationTime);
        return true;
    }
    // Wine answers the call above for no inherited handle, but gives the file id (with the
    // volume as 0) and the times.
    FILE_ID_INFO file_id;
    FILE_BASIC_INFO basic;
    if (!GetFileInformationByHandleEx(handle, FileIdInfo, &file_id, sizeof file_id) ||
        !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    std::uint64_t low, high;
    std::memcpy(&low, file_id.FileId.Identifier, sizeof low);
    std::memcpy(&high, file_id.FileId.Identifier + 8, sizeof high);
    id.volume = file_id.VolumeSerialNumber;
    id.index = low ^ (high * 0x9e3779b97f4a7c15u);
    id.volume_known = file_id.VolumeSerialNumber != 0;
    id.created = static_cast<std::uint64_t>(basic.CreationTime.QuadPart);
    return true;
}

bool is_folder_path(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
#endif

void unbuffer(std::FILE* stream)
{
    // Every read and write is already a large block; stdio's own buffer would only copy.
    std::setvbuf(stream, nullptr, _IONBF, 0);
}

}  // namespace

bool same_identity(const file_identity& a, const file_identity& b)
{
    if (a.index != b.index)
        return false;
    if (a.volume_known && b.volume_known)
        return a.volume == b.volume;
    return a.created == b.created;
}

#ifdef _WIN32

bool identity_of_stream(std::FILE* stream, file_identity& id)
{
    return identity_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), id);
}

bool identity_of_path(const char* path, file_identity& id)
{
    // No access rights asked: only the file's information is read. Backup semantics let
    // a folder be opened too.
    HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool known = identity_of_handle(handle, id);
    CloseHandle(handle);
    return known;
}

namespace {

// Why a path could not be opened. A path ending in a slash names a folder: the C library
// says only "Invalid argument" of it, so say what stands there instead.
std::string open_failure_reason(const char* path, int errnum)
{
    if (is_folder_path(path))
        return "is a folder";
    std::string name = path;
    if (!name.empty() && (name.back() == '/' || name.back() == '\\')) {
        name.pop_back();
        DWORD attributes = GetFileAttributesA(name.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return system_reason(ENOENT);
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return system_reason(ENOTDIR);
    }
    return system_reason(errnum);
}

std::FILE* open_file(const char* path, const char* mode, error_record& err)
{
    std::FILE* stream = std::fopen(path, mode);
    if (!stream) {
        int errnum = errno;
        fail(err, path, open_failure_reason(path, errnum));
        return nullptr;
    }
    unbuffer(stream);
    return stream;
}

}  // namespace

std::FILE* open_input_file(const char* path, error_record& err)
{
    return open_file(path, "rb", err);
}

std::FILE* open_output_file(const char* path, error_record& err)
{
    return open_file(path, "wb", err);
}

void set_binary_stdout()
{
    _setmode(_fileno(stdout), _O_BINARY);
}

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

bool regular_file_size(std::FILE* stream, std::uint64_t& size)
{
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    LARGE_INTEGER bytes;
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileSizeEx(handle, &bytes))
        return false;
    size = static_cast<std::uint64_t>(bytes.QuadPart);
    return true;
}

#else

// Only a regular file can be destroyed by opening it for writing; devices such as
// /dev/null may well be input and output at once.
bool identity_of_stream(std::FILE* stream, file_identity& id)
{
    struct stat info;
    if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    id.volume = info.st_dev;
    id.index = info.st_ino;
    return true;
}

bool identity_of_path(const char* path, file_identity& id)
{
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    id.volume = info.st_dev;
    id.index = info.st_ino;
    return true;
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
        fail(err, path, "is a folder");
        return nullptr;
    }
    unbuffer(stream);
    return stream;
}

std::FILE* open_output_file(const char* path, error_record& err)
{
    std::FILE* stream = std::fopen(path, "wb");
    if (!stream) {
        int errnum = errno;
        // A path ending in "/" gives EISDIR whether or not a folder is there; say what is.
        struct stat info;
        if (errnum == EISDIR && stat(path, &info) != 0)
            errnum = errno;
        fail(err, path, errnum == EISDIR ? std::string("is a folder") : system_reason(errnum));
        return nullptr;
    }
    unbuffer(stream);
    return stream;
}

void set_binary_stdout() {}

unsigned usable_cores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

bool regular_file_size(std::FILE* stream, std::uint64_t& size)
{
    struct stat info;
    if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

#endif

std::string system_reason(int errnum)
{
    return std::strerror(errnum);
}
