#pragma once

// A command's pass over its table: the one entry every command calls, on one thread or
// several as the plan says. A command's state is described in parallel_pass.h.

#include <optional>
#include <type_traits>

#include "byte_stream.h"
#include "error_record.h"
#include "line_reader.h"
#include "parallel_pass.h"
#include "pass_input.h"
#include "table_frame.h"
#include "table_head.h"
#include "table_notes.h"
#include "table_pass.h"
#include "text_writer.h"
#include "warning.h"

// A command's pass: over chunks on several threads when the plan says so and they start,
// else on the calling thread; what the reader saw goes to notes. 0, or -1 with err filled.
template <class S, class MakeState>
int run_pass(pass_input& in, text_writer& writer, MakeState&& make_state, table_notes& notes,
             error_record& err)
{
    using maker = std::remove_reference_t<MakeState>;
    using pass = parallel_detail::parallel_pass<S, maker>;
    bom_skipping_stream text_start{in.source};
    pass_input text = in;
    text.source = bom_skipping_source(text_start);
    // The lines before the table, and a header a command reads first, before any thread.
    std::optional<table_head> head;
    if (text.frame.has_head() || (text.frame.header && text.on_header.read)) {
        head.emplace(text.source, text.frame);
        if (head->read(writer, writes_rows<S>(), text.on_header, text.path, err) != 0)
            return -1;
        text.source = head->rest();
        text.frame.lines_before = head->lines_before();
        in.frame.lines_before = text.frame.lines_before;  // for the caller's own messages
    }
    struct said_as_input_lines {
        table_notes& notes;
        std::uint64_t lines_before;
        ~said_as_input_lines() { shift_notes(notes, lines_before); }
    } numbered{notes, text.frame.lines_before};
    if (text.plan.threads > 1) {
        int status = pass(text, make_state).run(writer, notes, err);
        if (status != pass::not_started)
            return status;
    }
    line_reader reader(text.source, text.path, text.plan.block_size);
    S state = make_state();
    table_framing framing(text.frame, true);
    return run_stream_pass(
        reader, writer, in.may_look_ahead,
        [&](std::string_view line, std::uint64_t number, text_writer& out) {
            framing.line(state, line, number, out);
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
