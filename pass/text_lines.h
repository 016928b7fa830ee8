#pragma once

// The lines of a small text file a job names (angle rules, a job file), read as a table
// is read: a UTF-8 mark dropped, UTF-16 by its mark, the text-mode line ends, and what
// follows a NUL never held.

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "byte_stream.h"
#include "error_record.h"
#include "line_reader.h"
#include "platform.h"
#include "text_decoder.h"

// What may go wrong besides the reading, said by the caller's floor.
struct text_lines_reasons {
    std::string too_long;       // more than most_bytes
    std::string out_of_memory;
};

// per_line(line, number, cut) for each line, number from 1, cut when a NUL cut it short:
// 0 to go on, -1 (err filled) to stop. A regular file is read up to its size, and none
// past most_bytes. 0, or -1 with err filled.
template <class PerLine>
int read_text_lines(const char* path, std::uint64_t most_bytes, const text_lines_reasons& reasons,
                    PerLine&& per_line, error_record& err)
{
    std::FILE* file = open_input_file(path, err);
    if (!file)
        return -1;
    std::uint64_t size = 0;
    bool sized = regular_file_size(file, size) && size != 0;
    std::uint64_t past_most = most_bytes == UINT64_MAX ? UINT64_MAX : most_bytes + 1;
    bounded_stream bounded{file, sized && size <= most_bytes ? size : past_most};
    text_decoder decoder(bounded_source(bounded));
    int status = 0;
    try {
        line_reader reader(decoder.source(), path);
        for (std::uint64_t number = 1;; ++number) {
            std::string_view line;
            if (reader.next_line(line, err) != 0) {
                if (!decoder.refusal().empty())
                    fail(err, path, decoder.refusal());
                status = -1;
                break;
            }
            if (reader.at_input_end())
                break;
            if (most_bytes != UINT64_MAX && bounded.remaining == 0 && (!sized || size > most_bytes)) {
                status = fail(err, path, reasons.too_long);
                break;
            }
            if (per_line(line, number, reader.line_was_cut()) != 0) {
                status = -1;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        status = fail(err, path, reasons.out_of_memory);
    }
    std::fclose(file);
    return status;
}
