#pragma once

#include <cstdio>
#include <string_view>

#include "error_record.h"
#include "line_reader.h"
#include "text_writer.h"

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
    std::FILE* output = nullptr;
    bool output_is_stdout = false;
    std::string_view output_name;  // the output in diagnostics
};

// Opens the input, refuses an output that is the same file, then opens the output.
int open_table_files(const table_pass_options& options, table_files& files,
                     error_record& err);
// Writes what is left, closes the output, then the input. status is the loop's: a
// failure there is kept in err and still gives -1 here.
int close_table_files(table_files& files, text_writer& writer, int status,
                      error_record& err);

// One table pass: opens the files, hands each line up to the first empty one to
// per_line(line, writer), then after_lines(writer) once all are read, and closes them.
// 0, or -1 with err filled.
template <class PerLine, class AfterLines>
int run_table_pass(const table_pass_options& options, PerLine&& per_line,
                   AfterLines&& after_lines, error_record& err)
{
    table_files files;
    if (open_table_files(options, files, err) != 0)
        return -1;
    line_reader reader(stream_source(files.input), options.input_path);
    text_writer writer(stream_sink(files.output), files.output_name);
    std::string_view line;
    int status;
    while ((status = reader.next_line(line, err)) == 0 && !line.empty() && !writer.failed())
        per_line(line, writer);
    if (status == 0)
        after_lines(writer);
    return close_table_files(files, writer, status, err);
}

template <class PerLine>
int run_table_pass(const table_pass_options& options, PerLine&& per_line, error_record& err)
{
    return run_table_pass(options, per_line, [](text_writer&) {}, err);
}
