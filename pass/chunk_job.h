#pragma once

// One chunk of a pass over several threads: its lines, its output and its state, and how
// its lines run as the one-thread pass runs them.

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "byte_buffer.h"
#include "error_record.h"
#include "line_reader.h"
#include "table_frame.h"
#include "table_notes.h"
#include "table_pass.h"
#include "text_writer.h"

namespace parallel_detail {

// One chunk of lines, its output and its state, handed between the threads.
template <class S>
struct chunk_job {
    byte_buffer input;  // rewritten in place by its worker's reader
    bool starts_table = false;  // the chunk's first line is the table's
    byte_buffer output;  // its lines as written, gathered in place
    std::unique_ptr<S> state;
    line_run run;                            // how its lines ended
    table_notes notes;                       // its NUL cuts, numbered within the chunk
    after_end after = after_end::nothing;    // after the table, when it ends here
    bool on_writer = false;  // a chunk of a line too long to copy: run as it is written
    bool done = false;
};

// A written job made ready for another chunk, its buffers' room kept, unless one long
// line made it large.
template <class S>
void recycle(chunk_job<S>& job, std::size_t chunk_size)
{
    job.input.trim(4 * chunk_size);
    job.output.trim(4 * chunk_size);
    job.state.reset();
    job.run = line_run{};
    job.notes = table_notes{};
    job.after = after_end::nothing;
    job.on_writer = job.done = job.starts_table = false;
}

// The lines of one chunk, as the one-thread pass runs them, read with reader, into out.
template <class S, class MakeState>
void run_chunk(chunk_job<S>& job, MakeState& make_state, const table_frame& frame,
               line_reader& reader, text_writer& out)
{
    // Kept at its rewritten size, so the chunk can be run again from the start.
    job.input.size = reader.read_in_place(job.input.data(), job.input.size);
    error_record ignored;
    try {
        job.state = std::make_unique<S>(make_state());
        if constexpr (requires(S& state) { state.held_in_chunk(); })
            job.state->held_in_chunk();
    } catch (const std::bad_alloc&) {
        job.run.out_of_memory = true;
        job.run.failing_line = 1;
        return;
    }
    table_framing framing(frame, job.starts_table);
    job.run = run_lines(
        reader,
        [&](std::string_view line, std::uint64_t number) {
            framing.line(*job.state, line, number, reader.last_line_unended(), out);
            return true;
        },
        job.notes, ignored);
    // What a state does with its chunk once all of it is read, still on the chunk's thread.
    if constexpr (requires(S& state) { state.chunk_ended(); }) {
        if (!job.run.out_of_memory) {
            try {
                job.state->chunk_ended();
            } catch (const std::bad_alloc&) {
                job.run.out_of_memory = true;
                job.run.failing_line = job.run.lines;
            }
        }
    }
}

// A job run again from its first line, as the first run had not been: its output and
// state dropped, their memory given back.
template <class S>
void forget_run(chunk_job<S>& job)
{
    job.output.trim(0);
    job.state.reset();
    job.run = line_run{};
    job.notes = table_notes{};
    job.done = false;
}

}  // namespace parallel_detail
