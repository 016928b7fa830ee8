#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "error_record.h"

// The few operating-system calls the program needs, behind one interface.

// What makes two paths the same file: device and inode, or volume serial and file index.
// Where the volume cannot be read (Wine's inherited handles), the creation time stands in
// for it beside the index.
struct file_identity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool volume_known = true;
    std::uint64_t created = 0;
};

// Identity of an open stream / of the file a path names (links followed), for regular
// files. False for anything else, or when the identity cannot be had.
bool identity_of_stream(std::FILE* stream, file_identity& id);
bool identity_of_path(const char* path, file_identity& id);
bool same_identity(const file_identity& a, const file_identity& b);

// The size of an open regular file; false for anything else.
bool regular_file_size(std::FILE* stream, std::uint64_t& size);

// Opens a file for reading in binary; a folder is refused. Null and err filled on failure.
std::FILE* open_input_file(const char* path, error_record& err);
// Creates or truncates a file for writing in binary. Null and err filled on failure.
std::FILE* open_output_file(const char* path, error_record& err);

// How many cores this process may run on (an affinity mask, such as taskset sets, counts).
unsigned usable_cores();

// Standard output carries bytes exactly as written: no line-end translation.
void set_binary_stdout();

// The system's text for an errno value.
std::string system_reason(int errnum);
