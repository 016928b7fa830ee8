#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "error_record.h"
#include "warning.h"

// The few operating-system calls the program needs, behind one interface: the POSIX half
// in platform_posix.cpp, the Win32 half in platform_win32.cpp, what both share in
// platform.cpp.

// What makes two open files the same file: device and inode, or volume serial and file
// index. Where the volume cannot be read (Wine's inherited handles), the creation time
// stands in for it beside the index.
struct file_identity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool volume_known = true;
    std::uint64_t created = 0;
};

// Only a regular file (a file on disk) can be destroyed by writing to it; devices, pipes
// and folders have no identity to compare. unknown: a file on disk whose identity could
// not be read.
enum class identity_kind { regular, not_regular, unknown };

// The arguments as the user typed them, where the platform keeps them wider than argv's
// code page (Windows: the wide command line). A path taken from an argument, whole or as
// one of its comma-separated entries, is then opened by its typed form, never by the
// look-alike the code page made of it (é read as e, Korean as ?). Elsewhere nothing.
void remember_typed_arguments(int argc, const char* const* argv);
// text, a path cut from argument (an argv text): its entry first (from 0) of those between
// commas, or with to_end all from that entry on. Opened by its typed form, as long as
// text stays where it is.
void remember_typed_entry(const char* text, const char* argument, int first, bool to_end);
// The same of text cut from between argument's first comma and its last.
void remember_typed_middle(const char* text, const char* argument);
// Whether two paths whose texts are equal (ASCII case ignored) were typed as two names
// (é and e): then they are not the same path.
bool typed_apart(const char* a, const char* b);

// A path written in a file kept in folder (a job's rules beside its job file): itself
// when it is absolute or folder is empty, else folder joined to it.
std::string path_from_folder(std::string_view folder, std::string_view path);
// The folder part of a path, its last separator kept ("" for a bare name).
std::string_view folder_of(std::string_view path);
// The process's standard input as a binary stream, for a job reading a pipe.
std::FILE* standard_input();
// A file of the system's temporary folder open for writing and reading in binary, removed
// when it is closed or the process ends. Null, with err filled, when none can be made.
std::FILE* scratch_file(error_record& err);

identity_kind identity_of_stream(std::FILE* stream, file_identity& id);
// The file a path names, links followed; not_regular when nothing is there.
identity_kind identity_of_path(const char* path, file_identity& id);
// Whether a path names something (a file, a device, a folder), opened by nothing.
bool path_exists(const char* path);
bool same_identity(const file_identity& a, const file_identity& b);

// Reads what the stream's file has ready, up to capacity bytes, waiting only until some
// are: a pipe's writer that keeps it open never holds a read that has bytes. The count,
// 0 at the end, -1 on an error (errno kept).
std::ptrdiff_t read_some(std::FILE* stream, char* buffer, std::size_t capacity);

// Writes all size bytes to the stream's file: 0, or -1 with errno set to the reason a user
// can act on (a full disk is ENOSPC on every build).
int write_all(std::FILE* stream, const char* bytes, std::size_t size);

// A line of text for a person on a standard stream (a message, a banner, --help), ended
// as the platform ends them, and written as tables are: on Windows straight to the file
// or console, so a console shows its Shift-JIS as a pipe carries it. 0, or -1 (errno).
int write_message_line(std::FILE* stream, std::string_view text);

// The size of an open regular file; false for anything else.
bool regular_file_size(std::FILE* stream, std::uint64_t& size);

// The descriptor of this process that path names (/dev/stdout, /dev/fd/N, /proc/self/fd/N
// and links to them), or -1 when it names none: such an output is written through that
// descriptor, in its own mode, never replaced. open_now tells whether it is open.
int descriptor_named(const char* path, bool& open_now);
// A stream of its own over a descriptor the process holds, sharing its position and mode
// (an appending one appends). Null (errno kept) on failure.
std::FILE* stream_over_descriptor(int descriptor);

// Opens a file for reading in binary; a folder is refused. Null and err filled on failure.
std::FILE* open_input_file(const char* path, error_record& err);

// Opens what path names for writing, creating nothing and truncating nothing, so it can
// be compared with the input first. Null with absent set when no file is there; null and
// err filled on any other failure.
std::FILE* open_existing_output(const char* path, bool& absent, error_record& err);

// A job's output file. The table goes to stream: a new file beside the output (new_path)
// that commit_output puts in its place, so a failed or stopped job leaves the output as it
// was; or, for devices, FIFOs and where no new file can be made, the output itself.
#ifdef _WIN32
using native_path = std::wstring;
#else
using native_path = std::string;
#endif
struct output_file {
    std::FILE* stream = nullptr;
    native_path new_path;    // the new file; empty when written in place
    native_path final_path;  // the file it replaces: the output, or its link's target
    bool room_set_aside = false;  // disk room past what is written, given back at the commit

    output_file() = default;
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    ~output_file();  // discards what was not committed
};

// Readies out for a regular output at path, opened by open_existing_output (existing), or
// not there yet (existing null). The new file keeps the old one's permission bits (or
// attributes) and owner; Ctrl-C, SIGTERM and SIGHUP remove it before the process ends.
// Where it cannot be made, the output is truncated and written in place, with a warning;
// an output with other hard links is replaced under its own name only, with a warning.
// existing is closed or taken over. 0, or -1 with err filled.
int begin_output(const char* path, std::FILE* existing, output_file& out,
                 warning_list& warnings, error_record& err);
// Closes the stream and puts the new file in place of the output in one step. 0, or -1
// with err filled under name (the new file then removed).
int commit_output(output_file& out, std::string_view name, error_record& err);
// Disk room for about bytes set aside for the new file out writes, where the file system
// can: the writes that fill it then find their blocks there, not one page at a time (about
// a third of the system's time in writing a table). The file's size stays what is written;
// what is left over is given back by commit_output. Nothing for an output written in
// place, nor under a limit on file sizes (which setting room aside could reach).
void set_aside_room(output_file& out, std::uint64_t bytes);
// The room set aside past the written end given back (the file's size unchanged).
void give_back_room(output_file& out);
// Closes the stream; a new file is removed and the output left as it was. False when
// closing found an error (errno kept).
bool discard_output(output_file& out);

// Room that can grow in place for very long lines, where realloc would need the old and
// the new block at once (a 32-bit address space runs out of such pairs first). Reserves
// address space for up to most bytes (or less, as the system has it) and commits the
// first size: the start, or null where there is no such room (the POSIX half: realloc
// grows in place there). room_size gives what was reserved.
char* reserve_room(std::size_t size, std::size_t most, std::size_t& room_size);
// Commits the room's first size bytes; false when it cannot.
bool grow_room(char* room, std::size_t size);
void release_room(char* room);

// The two steps that end a new output file: it takes the place of final_path in one step
// (0, or the errno of the failure), or it is removed; either way its stop-signal cleanup
// is disarmed.
int replace_with_new_file(const native_path& new_path, const native_path& final_path);
void remove_new_file(const native_path& new_path);

// Threads started from now on take stacks of 1 MiB, not the 8 MiB a POSIX system gives
// by default, and under an address-space limit they share one heap rather than reserving
// 64 MiB each: a pass's threads then cost little of the limit.
void fit_threads_to_memory();

// How many more bytes of address space this process may map before a limit stops it
// (ulimit -v); UINT64_MAX where none is set or it cannot be told.
std::uint64_t address_space_left();

// How many cores this process may run on (an affinity mask, such as taskset sets, counts).
unsigned usable_cores();

// The warning for an output whose other hard links keep the old table.
std::string other_links_warning(std::uint64_t links);

// Fills standard input, output and error where they are closed (with the null device),
// so no file the job opens takes their place: a closed standard output never turns into
// the input. Called once, before anything is opened.
void guard_standard_streams();
// True when standard output was closed when the program started.
bool standard_output_closed();

// Standard output carries bytes exactly as written: no line-end translation.
void set_binary_stdout();

// The system's text for an errno value.
std::string system_reason(int errnum);

