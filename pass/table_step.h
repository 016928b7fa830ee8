#pragma once

// What a table command is to the pass: a step that takes the table's rows, with the frame
// (the header, the comments, the input's line numbers), and hands on the rows it makes.
// Every command's per-line work is one (offset, rotation, mirror, turn, panel, plot, 1001's
// reading, 2001's selection, 3001's count), and runs through run_pass as a one-step job.

#include <concepts>
#include <cstdint>
#include <string_view>

#include "table_frame.h"
#include "text_writer.h"

// A step S has
//   static constexpr header_use header_line;   what becomes of a header (a step that takes
//                                             it has header(line, at, out) too)
//   line(line, at, out)                        a data line, its rows written to out
//   merge(S&& later, line_offset)              the next chunk's state, in input order
//   after(out)                                 once, after the last line
// and may say held_in_chunk() (its chunk's lines stay in memory until it is merged),
// chunk_ended() (all of its chunk is read) and writes_rows = false (it writes no row of
// the table, so passed comments do not go into its output).
template <class S>
concept table_step =
    std::move_constructible<S> &&
    requires(S s, S&& later, std::string_view line, const line_place& at, text_writer& out,
             std::uint64_t offset) {
        { S::header_line } -> std::convertible_to<header_use>;
        s.line(line, at, out);
        s.merge(static_cast<S&&>(later), offset);
        s.after(out);
    } &&
    (S::header_line != header_use::own ||
     requires(S s, std::string_view line, const line_place& at, text_writer& out) {
         s.header(line, at, out);
     });
