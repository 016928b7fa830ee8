#pragma once

// The pass over a table's lines: the one line loop of every pass, what it notes beside
// the lines, and its failures.

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "error_record.h"
#include "line_reader.h"
#include "messages.h"
#include "table_notes.h"
#include "text_writer.h"

// -1, with "line N does not fit in memory" (or, for line 0, the table) in err.
int fail_out_of_memory(std::string_view path, std::uint64_t line_number, error_record& err);

// Thrown by a command's work where what it gathers across lines (plot's points, "3001"'s
// values) no longer fits in memory: the failure names that, not the line it came at.
// what is plural and static ("points gathered"). How many were held is not said: that
// depends on how many threads held them.
struct gathered_out_of_memory {
    std::string (*what)();  // says it, in the floor that knows it
};
// -1, with "the WHAT so far do not fit in memory" in err.
int fail_gathered(std::string_view path, const gathered_out_of_memory& gathered, error_record& err);

// How a run of lines ended.
struct line_run {
    int status = 0;                 // 0, or -1 on a read error (err filled)
    bool out_of_memory = false;     // memory ran out at failing_line
    std::uint64_t failing_line = 0;
    std::uint64_t lines = 0;       // the lines counted, an ending empty line included
    std::uint64_t empty_line = 0;  // the empty line that ended the table, or 0
    gathered_out_of_memory gathered{nullptr};  // with out_of_memory: what did not fit
};

// The failure of a run that ran out of memory: what it gathered, or the line.
int fail_run_out_of_memory(std::string_view path, const line_run& run, std::uint64_t line_offset,
                           error_record& err);

// The one line loop of every pass: hands each line up to the first empty one (or the
// input's end) to per_line(line, number), which gives false to stop early, and notes the
// lines cut at a NUL. Running out of memory is caught and names the line it came at.
template <class PerLine>
line_run run_lines(line_reader& reader, PerLine&& per_line, table_notes& notes,
                   error_record& err)
{
    line_run run;
    std::string_view line;
    bool handling = false;  // the line counted, rather than the next, is at work
    try {
        for (;;) {
            if (reader.next_line(line, err) != 0) {
                run.status = -1;
                break;
            }
            if (reader.at_input_end())
                break;
            ++run.lines;
            if (reader.line_was_cut())
                note_nul_cut(notes, run.lines);
            if (line.empty()) {
                run.empty_line = run.lines;
                break;
            }
            handling = true;
            if (!per_line(line, run.lines))
                break;
            handling = false;
        }
    } catch (const gathered_out_of_memory& gathered) {
        run.out_of_memory = true;
        run.failing_line = run.lines;
        run.gathered = gathered;
    } catch (const std::bad_alloc&) {
        run.out_of_memory = true;
        run.failing_line = handling ? run.lines : run.lines + 1;
    }
    return run;
}

// One pass over a table's streams on the calling thread: hands each line up to the first
// empty one to per_line(line, number, writer), then calls after_lines(writer) once all are
// read, and notes what the reader saw besides (NUL bytes; after an empty line, whether
// more lines follow, reading on only when may_look_ahead). 0, or -1 with err filled; the
// writer's gathered bytes are left for the caller to finish.
template <class PerLine, class AfterLines>
int run_stream_pass(line_reader& reader, text_writer& writer, bool may_look_ahead,
                    PerLine&& per_line, AfterLines&& after_lines, table_notes& notes,
                    error_record& err)
{
    line_run run = run_lines(
        reader,
        [&](std::string_view line, std::uint64_t number) {
            per_line(line, number, writer);
            return !writer.failed();
        },
        notes, err);
    if (run.out_of_memory)
        return fail_run_out_of_memory(reader.path(), run, 0, err);
    if (run.status != 0)
        return -1;
    try {
        after_lines(writer);
    } catch (const gathered_out_of_memory& gathered) {
        return fail_gathered(reader.path(), gathered, err);
    } catch (const std::bad_alloc&) {
        return fail_out_of_memory(reader.path(), 0, err);
    }
    if (run.empty_line != 0 && !writer.failed())
        note_end(notes, run.empty_line, reader.look_past_end(may_look_ahead, look_ahead_limit));
    // A Ctrl-Z at a line's start stands in a line of its own, after those counted.
    if (run.empty_line == 0 && reader.data_after_ctrl_z(may_look_ahead, look_ahead_limit))
        notes.ctrl_z_line = run.lines + (reader.last_line_unended() ? 0 : 1);
    return 0;
}
