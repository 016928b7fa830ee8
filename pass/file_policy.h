#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"
#include "error_record.h"
#include "pass_input.h"
#include "platform.h"
#include "text_writer.h"
#include "warning.h"

// How a table job opens and closes its files: the input, the refusals that keep it safe,
// and an output that is replaced only when the job succeeds.

// What an output path means beside the input's.
enum class output_naming {
    // A path whose text equals the input's, ignoring case, is refused before anything is
    // opened; "-" is a file of that name.
    compared_with_input,
    // "-" is standard output.
    dash_is_stdout,
};

// What a job's output comes to: unknown until written, or the input's size or more (each
// row on at about its length, its cells rewritten, or copies of it), for which a new output
// file is given its room on disk before the first write.
enum class output_room : unsigned char { unknown, like_input };

// The files of one table job, and how its table is laid out.
struct table_job {
    const char* input_path;
    const char* output_path;
    output_naming naming;
    table_frame frame{};
    header_hook on_header{};  // columns by name, found on the header line first
    // The other files the job reads (a rules file, a table drawn beside): refused as its
    // output under any name, as the input is.
    std::vector<const char*> also_read = {};
    bool dash_is_stdin = false;  // INPUT "-" is standard input (a job in a pipeline)
    // An input already open (a job's scratch file), read from where it stands and left
    // open; input_path then only names it.
    std::FILE* open_input = nullptr;
    // An output already open (a job's scratch file), written as it stands, flushed and
    // left open: nothing is replaced. output_path then only names what it stands for.
    std::FILE* open_output = nullptr;
    // How many steps each row goes through (a job's): the work per byte, which the number
    // of threads follows.
    std::size_t row_steps = 1;
    output_room room = output_room::unknown;
};

// The two streams of one table pass.
struct table_files {
    std::FILE* input = nullptr;
    bool input_left_open = false;  // standard input, or the job's own: not closed here
    bounded_stream bounded_input{nullptr, UINT64_MAX};  // a regular input, up to its size
    bool input_is_regular = false;  // a file on disk: the pass may look past its table
    output_file output;      // the output file, when it is not standard output
    std::FILE* output_stream = nullptr;  // where the table goes
    bool output_is_stdout = false;  // or another stream that is only flushed
    std::string_view output_name;  // the output in diagnostics
    std::string output_name_held;  // where that is a name of the messages' own
    table_files() = default;
    table_files(const table_files&) = delete;  // output_name may point into it
};

// Opens the input, refuses an output that is the same file (or may be), then readies the
// output: a regular file is replaced only when the job succeeds. What it passed over (an
// output written in place) goes to warnings.
int open_table_files(const table_job& job, table_files& files,
                     warning_list& warnings, error_record& err);
// Refuses a stream (standard output or error, called name) that is the file at
// input_path, so nothing is written into the input; one whose identity cannot be read is
// refused too when refuse_unknown. 0, or -1 with err filled.
int refuse_stream_as_input(std::FILE* stream, std::string_view name, const char* input_path,
                           bool refuse_unknown, error_record& err);
// Writes what is left, closes the output (putting a replaced file in place when all went
// well, or leaving it as it was), then the input. status is the loop's: a failure there is
// kept in err and still gives -1 here.
int close_table_files(table_files& files, text_writer& writer, int status,
                      error_record& err);

// A table job over files: opens them by the job's naming, hands pass(input, writer)
// their streams with the plan the input's size calls for and the job's frame, keeps its
// status, and closes them. 0, or -1 with err filled.
template <class Pass>
int with_table_files(const table_job& job, Pass&& pass, warning_list& warnings, error_record& err)
{
    table_files files;
    if (open_table_files(job, files, warnings, err) != 0)
        return -1;
    std::uint64_t size = files.bounded_input.remaining;
    pass_input in{bounded_source(files.bounded_input), job.input_path,
                  plan_for(size == UINT64_MAX ? 0 : size, job.row_steps), files.input_is_regular, job.frame,
                  job.on_header};
    text_writer writer(stream_sink(files.output_stream), files.output_name);
    int status = pass(in, writer);
    return close_table_files(files, writer, status, err);
}

// A command over the job's files: command(input, writer, inputs, warnings, err) on their
// streams.
template <class Inputs>
int run_in_files(int (*command)(pass_input&, text_writer&, const Inputs&, warning_list&,
                                error_record&),
                 const Inputs& inputs, const table_job& job, warning_list& warnings,
                 error_record& err)
{
    auto pass = [&](pass_input& in, text_writer& out) {
        return command(in, out, inputs, warnings, err);
    };
    return with_table_files(job, pass, warnings, err);
}

// One more input of a job, only read: pass(input) over it with the plan its size calls
// for and frame, then it is closed. 0, or -1 with err filled.
template <class Pass>
int with_input_file(const char* path, const table_frame& frame, Pass&& pass, error_record& err)
{
    std::FILE* input = open_input_file(path, err);
    if (!input)
        return -1;
    bounded_stream bounded{input, UINT64_MAX};
    std::uint64_t size = 0;
    bool regular = regular_file_size(input, size);
    if (regular && size != 0)
        bounded.remaining = size;
    pass_input in{bounded_source(bounded), path, plan_for(regular ? size : 0), regular, frame, {}};
    int status = pass(in);
    std::fclose(input);
    return status;
}

// A small file a job names (a shape, a file of values) read whole into text: 0; 1 when it
// holds more than most bytes (text then cut); -1 with err filled when it cannot be read.
int read_small_file(const std::string& path, std::size_t most, std::string& text,
                    error_record& err);

// Whether two paths name one file: the same text, or one regular file under two names.
bool names_same_file(const char* a, const char* b);

// A job's paths given no file name: "no file name given", the input's named first.
int refuse_empty_paths(const char* input_path, const char* output_path, error_record& err);
