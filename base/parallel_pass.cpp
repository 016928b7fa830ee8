#include "parallel_pass.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform.h"

namespace {

// Below this size one thread is quicker than starting more (measured: bench/RESULTS.md).
constexpr std::uint64_t parallel_threshold = std::uint64_t{4} << 20;
constexpr unsigned most_threads = 8;

std::ptrdiff_t read_span(void* context, char* buffer, std::size_t capacity)
{
    auto* span = static_cast<span_source*>(context);
    std::size_t n = std::min(capacity, span->bytes.size() - span->at);
    std::memcpy(buffer, span->bytes.data() + span->at, n);
    span->at += n;
    return static_cast<std::ptrdiff_t>(n);
}

}  // namespace

pass_plan plan_for(std::uint64_t size)
{
    pass_plan plan;
    if (size >= parallel_threshold)
        plan.threads = std::min(usable_cores(), most_threads);
    return plan;
}

byte_source span_source::source()
{
    return {read_span, this};
}

bool has_non_empty_line(std::string_view text)
{
    span_source bytes{text};
    line_reader reader(bytes.source(), "", text.size() + 16);
    std::string_view line;
    error_record ignored;
    while (reader.next_line(line, ignored) == 0 && !reader.at_input_end())
        if (!line.empty())
            return true;
    return false;
}

chunk_reader::chunk_reader(byte_source source, std::size_t chunk_size)
    : source_(source), chunk_size_(chunk_size ? chunk_size : 1)
{
}

void byte_buffer::reserve(std::size_t n)
{
    if (n <= capacity)
        return;
    // Doubling, so a line of any length costs a bounded number of copies per byte.
    if (n < 2 * capacity)
        n = 2 * capacity;
    std::unique_ptr<char[]> more(new char[n]);
    if (size > 0)
        std::memcpy(more.get(), bytes.get(), size);
    bytes = std::move(more);
    capacity = n;
}

int chunk_reader::next(byte_buffer& chunk, error_record& err, std::string_view path)
{
    chunk.size = 0;
    chunk.reserve(carry_.size() + chunk_size_);
    if (!carry_.empty())
        std::memcpy(chunk.data(), carry_.data(), carry_.size());
    chunk.size = carry_.size();
    carry_.clear();
    // Read until the chunk holds a line end past its first chunk_size bytes, or the end.
    std::size_t searched = 0;  // bytes looked at for the last LF
    std::size_t last_lf = std::string::npos;
    for (;;) {
        for (std::size_t i = chunk.size; i > searched; --i)
            if (chunk.bytes[i - 1] == '\n') {
                last_lf = i - 1;
                break;
            }
        searched = chunk.size;
        if (last_lf != std::string::npos && (chunk.size >= chunk_size_ || at_end_)) {
            carry_.assign(chunk.data() + last_lf + 1, chunk.size - last_lf - 1);
            chunk.size = last_lf + 1;
            return 0;
        }
        if (at_end_)
            return 0;  // the last line, without its line end (or nothing at all)
        chunk.reserve(chunk.size + chunk_size_);
        char* block = chunk.data() + chunk.size;
        std::ptrdiff_t got = source_.read(source_.context, block, chunk_size_);
        if (got < 0) {
            at_end_ = true;
            return fail(err, path, "read error: " + system_reason(errno));
        }
        // The first Ctrl-Z ends the input: nothing after it is read.
        const void* ctrl_z = std::memchr(block, '\x1a', static_cast<std::size_t>(got));
        if (ctrl_z) {
            got = static_cast<const char*>(ctrl_z) - block;
            at_end_ = true;
        }
        if (got == 0)
            at_end_ = true;
        chunk.size += static_cast<std::size_t>(got);
    }
}

namespace parallel_detail {

int append_output(void* context, const char* bytes, std::size_t size)
{
    static_cast<std::string*>(context)->append(bytes, size);
    return 0;
}

}  // namespace parallel_detail
