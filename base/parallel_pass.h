#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "byte_stream.h"
#include "error_record.h"
#include "line_reader.h"
#include "table_pass.h"
#include "text_writer.h"
#include "warning.h"

// A table pass over one thread or several. A command gives its per-line work as a state
// type S with
//   void line(std::string_view line, std::uint64_t number, text_writer& out);
//   void merge(S&& later, std::uint64_t line_offset);  // the next chunk's, in input order
//   void after(text_writer& out);                      // once, after the last line
// and a factory for fresh states. On several threads the input is cut into chunks at line
// ends, each chunk's lines run on a worker with a state of its own, into an output of its
// own, and the chunks are written and merged in input order: everything seen is as one
// thread would give it.

// How a pass may split its input.
struct pass_plan {
    unsigned threads = 1;  // 1: the lines run on the calling thread, and no thread starts
    std::size_t chunk_size = std::size_t{512} << 10;  // a longer line makes a longer chunk
    std::size_t block_size = line_reader::default_block_size;
};

// The plan for an input of size bytes (0 when unknown, as for a pipe): one thread below a
// few MiB, otherwise one for each core this process may run on, at most 8.
pass_plan plan_for(std::uint64_t size);

// Where a pass reads: its bytes, the input's name for diagnostics, and its plan.
struct pass_input {
    byte_source source;
    std::string_view path;
    pass_plan plan;
};

// Bytes read into room that is never filled first.
struct byte_buffer {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;

    char* data() { return bytes.get(); }
    std::string_view view() const { return {bytes.get(), size}; }
    // Room for n bytes in all, the first size kept.
    void reserve(std::size_t n);
};

// Cuts a source into chunks of whole lines, the last ending where the input does: at its
// end or its first Ctrl-Z.
class chunk_reader {
public:
    chunk_reader(byte_source source, std::size_t chunk_size);
    // The next chunk into chunk; 0 (an empty chunk at the end), or -1 on a read error.
    int next(byte_buffer& chunk, error_record& err, std::string_view path);

private:
    byte_source source_;
    std::size_t chunk_size_;
    std::string carry_;  // the start of a line that the last read cut
    bool at_end_ = false;
};

// A byte source over a text in memory.
struct span_source {
    std::string_view bytes;
    std::size_t at = 0;
    byte_source source();
};

// True when text holds a line that is not empty by the text-mode rules.
bool has_non_empty_line(std::string_view text);

namespace parallel_detail {

// One chunk of lines, its output and its state, handed between the threads.
template <class S>
struct chunk_job {
    byte_buffer input;  // rewritten in place by its worker's reader
    std::string output;
    std::unique_ptr<S> state;
    std::uint64_t lines = 0;       // lines counted, the ending empty line included
    std::uint64_t empty_line = 0;  // the empty line that ended the table here, or 0
    bool non_empty_after = false;  // a non-empty line after it in this chunk
    bool any_non_empty = false;    // a non-empty line anywhere in the chunk
    table_notes notes;             // its NUL cuts, numbered within the chunk
    bool out_of_memory = false;
    std::uint64_t failing_line = 0;
    bool done = false;
};

int append_output(void* context, const char* bytes, std::size_t size);

// A written job made ready for another chunk, its buffers' room kept.
template <class S>
void recycle(chunk_job<S>& job)
{
    job.input.size = 0;
    job.output.clear();
    job.state.reset();
    job.lines = job.empty_line = job.failing_line = 0;
    job.non_empty_after = job.any_non_empty = job.out_of_memory = job.done = false;
    job.notes = table_notes{};
}

// The lines of one chunk, as the one-thread pass would run them, read with a worker's own
// reader.
template <class S, class MakeState>
void run_chunk(chunk_job<S>& job, MakeState& make_state, line_reader& reader)
{
    reader.read_in_place(job.input.data(), job.input.size);
    text_writer out({append_output, &job.output}, "", std::size_t{64} << 10);
    error_record ignored;
    try {
        job.state = std::make_unique<S>(make_state());
        std::string_view line;
        for (;;) {
            job.failing_line = job.lines + 1;
            if (reader.next_line(line, ignored) != 0 || reader.at_input_end())
                break;  // the chunk's end, not an empty line
            ++job.lines;
            if (reader.line_was_cut())
                note_nul_cut(job.notes, job.lines);
            if (line.empty()) {
                job.empty_line = job.lines;
                while (!reader.exhausted() && reader.next_line(line, ignored) == 0)
                    if (!line.empty()) {
                        job.non_empty_after = true;
                        break;
                    }
                break;
            }
            job.state->line(line, job.lines, out);
        }
        out.finish(ignored);
    } catch (const std::bad_alloc&) {
        job.out_of_memory = true;
    }
    job.any_non_empty = job.empty_line == 0 ? job.lines > 0 : job.empty_line > 1 || job.non_empty_after;
}

}  // namespace parallel_detail

// The pass over a plan of several threads; see run_pass. One thread reads the chunks,
// the workers run them, and the calling thread writes and merges them in input order.
template <class S, class MakeState>
int run_parallel_pass(pass_input& in, text_writer& writer, MakeState&& make_state,
                      table_notes& notes, error_record& err)
{
    using job_t = parallel_detail::chunk_job<S>;
    chunk_reader chunks(in.source, in.plan.chunk_size);
    std::mutex mutex;
    std::condition_variable work_ready, job_done, room_free;
    std::deque<job_t*> todo;                       // read, not yet taken by a worker
    std::deque<std::unique_ptr<job_t>> in_flight;  // read, not yet written: in input order
    std::vector<std::unique_ptr<job_t>> spare;     // written jobs, their buffers kept
    // Enough chunks ahead that no worker waits for the reader.
    const std::size_t most_in_flight = 2 * in.plan.threads + 2;
    bool stopping = false, reading = true;
    int read_status = 0;
    error_record read_err;

    std::vector<std::thread> workers;
    for (unsigned t = 0; t < in.plan.threads; ++t) {
        workers.emplace_back([&] {
            line_reader reader({nullptr, nullptr}, in.path, 16);
            for (;;) {
                job_t* job;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    work_ready.wait(lock, [&] { return stopping || !todo.empty(); });
                    if (todo.empty())
                        return;
                    job = todo.front();
                    todo.pop_front();
                }
                parallel_detail::run_chunk(*job, make_state, reader);
                std::lock_guard<std::mutex> lock(mutex);
                job->done = true;
                job_done.notify_all();
            }
        });
    }
    std::thread reader_thread([&] {
        for (;;) {
            std::unique_ptr<job_t> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                room_free.wait(lock, [&] { return stopping || in_flight.size() < most_in_flight; });
                if (stopping)
                    break;
                if (spare.empty()) {
                    job = std::make_unique<job_t>();
                } else {
                    job = std::move(spare.back());
                    spare.pop_back();
                }
            }
            int status = 0;
            try {
                status = chunks.next(job->input, read_err, in.path);
            } catch (const std::bad_alloc&) {
                status = -2;  // a line longer than memory holds
            }
            std::lock_guard<std::mutex> lock(mutex);
            if (status != 0 || job->input.size == 0) {
                read_status = status;
                break;
            }
            todo.push_back(job.get());
            in_flight.push_back(std::move(job));
            work_ready.notify_one();
            job_done.notify_all();
        }
        std::lock_guard<std::mutex> lock(mutex);
        reading = false;
        job_done.notify_all();
    });

    std::unique_ptr<S> whole;
    std::uint64_t offset = 0;  // lines in the chunks written
    bool ended = false;
    int status = 0;
    std::unique_ptr<job_t> job;
    try {
        while (!ended && !writer.failed()) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                job_done.wait(lock, [&] {
                    return (!in_flight.empty() && in_flight.front()->done) ||
                           (in_flight.empty() && !reading);
                });
                if (in_flight.empty())
                    break;
                job = std::move(in_flight.front());
                in_flight.pop_front();
                room_free.notify_one();
            }
            if (job->out_of_memory) {
                status = fail(err, in.path,
                              "line " + std::to_string(offset + job->failing_line) +
                                  " does not fit in memory");
                break;
            }
            writer.write_through(job->output);
            if (job->notes.nul_cut_lines != 0) {
                if (notes.nul_cut_lines == 0)
                    notes.first_nul_cut_line = offset + job->notes.first_nul_cut_line;
                notes.nul_cut_lines += job->notes.nul_cut_lines;
            }
            if (whole)
                whole->merge(std::move(*job->state), offset);
            else
                whole = std::move(job->state);
            if (job->empty_line != 0) {
                ended = true;
                // Is a non-empty line still to come? The later chunks say once run.
                bool more = job->non_empty_after;
                while (!more) {
                    std::unique_ptr<job_t> later;
                    {
                        std::unique_lock<std::mutex> lock(mutex);
                        job_done.wait(lock, [&] {
                            return (!in_flight.empty() && in_flight.front()->done) ||
                                   (in_flight.empty() && !reading);
                        });
                        if (in_flight.empty())
                            break;
                        later = std::move(in_flight.front());
                        in_flight.pop_front();
                        room_free.notify_one();
                    }
                    more = later->any_non_empty || later->out_of_memory;
                    parallel_detail::recycle(*later);
                    std::lock_guard<std::mutex> lock(mutex);
                    spare.push_back(std::move(later));
                }
                if (more)
                    notes.early_end_line = offset + job->empty_line;
            }
            offset += job->lines;
            parallel_detail::recycle(*job);
            std::lock_guard<std::mutex> lock(mutex);
            spare.push_back(std::move(job));
        }
    } catch (const std::bad_alloc&) {
        status = fail(err, in.path, "the table does not fit in memory");
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        todo.clear();
        work_ready.notify_all();
        room_free.notify_all();
    }
    reader_thread.join();
    for (std::thread& w : workers)
        w.join();
    if (status != 0)
        return -1;
    if (!ended && read_status != 0) {
        if (read_status == -2)
            return fail(err, in.path, "line " + std::to_string(offset + 1) + " does not fit in memory");
        err = read_err;
        return -1;
    }
    if (!whole)
        whole = std::make_unique<S>(make_state());
    try {
        whole->after(writer);
    } catch (const std::bad_alloc&) {
        return fail(err, in.path, "the table does not fit in memory");
    }
    return 0;
}

// A command's pass: on the calling thread when the plan says one, else over chunks on
// several; what the reader saw goes to notes. 0, or -1 with err filled.
template <class S, class MakeState>
int run_pass(pass_input& in, text_writer& writer, MakeState&& make_state, table_notes& notes,
             error_record& err)
{
    if (in.plan.threads > 1)
        return run_parallel_pass<S>(in, writer, make_state, notes, err);
    line_reader reader(in.source, in.path, in.plan.block_size);
    S state = make_state();
    return run_stream_pass(
        reader, writer,
        [&, number = std::uint64_t{0}](std::string_view line, text_writer& out) mutable {
            state.line(line, ++number, out);
        },
        [&](text_writer& out) { state.after(out); }, notes, err);
}

// run_pass, with what the reader saw added to warnings about the input.
template <class S, class MakeState>
int run_command_pass(pass_input& in, text_writer& writer, MakeState&& make_state,
                     warning_list& warnings, error_record& err)
{
    table_notes notes;
    int status = run_pass<S>(in, writer, make_state, notes, err);
    add_table_warnings(notes, in.path, warnings);
    return status;
}

// A table job over files: opens them by the options' policy, hands pass(input, writer)
// their streams with the plan the input's size calls for, keeps its status, and closes
// them. 0, or -1 with err filled.
template <class Pass>
int with_table_files(const table_pass_options& options, Pass&& pass, error_record& err)
{
    table_files files;
    if (open_table_files(options, files, err) != 0)
        return -1;
    std::uint64_t size = files.bounded_input.remaining;
    pass_input in{bounded_source(files.bounded_input), options.input_path,
                  plan_for(size == UINT64_MAX ? 0 : size)};
    text_writer writer(stream_sink(files.output), files.output_name);
    int status = pass(in, writer);
    return close_table_files(files, writer, status, err);
}

// A command over the files its inputs name (input_path, output_path), opened by the given
// policy: command(input, writer, inputs, warnings, err) on their streams.
template <class Inputs>
int run_in_files(int (*command)(pass_input&, text_writer&, const Inputs&, warning_list&,
                                error_record&),
                 const Inputs& inputs, bool refuse_equal_path_texts, bool dash_is_stdout,
                 warning_list& warnings, error_record& err)
{
    auto pass = [&](pass_input& in, text_writer& out) {
        return command(in, out, inputs, warnings, err);
    };
    return with_table_files(
        {inputs.input_path, inputs.output_path, refuse_equal_path_texts, dash_is_stdout}, pass,
        err);
}
