#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>

#include "byte_stream.h"

// Hands out a text in pieces of at most `piece` bytes, to try every block boundary; with
// fail_at_end, a read error instead of the end.
struct memory_source {
    std::string bytes;
    std::size_t piece;
    std::size_t at = 0;
    bool fail_at_end = false;

    static std::ptrdiff_t read(void* context, char* buffer, std::size_t capacity)
    {
        auto* self = static_cast<memory_source*>(context);
        if (self->at == self->bytes.size() && self->fail_at_end) {
            errno = EIO;
            return -1;
        }
        std::size_t n = std::min({capacity, self->piece, self->bytes.size() - self->at});
        self->bytes.copy(buffer, n, self->at);
        self->at += n;
        return static_cast<std::ptrdiff_t>(n);
    }

    byte_source source() { return {read, this}; }
};

// Keeps what is written; a write that would go past fail_after fails with ENOSPC.
struct memory_sink {
    std::string bytes;
    std::size_t fail_after = std::string::npos;

    static int write(void* context, const char* data, std::size_t size)
    {
        auto* self = static_cast<memory_sink*>(context);
        if (self->bytes.size() + size > self->fail_after) {
            errno = ENOSPC;
            return -1;
        }
        self->bytes.append(data, size);
        return 0;
    }

    byte_sink sink() { return {write, this}; }
};
