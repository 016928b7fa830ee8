#pragma once

#include <cstdint>
#include <cstdio>
#include <new>
#include <string_view>

#include "error_record.h"
#include "line_reader.h"
#include "platform.h"
#include "text_writer.h"
#include "warning.h"

struct table_pass_options {
    const char* input_path;
    const char* output_path;
    // Refuse paths whose texts are equal ignoring case, before anything is opened.
    bool refuse_equal_path_texts;
    // The output path "-" means standard output.
    bool dash_is_stdout;
};

// The two streams of one table pass.
struct table_files {
    std::FILE* input = nullptr;
    bounded_stream bounded_input{nullptr, UINT64_MAX};  // a regular input, up to its size
    output_file output;      // the output file, when it is not standard output
    std::FILE* output_stream = nullptr;  // where the table goes
    bool output_is_stdout = false;
    std::string_view output_name;  // the output in diagnostics
};

// Opens the input, refuses an output that is the same file (or may be), then readies the
// output: a regular file is replaced only when the job succeeds. What it passed over (an
// output written in place) goes to warnings.
int open_table_files(const table_pass_options& options, table_files& files,
                     warning_list& warnings, error_record& err);
// Refuses a standard output that is the file at input_path, so nothing is written into
// the input. 0, or -1 with err filled.
int refuse_stdout_as_input(const char* input_path, error_record& err);
void note_nul_cut(table_notes& notes, std::uint64_t line_number);
// -1, with "line N does not fit in memory" (or, for line 0, the table) in err.
int fail_out_of_memory(const line_reader& reader, std::uint64_t line_number, error_record& err);
// After the empty line that ended the table (line_number), reads on to the next line that
// is not empty: when there is one, the table ended early. Read errors there are ignored,
// as the job itself is done.
void look_past_the_end(line_reader& reader, std::uint64_t line_number, table_notes& notes);

// Writes what is left, closes the output (putting a replaced file in place when all went
// well, or leaving it as it was), then the input. status is the loop's: a failure there is
// kept in err and still gives -1 here.
int close_table_files(table_files& files, text_writer& writer, int status,
                      error_record& err);

// One pass over a table's streams: hands each line up to the first empty one to
// per_line(line, writer), then calls after_lines(writer) once all are read, and notes what
// the reader saw besides (an early end, NUL bytes). 0, or -1 with err filled; the writer's
// gathered bytes are left for the caller to finish.
template <class PerLine, class AfterLines>
int run_stream_pass(line_reader& reader, text_writer& writer, PerLine&& per_line,
                    AfterLines&& after_lines, table_notes& notes, error_record& err)
{
    std::string_view line;
    std::uint64_t line_number = 0;
    int status = 0;
    bool handling = false;  // the line counted, rather than the next, is at work
    // Running out of memory is a failure like any other: it names the line it came at.
    try {
        for (;;) {
            status = reader.next_line(line, err);
            if (status != 0 || writer.failed())
                break;
            ++line_number;
            if (reader.line_was_cut())
                note_nul_cut(notes, line_number);
            if (line.empty())
                break;
            handling = true;
            per_line(line, writer);
            handling = false;
        }
    } catch (const std::bad_alloc&) {
        return fail_out_of_memory(reader, handling ? line_number : line_number + 1, err);
    }
    if (status != 0)
        return -1;
    try {
        after_lines(writer);
    } catch (const std::bad_alloc&) {
        return fail_out_of_memory(reader, 0, err);
    }
    if (!writer.failed())
        look_past_the_end(reader, line_number, notes);
    return 0;
}
