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
#include <type_traits>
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
    std::size_t chunk_size = std::size_t{256} << 10;  // a longer line makes a longer chunk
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

namespace parallel_detail {

// The pass over several threads: one reads the chunks, the workers run them, and the
// calling thread writes and merges them in input order. Every field that two threads
// touch is guarded by mutex_.
template <class S, class MakeState>
class parallel_pass {
public:
    using job_t = chunk_job<S>;

    parallel_pass(pass_input& in, MakeState& make_state)
        : in_(in), make_state_(make_state), chunks_(in.source, in.plan.chunk_size),
          most_in_flight_(2 * in.plan.threads + 2)  // enough that no worker waits to read
    {
    }

    int run(text_writer& writer, table_notes& notes, error_record& err)
    {
        for (unsigned t = 0; t < in_.plan.threads; ++t)
            workers_.emplace_back([this] { work(); });
        std::thread reader([this] { read(); });
        int status = 0;
        try {
            status = write(writer, notes, err);
        } catch (const std::bad_alloc&) {
            status = fail(err, in_.path, "the table does not fit in memory");
        }
        stop();
        reader.join();
        for (std::thread& w : workers_)
            w.join();
        if (status != 0)
            return -1;
        // What was read before a read error is written; the error still fails the pass.
        if (!ended_ && read_status_ == -2)
            return fail(err, in_.path,
                        "line " + std::to_string(offset_ + 1) + " does not fit in memory");
        if (!ended_ && read_status_ == -1) {
            err = read_err_;
            return -1;
        }
        if (!whole_)
            whole_ = std::make_unique<S>(make_state_());
        try {
            whole_->after(writer);
        } catch (const std::bad_alloc&) {
            return fail(err, in_.path, "the table does not fit in memory");
        }
        return 0;
    }

private:
    void work()
    {
        line_reader reader({nullptr, nullptr}, in_.path, 16);
        for (;;) {
            job_t* job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                work_ready_.wait(lock, [&] { return stopping_ || !todo_.empty(); });
                if (todo_.empty())
                    return;
                job = todo_.front();
                todo_.pop_front();
            }
            run_chunk(*job, make_state_, reader);
            std::lock_guard<std::mutex> lock(mutex_);
            job->done = true;
            job_done_.notify_all();
        }
    }

    void read()
    {
        for (;;) {
            std::unique_ptr<job_t> job = spare_job();
            if (!job)
                break;
            int status = 0;
            try {
                status = chunks_.next(job->input, read_err_, in_.path);
            } catch (const std::bad_alloc&) {
                status = -2;  // a line longer than memory holds
            }
            std::lock_guard<std::mutex> lock(mutex_);
            if (status != 0 || job->input.size == 0) {
                read_status_ = status;
                break;
            }
            todo_.push_back(job.get());
            in_flight_.push_back(std::move(job));
            work_ready_.notify_one();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        reading_ = false;
        job_done_.notify_all();
    }

    // A written job to read into once there is room, or null when stopping.
    std::unique_ptr<job_t> spare_job()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        room_free_.wait(lock, [&] { return stopping_ || in_flight_.size() < most_in_flight_; });
        if (stopping_)
            return nullptr;
        if (spare_.empty())
            return std::make_unique<job_t>();
        std::unique_ptr<job_t> job = std::move(spare_.back());
        spare_.pop_back();
        return job;
    }

    // The next chunk in input order once run, or null after the last.
    std::unique_ptr<job_t> next_done()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        job_done_.wait(lock, [&] {
            return (!in_flight_.empty() && in_flight_.front()->done) ||
                   (in_flight_.empty() && !reading_);
        });
        if (in_flight_.empty())
            return nullptr;
        std::unique_ptr<job_t> job = std::move(in_flight_.front());
        in_flight_.pop_front();
        room_free_.notify_one();
        return job;
    }

    void give_back(std::unique_ptr<job_t> job)
    {
        recycle(*job);
        std::lock_guard<std::mutex> lock(mutex_);
        spare_.push_back(std::move(job));
    }

    int write(text_writer& writer, table_notes& notes, error_record& err)
    {
        while (!ended_ && !writer.failed()) {
            std::unique_ptr<job_t> job = next_done();
            if (!job)
                break;
            if (job->out_of_memory)
                return fail(err, in_.path, "line " + std::to_string(offset_ + job->failing_line) +
                                               " does not fit in memory");
            writer.write_through(job->output);
            if (job->notes.nul_cut_lines != 0) {
                if (notes.nul_cut_lines == 0)
                    notes.first_nul_cut_line = offset_ + job->notes.first_nul_cut_line;
                notes.nul_cut_lines += job->notes.nul_cut_lines;
            }
            if (whole_)
                whole_->merge(std::move(*job->state), offset_);
            else
                whole_ = std::move(job->state);
            if (job->empty_line != 0) {
                ended_ = true;
                if (job->non_empty_after || later_line_not_empty())
                    notes.early_end_line = offset_ + job->empty_line;
            }
            offset_ += job->lines;
            give_back(std::move(job));
        }
        return 0;
    }

    // After the empty line that ended the table: does a non-empty line still come? The
    // later chunks say once run (their workers rewrite their bytes, so only they look).
    bool later_line_not_empty()
    {
        while (std::unique_ptr<job_t> later = next_done()) {
            bool more = later->any_non_empty || later->out_of_memory;
            give_back(std::move(later));
            if (more)
                return true;
        }
        return false;
    }

    void stop()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        todo_.clear();
        work_ready_.notify_all();
        room_free_.notify_all();
    }

    pass_input& in_;
    MakeState& make_state_;
    chunk_reader chunks_;  // the reader thread's alone
    const std::size_t most_in_flight_;
    std::mutex mutex_;
    std::condition_variable work_ready_, job_done_, room_free_;
    std::deque<job_t*> todo_;                       // read, not yet taken by a worker
    std::deque<std::unique_ptr<job_t>> in_flight_;  // read, not yet written: in input order
    std::vector<std::unique_ptr<job_t>> spare_;     // written jobs, their buffers kept
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    bool reading_ = true;
    int read_status_ = 0;  // -1 a read error, -2 a line too long to hold
    error_record read_err_;
    std::unique_ptr<S> whole_;  // the chunks written so far, merged (the writer's alone)
    std::uint64_t offset_ = 0;  // lines in the chunks written
    bool ended_ = false;
};

}  // namespace parallel_detail

// A command's pass: on the calling thread when the plan says one, else over chunks on
// several; what the reader saw goes to notes. 0, or -1 with err filled.
template <class S, class MakeState>
int run_pass(pass_input& in, text_writer& writer, MakeState&& make_state, table_notes& notes,
             error_record& err)
{
    using maker = std::remove_reference_t<MakeState>;
    if (in.plan.threads > 1)
        return parallel_detail::parallel_pass<S, maker>(in, make_state).run(writer, notes, err);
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
int with_table_files(const table_pass_options& options, Pass&& pass, warning_list& warnings,
                     error_record& err)
{
    table_files files;
    if (open_table_files(options, files, warnings, err) != 0)
        return -1;
    std::uint64_t size = files.bounded_input.remaining;
    pass_input in{bounded_source(files.bounded_input), options.input_path,
                  plan_for(size == UINT64_MAX ? 0 : size)};
    text_writer writer(stream_sink(files.output_stream), files.output_name);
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
        warnings, err);
}
