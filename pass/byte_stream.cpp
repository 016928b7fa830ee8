#include "byte_stream.h"

#include <cstring>

#include "platform.h"

namespace {

std::ptrdiff_t read_bounded(void* context, char* buffer, std::size_t capacity)
{
    auto* bounded = static_cast<bounded_stream*>(context);
    if (capacity > bounded->remaining)
        capacity = static_cast<std::size_t>(bounded->remaining);
    if (capacity == 0)
        return 0;
    std::ptrdiff_t got = read_some(bounded->stream, buffer, capacity);
    if (got > 0)
        bounded->remaining -= static_cast<std::uint64_t>(got);
    return got;
}

constexpr unsigned char byte_order_mark[3] = {0xEF, 0xBB, 0xBF};

// Reads the first bytes only while they could still be the mark, so a pipe that sends
// one short line and stays open is not waited on.
std::ptrdiff_t read_start(bom_skipping_stream& s)
{
    while (s.held_size < sizeof s.held &&
           std::memcmp(s.held, byte_order_mark, s.held_size) == 0) {
        char* to = reinterpret_cast<char*>(s.held) + s.held_size;
        std::ptrdiff_t got = s.inner.read(s.inner.context, to, sizeof s.held - s.held_size);
        if (got < 0)
            return got;
        if (got == 0)
            break;
        s.held_size += static_cast<std::size_t>(got);
    }
    if (s.held_size == sizeof s.held && std::memcmp(s.held, byte_order_mark, 3) == 0)
        s.held_size = 0;
    return 0;
}

std::ptrdiff_t read_skipping_bom(void* context, char* buffer, std::size_t capacity)
{
    auto* s = static_cast<bom_skipping_stream*>(context);
    if (!s->started) {
        if (std::ptrdiff_t status = read_start(*s); status < 0)
            return status;
        s->started = true;
    }
    if (s->held_given < s->held_size) {
        std::size_t n = s->held_size - s->held_given;
        if (n > capacity)
            n = capacity;
        std::memcpy(buffer, s->held + s->held_given, n);
        s->held_given += n;
        return static_cast<std::ptrdiff_t>(n);
    }
    return s->inner.read(s->inner.context, buffer, capacity);
}

int write_stream(void* context, const char* bytes, std::size_t size)
{
    return write_all(static_cast<std::FILE*>(context), bytes, size);
}

}  // namespace

byte_source bounded_source(bounded_stream& stream)
{
    return {read_bounded, &stream};
}

byte_source bom_skipping_source(bom_skipping_stream& stream)
{
    return {read_skipping_bom, &stream};
}

byte_sink stream_sink(std::FILE* stream)
{
    return {write_stream, stream};
}
