#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "chunk_job.h"
#include "chunk_reader.h"
#include "error_record.h"
#include "line_reader.h"
#include "pass_input.h"
#include "platform.h"
#include "table_frame.h"
#include "table_notes.h"
#include "table_pass.h"
#include "table_step.h"
#include "text_writer.h"
#include "thread_sync.h"

// A table pass over one thread or several. A command gives its per-line work as a step
// type S (table_step.h) and a factory for fresh states. On several threads the input is cut into chunks at line
// ends, each chunk's lines run on a worker with a state of its own, into an output of its
// own, and the chunks are written and merged in input order: everything seen is as one
// thread would give it. A chunk's state is told so by held_in_chunk(), where S has it:
// the chunk's lines then stay in memory until the state is merged; and by chunk_ended(),
// where S has it, that all of its chunk is read, on the chunk's thread. Which lines are data
// is the framing's to say (table_frame.h), the same on every thread.

namespace parallel_detail {

// Thrown where a thread of the pass cannot start; the pass then goes on without it.
struct thread_not_started {};

// The pass over several threads: one reads the chunks, the workers run them, and the
// calling thread writes and merges them in input order. Every field that two threads
// touch is guarded by mutex_.
//
// Threads never change the outcome. Where memory runs out in a worker, or for a chunk
// being read, the pass goes on as one thread would: from that chunk on, every chunk runs
// where it is written, one at a time, and the chunk that failed runs again from its first
// line. Only what fails there fails the pass, as it would on one thread.
template <table_step S, class MakeState>
class parallel_pass {
public:
    using job_t = chunk_job<S>;
    static constexpr int not_started = -2;  // run(): no thread could start; nothing read

    parallel_pass(pass_input& in, MakeState& make_state)
        : in_(in), make_state_(make_state),
          chunks_(in.source, in.plan.chunk_size, in.plan.block_size, in.may_look_ahead),
          most_in_flight_(2 * in.plan.threads + 2),  // enough that no worker waits to read
          // A chunk this long holds a line longer than a chunk: the writer runs it where it
          // writes, so its output is never held in memory as well.
          long_chunk_(4 * in.plan.chunk_size)
    {
        chunks_.set_relief(&parallel_pass::relieve, this);
    }

    ~parallel_pass() { join_all(); }

    // 0, -1 with err filled, or not_started.
    int run(text_writer& writer, table_notes& notes, error_record& err)
    {
        fit_threads_to_memory();
        for (unsigned t = 0; t < in_.plan.threads; ++t)
            if (!start([this] { work(); }, workers_))
                break;
        std::vector<std::thread> reader;
        if (workers_.empty() || !start([this] { read(); }, reader)) {
            stop();
            join_all();
            return not_started;
        }
        reader_ = std::move(reader.front());
        int status = 0;
        try {
            status = write(writer, notes, err);
        } catch (const gathered_out_of_memory& gathered) {
            status = fail_gathered(in_.path, gathered, err);  // merging the chunks' states
        } catch (const std::bad_alloc&) {
            status = fail_out_of_memory(in_.path, 0, err);
        }
        stop();
        join_all();
        if (status != 0)
            return -1;
        // What was read before a read error is written; the error still fails the pass.
        if (!ended_ && read_status_ == -2)
            return fail_out_of_memory(in_.path, lines_written_ + lines_before_unfit_ + 1, err);
        if (!ended_ && read_status_ == -1) {
            err = read_err_;
            return -1;
        }
        // A Ctrl-Z at a line's start stands in a line of its own, after those counted.
        if (!ended_ && chunks_.ctrl_z_before_data())
            notes.ctrl_z_line = lines_written_ + (chunks_.ctrl_z_at_line_start() ? 1 : 0);
        try {
            if (!merged_state_)
                merged_state_ = std::make_unique<S>(make_state_());
            merged_state_->after(writer);
        } catch (const gathered_out_of_memory& gathered) {
            return fail_gathered(in_.path, gathered, err);
        } catch (const std::bad_alloc&) {
            return fail_out_of_memory(in_.path, 0, err);
        }
        return 0;
    }

private:
    // Starts a thread into threads; false when it cannot start (a process limit, memory).
    template <class Body>
    bool start(Body body, std::vector<std::thread>& threads)
    {
        try {
            if (started_ >= in_.plan.startable_threads)
                throw thread_not_started{};
            threads.emplace_back(body);
            ++started_;
            return true;
        } catch (const thread_not_started&) {
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
        return false;
    }

    void join_all()
    {
        if (reader_.joinable())
            reader_.join();
        for (std::thread& w : workers_)
            w.join();
        workers_.clear();
    }

    void work()
    {
        try {
            line_reader reader({nullptr, nullptr}, in_.path, 16);
            for (;;) {
                job_t* job;
                {
                    std::unique_lock<thread_lock> lock(mutex_);
                    work_ready_.wait(lock, [&] { return stopping_ || !todo_.empty(); });
                    if (todo_.empty())
                        return;
                    job = todo_.front();
                    todo_.pop_front();
                }
                try {
                    text_writer out(job->output);
                    run_chunk(*job, make_state_, in_.frame, reader, out);
                    error_record ignored;
                    out.finish(ignored);
                } catch (const std::bad_alloc&) {
                    job->run.out_of_memory = true;
                } catch (const gathered_out_of_memory&) {
                    job->run.out_of_memory = true;  // run again where it is written
                }
                if (mark_done(*job))
                    job_done_.notify_one();
            }
        } catch (const std::bad_alloc&) {
            // No reader of its own: the jobs it would have taken run where they are written.
            go_one_at_a_time();
        }
    }

    void read()
    {
        for (;;) {
            std::unique_ptr<job_t> job;
            int status = 0;
            try {
                job = spare_job();
                if (!job)
                    break;
                status = chunks_.next(job->input, read_err_, in_.path);
            } catch (const std::bad_alloc&) {
                if (!job && relieve())
                    continue;  // room for the job itself, once the others are written
                status = -2;   // a line longer than memory holds, with nothing else held
                // The lines of the chunk before the one that did not fit.
                if (job)
                    lines_before_unfit_ = static_cast<std::uint64_t>(std::count(
                        job->input.data(), job->input.data() + job->input.size, '\n'));
            }
            std::unique_lock<thread_lock> lock(mutex_);
            if (status != 0 || job->input.size == 0) {
                read_status_ = status;
                break;
            }
            if (chunks_.table_ended())
                job->after = chunks_.after_table();
            job->starts_table = chunks_read_++ == 0;
            job->on_writer = one_at_a_time_ || job->input.size > long_chunk_;
            if (job->on_writer)
                long_in_flight_ = true;
            else
                todo_.push_back(job.get());
            bool on_writer = job->on_writer;
            in_flight_.push_back(std::move(job));
            // The writer waits on the first chunk in flight alone: only that one, to run
            // where it is written, is news to it. Told after the lock is let go, so that
            // the thread woken does not wait on it at once.
            bool writer_needs = on_writer && in_flight_.size() == 1;
            lock.unlock();
            if (on_writer) {
                if (writer_needs)
                    job_done_.notify_one();
            } else {
                work_ready_.notify_one();
            }
        }
        {
            std::lock_guard<thread_lock> lock(mutex_);
            reading_ = false;
        }
        job_done_.notify_one();
    }

    // A worker's job run: true when it is the first in flight, the one the writer waits on.
    bool mark_done(job_t& job)
    {
        std::lock_guard<thread_lock> lock(mutex_);
        job.done = true;
        return in_flight_.front().get() == &job;
    }

    // A written job to read into once there is room, or null when stopping. Nothing more
    // is read while a long chunk waits, so no two long lines are held at once.
    std::unique_ptr<job_t> spare_job()
    {
        std::unique_lock<thread_lock> lock(mutex_);
        room_free_.wait(lock, [&] {
            return stopping_ || (in_flight_.size() < most_in_flight_ && !long_in_flight_);
        });
        if (stopping_)
            return nullptr;
        if (spare_.empty())
            return std::make_unique<job_t>();
        std::unique_ptr<job_t> job = std::move(spare_.back());
        spare_.pop_back();
        return job;
    }

    // From now on every chunk runs where it is written, one at a time, as on one thread;
    // those not yet taken by a worker too. The spare jobs' memory is given back.
    void go_one_at_a_time()
    {
        std::lock_guard<thread_lock> lock(mutex_);
        if (one_at_a_time_)
            return;
        one_at_a_time_ = true;
        for (job_t* job : todo_)
            job->on_writer = true;
        todo_.clear();
        spare_.clear();
        work_ready_.notify_all();
        job_done_.notify_all();
    }

    // The reader's relief where memory ran out: one chunk at a time, and waits until
    // every chunk read is written, so that nothing else is held. False when stopping.
    bool relieve()
    {
        go_one_at_a_time();
        std::unique_lock<thread_lock> lock(mutex_);
        room_free_.wait(lock, [&] { return stopping_ || (in_flight_.empty() && !writer_holds_); });
        spare_.clear();
        return !stopping_;
    }
    static bool relieve(void* self) { return static_cast<parallel_pass*>(self)->relieve(); }

    // The next chunk in input order once run (or to run here), or null after the last.
    std::unique_ptr<job_t> next_done()
    {
        std::unique_lock<thread_lock> lock(mutex_);
        job_done_.wait(lock, [&] {
            return (!in_flight_.empty() && (in_flight_.front()->done || in_flight_.front()->on_writer)) ||
                   (in_flight_.empty() && !reading_);
        });
        if (in_flight_.empty())
            return nullptr;
        std::unique_ptr<job_t> job = std::move(in_flight_.front());
        in_flight_.pop_front();
        writer_holds_ = true;
        lock.unlock();
        room_free_.notify_one();  // the reader alone waits for room
        return job;
    }

    void give_back(std::unique_ptr<job_t> job)
    {
        bool was_long = job->on_writer;
        recycle(*job, in_.plan.chunk_size);
        {
            std::lock_guard<thread_lock> lock(mutex_);
            if (!one_at_a_time_)
                spare_.push_back(std::move(job));
            if (was_long)
                long_in_flight_ = false;
            writer_holds_ = false;
        }
        room_free_.notify_one();
    }

    int write(text_writer& writer, table_notes& notes, error_record& err)
    {
        while (!ended_ && !writer.failed()) {
            std::unique_ptr<job_t> job = next_done();
            if (!job)
                break;
            if (job->run.out_of_memory && !job->on_writer) {
                // As one thread would go on: this chunk again, here, and the rest after it.
                go_one_at_a_time();
                forget_run(*job);
                job->on_writer = true;
                std::lock_guard<thread_lock> lock(mutex_);
                long_in_flight_ = true;
            }
            if (job->on_writer)
                run_chunk(*job, make_state_, in_.frame, writer_reader_, writer);
            else
                writer.write_through(job->output.view());
            if (job->run.out_of_memory)
                return fail_run_out_of_memory(in_.path, job->run, lines_written_, err);
            if (job->notes.nul_cut_lines != 0) {
                if (notes.nul_cut_lines == 0)
                    notes.first_nul_cut_line = lines_written_ + job->notes.first_nul_cut_line;
                notes.nul_cut_lines += job->notes.nul_cut_lines;
            }
            // Every chunk is merged into a state of the pass's own, which outlives them.
            if (!merged_state_)
                merged_state_ = std::make_unique<S>(make_state_());
            merged_state_->merge(std::move(*job->state), lines_written_);
            if (job->run.empty_line != 0) {
                ended_ = true;
                note_end(notes, lines_written_ + job->run.empty_line, job->after);
            }
            lines_written_ += job->run.lines;
            give_back(std::move(job));
        }
        return 0;
    }

    void stop()
    {
        std::lock_guard<thread_lock> lock(mutex_);
        stopping_ = true;
        todo_.clear();
        work_ready_.notify_all();
        room_free_.notify_all();
    }

    pass_input& in_;
    MakeState& make_state_;
    chunk_reader chunks_;  // the reader thread's alone
    std::uint64_t chunks_read_ = 0;  // the reader thread's alone
    const std::size_t most_in_flight_;
    const std::size_t long_chunk_;
    line_reader writer_reader_{{nullptr, nullptr}, in_.path, 16};  // the writer's alone
    unsigned started_ = 0;
    thread_lock mutex_;
    thread_signal work_ready_, job_done_, room_free_;
    std::deque<job_t*> todo_;                       // read, not yet taken by a worker
    std::deque<std::unique_ptr<job_t>> in_flight_;  // read, not yet written: in input order
    std::vector<std::unique_ptr<job_t>> spare_;     // written jobs, their buffers kept
    std::vector<std::thread> workers_;
    std::thread reader_;
    bool stopping_ = false;
    bool reading_ = true;
    bool long_in_flight_ = false;
    bool one_at_a_time_ = false;  // memory ran out: chunks run where they are written
    bool writer_holds_ = false;   // the writer has a chunk taken from in_flight_
    std::uint64_t lines_before_unfit_ = 0;  // set with read_status_ -2
    int read_status_ = 0;  // -1 a read error, -2 a line too long to hold
    error_record read_err_;
    std::unique_ptr<S> merged_state_;  // the chunks written so far, merged (the writer's alone)
    std::uint64_t lines_written_ = 0;  // lines in the chunks written: the next chunk's offset
    bool ended_ = false;
};

}  // namespace parallel_detail
