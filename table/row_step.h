#pragma once

// A step of a job with its type hidden, so the steps of any commands make one chain
// (step_chain.h): what a table step is to the pass (table_step.h), and besides, rows
// handed to it by the step before, and rows it hands to the next.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "handed_row.h"
#include "table_frame.h"
#include "table_step.h"
#include "text_writer.h"

// One step of a chain, its type hidden.
class row_step {
public:
    virtual ~row_step() = default;
    // The header as it stands before this step: what it becomes, written to out.
    virtual void header(std::string_view line, const line_place& at, text_writer& out) = 0;
    virtual void line(std::string_view line, const line_place& at, text_writer& out) = 0;
    // A row the step before handed on without writing it (handed_row.h).
    virtual void row(const handed_row& row, const line_place& at, text_writer& out) = 0;
    // Its rows go to next as rows rather than text: false where it writes only text.
    virtual bool hand_rows_to(row_step* next) = 0;
    // later is a state of the same step.
    virtual void merge(row_step& later, std::uint64_t line_offset) = 0;
    virtual void after(text_writer& out) = 0;
    // The lines it is handed stay in memory until it is merged.
    virtual void held_in_chunk() {}
    // It is one chunk's state: what it keeps for later is handed on when it is merged, in
    // input order (a step that writes a file of its own writes it then).
    virtual void in_chunk() {}
    virtual void chunk_ended() {}
};

// A table step S as a row_step.
template <table_step S>
class erased_step final : public row_step {
public:
    explicit erased_step(S state) : state_(std::move(state)) {}

    void header(std::string_view line, const line_place& at, text_writer& out) override
    {
        if constexpr (S::header_line == header_use::copied)
            out.write_line(line);
        else if constexpr (S::header_line == header_use::own)
            state_.header(line, at, out);
    }
    void line(std::string_view line, const line_place& at, text_writer& out) override
    {
        state_.line(line, at, out);
    }
    // A step that reads only lines is handed the row's text.
    void row(const handed_row& row, const line_place& at, text_writer& out) override
    {
        if constexpr (requires { state_.row(row, at, out); }) {
            state_.row(row, at, out);
        } else {
            text_.clear();
            row.append_to(text_);
            state_.line(text_, at, out);
        }
    }
    bool hand_rows_to(row_step* next) override
    {
        if constexpr (requires { state_.hand_rows_to(next); }) {
            state_.hand_rows_to(next);
            return true;
        }
        return false;
    }
    void merge(row_step& later, std::uint64_t line_offset) override
    {
        state_.merge(std::move(static_cast<erased_step&>(later).state_), line_offset);
    }
    void after(text_writer& out) override { state_.after(out); }
    void held_in_chunk() override
    {
        if constexpr (requires(S& s) { s.held_in_chunk(); })
            state_.held_in_chunk();
    }
    void chunk_ended() override
    {
        if constexpr (requires(S& s) { s.chunk_ended(); })
            state_.chunk_ended();
    }

private:
    S state_;
    std::string text_;  // a handed row's text, for a step that reads lines
};

// The header as step makes it of line: into made, without its line end. False when the
// step leaves it out, so the steps after it have none.
bool header_after(row_step& step, std::string_view line, const line_place& at, std::string& made);
