#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Where the line reader gets bytes and the writer puts them. A plain function and its
// context, called once per block, so tests and fuzzers can feed memory in any block size.
struct byte_source {
    // Reads up to capacity bytes into buffer: the count, 0 at the end, -1 on an error.
    std::ptrdiff_t (*read)(void* context, char* buffer, std::size_t capacity);
    void* context;
};

struct byte_sink {
    // Writes all size bytes: 0, or -1 on an error (errno kept).
    int (*write)(void* context, const char* bytes, std::size_t size);
    void* context;
};

// A stream read no further than a limit: a regular input file is read only up to the size
// it had when it was opened, so a job can never feed on its own output.
struct bounded_stream {
    std::FILE* stream;
    std::uint64_t remaining;
};
byte_source bounded_source(bounded_stream& stream);

byte_sink stream_sink(std::FILE* stream);
