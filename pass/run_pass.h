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
#include "table_step.h"
#include "text_decoder.h"
#include "table_notes.h"
#include "table_pass.h"
#include "text_writer.h"
#include "warning.h"

namespace parallel_detail {

// The lines of a table whose head is read: over chunks on several threads when the plan
// says so and they start, else on the calling thread.
template <table_step S, class MakeState>
int run_lines_of(pass_input& text, text_writer& writer, MakeState& make_state, table_notes& notes,
                 error_record& err)
{
    using pass = parallel_pass<S, std::remove_reference_t<MakeState>>;
    if (text.plan.threads > 1) {
        int status = pass(text, make_state).run(writer, notes, err);
        if (status != pass::not_started)
            return status;
    }
    line_reader reader(text.source, text.path, text.plan.block_size);
    S state = make_state();
    table_framing framing(text.frame, true);
    return run_stream_pass(
        reader, writer, text.may_look_ahead,
        [&](std::string_view line, std::uint64_t number, text_writer& out) {
            framing.line(state, line, number, reader.last_line_unended(), out);
        },
        [&](text_writer& out) { state.after(out); }, notes, err);
}

}  // namespace parallel_detail

// A command's pass: its input read as text (text_decoder.h), the lines before the table
// and a header a command reads first (table_head.h) read before any thread starts, then
// its lines; what the reader saw goes to notes, its line numbers the input's. 0, or -1
// with err filled.
template <table_step S, class MakeState>
int run_pass(pass_input& in, text_writer& writer, MakeState&& make_state, table_notes& notes,
             error_record& err)
{
    text_decoder decoder{in.source};
    pass_input text = in;
    text.source = decoder.source();
    std::optional<table_head> head;
    int status = 0;
    if (text.frame.has_head() || (text.frame.header && text.on_header.read)) {
        head.emplace(text.source, text.frame);
        status = head->read(writer, writes_rows<S>(), text.on_header, text.path, err);
        text.source = head->rest();
        text.frame.lines_before = head->lines_before();
        in.frame.lines_before = text.frame.lines_before;  // for the caller's own messages
        if (status == 0 && head->skipped_past_end()) {
            notes.skip_asked = text.frame.skip_lines;
            notes.skip_had = head->lines_before();
        }
    }
    if (status == 0)
        status = parallel_detail::run_lines_of<S>(text, writer, make_state, notes, err);
    shift_notes(notes, text.frame.lines_before);
    notes.replaced_characters = decoder.replaced();
    notes.first_replaced_line = decoder.first_replaced_line();
    if (status != 0 && !decoder.refusal().empty())
        fail(err, in.path, decoder.refusal());
    return status;
}

// run_pass, with what the reader saw added to warnings about the input.
template <table_step S, class MakeState>
int run_command_pass(pass_input& in, text_writer& writer, MakeState&& make_state,
                     warning_list& warnings, error_record& err)
{
    table_notes notes;
    int status = run_pass<S>(in, writer, make_state, notes, err);
    add_table_warnings(notes, in.path, warnings);
    return status;
}
