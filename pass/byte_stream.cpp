/*
 * Adapts C streams to the block callbacks of byte_source and byte_sink, counting reads down
 * against a limit.
 */
#include "byte_stream.h"

#include <cstring>

#include "platform.h"

namespace {

std::ptrdiff_t read_bounded(void* context, char* buffer, std::size_t capacity)
{
    auto* bounded = static_cast<bounded_stream*>(context);
    if (capacity > bounded->remaining)
        capacity = static_cast<std::size_t>(bounded->remaining);
    // A spent limit reads as the end, without touching the stream.
    if (capacity == 0)
        return 0;
    std::ptrdiff_t got = read_some(bounded->stream, buffer, capacity);
    // A short read uses up only what came; -1 must not reach the unsigned cast.
    if (got > 0)
        bounded->remaining -= static_cast<std::uint64_t>(got);
    return got;
}

int write_stream(void* context, const char* bytes, std::size_t size)
{
    return write_all(static_cast<std::FILE*>(context), bytes, size);
}

}  // namespace

byte_source bounded_source(bounded_stream& stream)
{
    // Only the address is kept, so stream must outlive the source.
    return {read_bounded, &stream};
}

byte_sink stream_sink(std::FILE* stream)
{
    return {write_stream, stream};
}
