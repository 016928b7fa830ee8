/*
 * Opens and closes the two ends of a table pass and serves the loop that runs between.
 * open_table_files must succeed before close_table_files may run, since closing uses both streams
 * without a check; a failed open leaves no input open. In between, the helpers count cut lines,
 * turn a lack of memory into an error and read on past the table's end.
 */
#include "table_pass.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "platform.h"
#include "text_compare.h"

namespace {

constexpr std::string_view same_file_reason = "input and output are the same file";

bool is_stdout_path(const table_pass_options& options)
{
    return options.dash_is_stdout && std::strcmp(options.output_path, "-") == 0;
}

}  // namespace

int open_table_files(const table_pass_options& options, table_files& files,
                     error_record& err)
{
    // Compares only the texts; the identity check below catches one file under two different
    // names.
    if (options.refuse_equal_path_texts &&
        equal_ignoring_case(options.input_path, options.output_path))
        return fail(err, options.output_path, same_file_reason);

    files.input = open_input_file(options.input_path, err);
    if (!files.input)
        return -1;
    files.bounded_input.stream = files.input;
    std::uint64_t size;
    if (regular_file_size(files.input, size))
        files.bounded_input.remaining = size;

    // Opening the output truncates it, so it must not be the input under another name.
    bool to_stdout = is_stdout_path(options);
    // A view, not a copy: the options' path text must outlive files, which keeps this name for
    // errors at closing.
    std::string_view output_name =
        to_stdout ? std::string_view("standard output") : std::string_view(options.output_path);
    file_identity input_id, output_id;
    bool output_known = to_stdout ? identity_of_stream(stdout, output_id)
                                  : identity_of_path(options.output_path, output_id);
    // The comparison needs both identities; when either cannot be had, the output goes on to be
    // opened.
    if (output_known && identity_of_stream(files.input, input_id) &&
        same_identity(input_id, output_id)) {
        std::fclose(files.input);
        files.input = nullptr;
        return fail(err, output_name, same_file_reason);
    }

    if (to_stdout) {
        // The writer ends its lines with CR LF itself; on Windows a stdout in text mode would put
        // another CR before each LF.
        set_binary_stdout();
        files.output = stdout;
        files.output_is_stdout = true;
        files.output_name = output_name;
        return 0;
    }
    files.output = open_output_file(options.output_path, err);
    if (!files.output) {
        std::fclose(files.input);
        files.input = nullptr;
        return -1;
    }
    files.output_name = output_name;
    return 0;
}

void note_nul_cut(table_notes& notes, std::uint64_t line_number)
{
    if (notes.nul_cut_lines++ == 0)
        notes.first_nul_cut_line = line_number;
}

int fail_out_of_memory(const line_reader& reader, std::uint64_t line_number, error_record& err)
{
    // Lines count from 1, so 0 is free to mean that no single line is to blame.
    if (line_number == 0)
        return fail(err, reader.path(), "the table does not fit in memory");
    return fail(err, reader.path(),
                "line " + std::to_string(line_number) + " does not fit in memory");
}

void look_past_the_end(line_reader& reader, std::uint64_t line_number, table_notes& notes)
{
    std::string_view line;
    error_record ignored;
    try {
        while (!reader.exhausted() && reader.next_line(line, ignored) == 0) {
            if (!line.empty()) {
                notes.early_end_line = line_number;
                return;
            }
        }
    } catch (const std::bad_alloc&) {
        notes.early_end_line = line_number;  // a line too long to hold is not empty
    }
}

int close_table_files(table_files& files, text_writer& writer, int status, error_record& err)
{
    error_record write_err;
    // finish() still writes gathered bytes, so it comes before the close, and it runs even when
    // status is a failure. Its error goes to write_err so that a read error in err survives.
    int written = writer.finish(write_err);
    bool closed;
    if (files.output_is_stdout)
        closed = std::fflush(files.output) == 0;
    else
        closed = std::fclose(files.output) == 0;
    // Saved at once, because closing the input below may change errno.
    int close_errno = errno;
    std::string_view output_name = files.output_name;
    std::fclose(files.input);
    files = table_files{};
    // A read error found first is the one reported.
    if (status != 0)
        return -1;
    if (written != 0) {
        err = write_err;
        return -1;
    }
    if (!closed)
        return fail(err, output_name, system_reason(close_errno));
    return 0;
}
