#pragma once

#include <string>

#include "error_record.h"
#include "line_reader.h"
#include "memory_streams.h"
#include "text_writer.h"
#include "warning.h"

// What a command gave over memory streams.
struct stream_run {
    int status;
    std::string out;
    warning_list warnings;
    error_record err;
};

// command(reader, writer, inputs, warnings, err) over input, read in pieces of `piece`
// bytes into small blocks, so lines cross block ends.
template <class Inputs>
stream_run run_over_memory(int (*command)(line_reader&, text_writer&, const Inputs&,
                                          warning_list&, error_record&),
                           const Inputs& inputs, const std::string& input,
                           std::size_t piece = 7)
{
    memory_source source{input, piece};
    memory_sink sink;
    stream_run r{};
    {
        line_reader reader(source.source(), "in.txt", 16);
        text_writer writer(sink.sink(), "out.txt", 32);
        r.status = command(reader, writer, inputs, r.warnings, r.err);
        error_record ignored;
        writer.finish(ignored);
    }
    r.out = sink.bytes;
    return r;
}

// text with every LF made CR LF.
inline std::string with_crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}
