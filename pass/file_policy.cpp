#include "file_policy.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "messages.h"
#include "pass_messages.h"
#include "text_compare.h"

namespace {

std::string same_file_reason() { return say(pass_msg::same_file); }
std::string cannot_tell_reason() { return say(pass_msg::cannot_tell_same_file); }

bool is_stdout_path(const table_job& job)
{
    return job.naming == output_naming::dash_is_stdout && std::strcmp(job.output_path, "-") == 0;
}

// Whether the open input is the file out names. A file on disk whose identity cannot be
// read may be the input: refused, never let through.
int refuse_same_file(std::FILE* input, identity_kind out_kind, const file_identity& out_id,
                     std::string_view out_name, error_record& err)
{
    if (out_kind == identity_kind::not_regular)
        return 0;
    file_identity input_id;
    identity_kind input_kind = identity_of_stream(input, input_id);
    if (out_kind == identity_kind::unknown || input_kind == identity_kind::unknown)
        return fail(err, out_name, cannot_tell_reason());
    if (input_kind == identity_kind::regular && same_identity(input_id, out_id))
        return fail(err, out_name, same_file_reason());
    return 0;
}

// Whether out is one of the other files the job reads. One of those that cannot be told
// apart from it is refused, as the input is.
int refuse_other_inputs(const table_job& job, identity_kind out_kind, const file_identity& out_id,
                        std::string_view out_name, error_record& err)
{
    if (out_kind == identity_kind::not_regular)
        return 0;
    for (const char* path : job.also_read) {
        if (!path)
            continue;
        file_identity other_id;
        identity_kind other_kind = identity_of_path(path, other_id);
        if (other_kind == identity_kind::not_regular)
            continue;
        if (other_kind == identity_kind::unknown || out_kind == identity_kind::unknown)
            return fail(err, out_name, say(pass_msg::cannot_tell_other_input, {{"path", path}}));
        if (same_identity(other_id, out_id))
            return fail(err, out_name, say(pass_msg::output_is_other_input, {{"path", path}}));
    }
    return 0;
}

}  // namespace

int refuse_stream_as_input(std::FILE* stream, std::string_view name, const char* input_path,
                           bool refuse_unknown, error_record& err)
{
    file_identity out_id, input_id;
    identity_kind out_kind = identity_of_stream(stream, out_id);
    if (out_kind == identity_kind::not_regular ||
        identity_of_path(input_path, input_id) != identity_kind::regular)
        return 0;  // the table pass compares the open files again
    if (out_kind == identity_kind::unknown)
        return refuse_unknown ? fail(err, name, cannot_tell_reason()) : 0;
    if (same_identity(input_id, out_id))
        return fail(err, name, same_file_reason());
    return 0;
}

int open_table_files(const table_job& job, table_files& files,
                     warning_list& warnings, error_record& err)
{
    if (job.naming == output_naming::compared_with_input &&
        equal_ignoring_case(job.input_path, job.output_path) &&
        !typed_apart(job.input_path, job.output_path))
        return fail(err, job.output_path, same_file_reason());

    bool is_stdin = job.dash_is_stdin && std::strcmp(job.input_path, "-") == 0;
    files.input_left_open = is_stdin || job.open_input;
    files.input = job.open_input ? job.open_input
                  : is_stdin     ? standard_input()
                                 : open_input_file(job.input_path, err);
    if (!files.input)
        return -1;
    files.bounded_input.stream = files.input;
    // A regular input is read no further than its size at the start; one whose size
    // reads 0 but may have content (a file under /proc) is read to its end.
    std::uint64_t size;
    files.input_is_regular = regular_file_size(files.input, size);
    if (files.input_is_regular && size != 0)
        files.bounded_input.remaining = size;
    auto refuse = [&] {
        if (!files.input_left_open)
            std::fclose(files.input);
        files.input = nullptr;
        return -1;
    };

    if (job.open_output) {
        files.output_name_held = say(msg::scratch_file);
        files.output_name = files.output_name_held;
        files.output_stream = job.open_output;
        files.output_is_stdout = true;
        return 0;
    }
    file_identity out_id;
    bool held_open;
    int held = descriptor_named(job.output_path, held_open);
    if (held >= 0 && held != 1) {
        // Written through the descriptor the caller gave, as standard output is: what it
        // already holds (a log appended to, a banner) is never replaced.
        files.output_name = job.output_path;
        if (!held_open) {
            fail(err, files.output_name, say(pass_msg::no_open_descriptor));
            return refuse();
        }
        files.output.stream = stream_over_descriptor(held);
        if (!files.output.stream) {
            fail(err, files.output_name, system_reason(errno));
            return refuse();
        }
        identity_kind out_kind = identity_of_stream(files.output.stream, out_id);
        if (refuse_same_file(files.input, out_kind, out_id, files.output_name, err) != 0 ||
            refuse_other_inputs(job, out_kind, out_id, files.output_name, err) != 0) {
            discard_output(files.output);
            return refuse();
        }
        files.output_stream = files.output.stream;
        return 0;
    }
    if (is_stdout_path(job) || held == 1) {
        if (held != 1)
            files.output_name_held = say(pass_msg::standard_output);
        files.output_name = held == 1 ? std::string_view(job.output_path)
                                      : std::string_view(files.output_name_held);
        if (standard_output_closed()) {
            fail(err, files.output_name, say(pass_msg::is_closed));
            return refuse();
        }
        identity_kind out_kind = identity_of_stream(stdout, out_id);
        if (refuse_same_file(files.input, out_kind, out_id, files.output_name, err) != 0 ||
            refuse_other_inputs(job, out_kind, out_id, files.output_name, err) != 0)
            return refuse();
        set_binary_stdout();
        files.output_stream = stdout;
        files.output_is_stdout = true;
        return 0;
    }

    // The output is opened as it stands, neither made nor truncated, and compared with the
    // input before anything is written.
    files.output_name = job.output_path;
    bool absent;
    std::FILE* existing = open_existing_output(job.output_path, absent, err);
    if (!existing && !absent) {
        // Refused as the input under its other name first, as when it could be opened.
        error_record ignored;
        identity_kind named_kind = identity_of_path(job.output_path, out_id);
        if (refuse_same_file(files.input, named_kind, out_id, files.output_name, ignored) != 0 ||
            refuse_other_inputs(job, named_kind, out_id, files.output_name, ignored) != 0)
            err = ignored;
        return refuse();
    }
    identity_kind out_kind = existing ? identity_of_stream(existing, out_id)
                                      : identity_kind::not_regular;
    if (refuse_same_file(files.input, out_kind, out_id, files.output_name, err) != 0 ||
        refuse_other_inputs(job, out_kind, out_id, files.output_name, err) != 0) {
        if (existing)
            std::fclose(existing);
        return refuse();
    }
    if (existing && out_kind == identity_kind::not_regular) {
        // A device or a FIFO is written as it is: there is nothing to replace.
        files.output.stream = existing;
    } else if (begin_output(job.output_path, existing, files.output, warnings, err) != 0) {
        return refuse();
    } else if (job.room == output_room::like_input && files.input_is_regular && size != 0) {
        set_aside_room(files.output, size + size / 16);  // most rewrites lengthen a little
    }
    files.output_stream = files.output.stream;
    return 0;
}

int close_table_files(table_files& files, text_writer& writer, int status, error_record& err)
{
    error_record write_err;
    int written = writer.finish(write_err);
    error_record close_err;
    int closed = 0;
    if (files.output_is_stdout) {
        if (std::fflush(files.output_stream) != 0)
            closed = fail(close_err, files.output_name, system_reason(errno));
    } else if (status == 0 && written == 0) {
        closed = commit_output(files.output, files.output_name, close_err);
    } else {
        discard_output(files.output);
    }
    if (!files.input_left_open)
        std::fclose(files.input);
    files.input = nullptr;
    // A read error found first is the one reported.
    if (status != 0)
        return -1;
    if (written != 0) {
        err = write_err;
        return -1;
    }
    if (closed != 0) {
        err = close_err;
        return -1;
    }
    return 0;
}

int read_small_file(const std::string& path, std::size_t most, std::string& text,
                    error_record& err)
{
    std::FILE* file = open_input_file(path.c_str(), err);
    if (!file)
        return -1;
    char block[4096];
    std::ptrdiff_t got;
    while ((got = read_some(file, block, sizeof block)) > 0 && text.size() <= most)
        text.append(block, static_cast<std::size_t>(got));
    int errnum = errno;
    std::fclose(file);
    if (got < 0)
        return fail(err, path, system_reason(errnum));
    return text.size() > most ? 1 : 0;
}

bool names_same_file(const char* a, const char* b)
{
    if (std::strcmp(a, b) == 0)
        return true;
    file_identity ia, ib;
    return identity_of_path(a, ia) == identity_kind::regular &&
           identity_of_path(b, ib) == identity_kind::regular && same_identity(ia, ib);
}

int refuse_empty_paths(const char* input_path, const char* output_path, error_record& err)
{
    if (*input_path == '\0')
        return fail(err, say(pass_msg::input_file), say(pass_msg::no_file_name_given));
    if (*output_path == '\0')
        return fail(err, say(pass_msg::output_file), say(pass_msg::no_file_name_given));
    return 0;
}
