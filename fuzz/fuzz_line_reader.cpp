// The line reader on arbitrary byte streams fed in arbitrary block sizes: the same lines
// whatever the blocks, no CR and no NUL in any line, nothing after the first Ctrl-Z.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "line_reader.h"
#include "fuzz_check.h"

namespace {

struct piecewise_source {
    std::string bytes;
    std::vector<std::size_t> pieces;  // sizes of the reads in turn, repeated
    std::size_t at = 0;
    std::size_t turn = 0;

    static std::ptrdiff_t read(void* context, char* buffer, std::size_t capacity)
    {
        auto* self = static_cast<piecewise_source*>(context);
        std::size_t piece = self->pieces[self->turn++ % self->pieces.size()];
        std::size_t n = std::min({capacity, piece, self->bytes.size() - self->at});
        self->bytes.copy(buffer, n, self->at);
        self->at += n;
        return static_cast<std::ptrdiff_t>(n);
    }
};

// Lines up to the first empty one, by the rules applied one byte at a time.
std::vector<std::string> model_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    bool cut = false;  // past a NUL in this line
    std::size_t end = bytes.find('\x1a');
    std::string text = bytes.substr(0, end);
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            if (line.empty())
                return lines;
            lines.push_back(line);
            line.clear();
            cut = false;
            continue;
        }
        if (c == '\0')
            cut = true;
        else if (!cut)
            line += c;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    std::size_t block = provider.ConsumeIntegralInRange<std::size_t>(1, 300);
    piecewise_source source;
    for (int i = provider.ConsumeIntegralInRange(1, 4); i > 0; --i)
        source.pieces.push_back(provider.ConsumeIntegralInRange<std::size_t>(1, 64));
    source.bytes = provider.ConsumeRemainingBytesAsString();

    line_reader reader({piecewise_source::read, &source}, "in", block);
    std::vector<std::string> lines;
    std::string_view line;
    error_record err;
    while (true) {
        check(reader.next_line(line, err) == 0);
        if (line.empty())
            break;
        check(line.find('\r') == std::string_view::npos);
        check(line.find('\0') == std::string_view::npos);
        check(line.find('\x1a') == std::string_view::npos);
        lines.emplace_back(line);
    }
    check(lines == model_lines(source.bytes));
    return 0;
}
