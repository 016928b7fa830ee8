#pragma once

// A job's steps run as one step: the rows each step writes are handed, line by line, to
// the next, and only the last one's go to the output. So a job reads its table once and
// writes it once, on one thread or many, as the steps would give it one after another on
// files of their own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table_frame.h"
#include "table_step.h"
#include "text_writer.h"

// One step of a chain, its type hidden.
class row_step {
public:
    virtual ~row_step() = default;
    // The header as it stands before this step: what it becomes, written to out.
    virtual void header(std::string_view line, line_place at, text_writer& out) = 0;
    virtual void line(std::string_view line, line_place at, text_writer& out) = 0;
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

    void header(std::string_view line, line_place at, text_writer& out) override
    {
        if constexpr (S::header_line == header_use::copied)
            out.write_line(line);
        else if constexpr (S::header_line == header_use::own)
            state_.header(line, at, out);
    }
    void line(std::string_view line, line_place at, text_writer& out) override
    {
        state_.line(line, at, out);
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
};

// The steps of a job as one table step. Each step but the last writes into a small
// writer of its own whose lines go on to the next step as they are drained, so what is
// held between steps is a block, never a step's whole output (a panel's boards).
class step_chain {
public:
    static constexpr header_use header_line = header_use::own;

    // ended, where given, is told once after the last line what ended() then says.
    explicit step_chain(std::vector<std::unique_ptr<row_step>> steps,
                        std::pair<std::size_t, std::uint64_t>* ended = nullptr)
        : steps_(std::move(steps)), ended_report_(ended)
    {
        for (std::size_t k = 0; k + 1 < steps_.size(); ++k)
            levels_.push_back(std::make_unique<level>(this, k + 1));
    }
    step_chain(step_chain&& other) noexcept
        : steps_(std::move(other.steps_)), levels_(std::move(other.levels_)),
          last_number_(other.last_number_), ended_report_(other.ended_report_)
    {
        for (auto& l : levels_)
            l->chain = this;
    }

    void header(std::string_view line, line_place at, text_writer& out)
    {
        feeding_header_ = true;
        feed(0, line, at, out);
        feeding_header_ = false;
    }
    void line(std::string_view line, line_place at, text_writer& out)
    {
        last_number_ = at.number;
        feed(0, line, at, out);
    }
    // A step that writes an empty row ends the table there for the steps after it: the
    // first such step (its index) and the input's line, or {0, 0}. On several threads a
    // later chunk cannot know an earlier one ended, so a job whose steps may write an
    // empty row runs on one.
    std::pair<std::size_t, std::uint64_t> ended() const
    {
        for (std::size_t k = 0; k < levels_.size(); ++k)
            if (levels_[k]->ended_at != 0)
                return {k, levels_[k]->ended_at};
        return {0, 0};
    }

    void merge(step_chain&& later, std::uint64_t line_offset)
    {
        for (std::size_t k = 0; k < steps_.size(); ++k)
            steps_[k]->merge(*later.steps_[k], line_offset);
        for (std::size_t k = 0; k < levels_.size(); ++k)
            if (levels_[k]->ended_at == 0 && later.levels_[k]->ended_at != 0)
                levels_[k]->ended_at = later.levels_[k]->ended_at + line_offset;
        last_number_ = later.last_number_ + line_offset;
    }
    // Each step's last rows (a panel's later boards) still go through the steps after it.
    void after(text_writer& out)
    {
        for (std::size_t k = 0; k < steps_.size(); ++k) {
            if (k + 1 == steps_.size()) {
                steps_[k]->after(out);
            } else {
                levels_[k]->at = {last_number_, false, false};
                levels_[k]->out = &out;
                steps_[k]->after(levels_[k]->writer);
                levels_[k]->drain();
            }
        }
        if (ended_report_)
            *ended_report_ = ended();
    }
    // Only the first step is handed the chunk's own lines; the others' are the chain's.
    void held_in_chunk()
    {
        steps_.front()->held_in_chunk();
        for (auto& s : steps_)
            s->in_chunk();
    }
    void chunk_ended()
    {
        for (auto& s : steps_)
            s->chunk_ended();
    }

private:
    // What step `next - 1` writes, split into lines for step `next`.
    struct level {
        level(step_chain* c, std::size_t n)
            : chain(c), next(n), writer({take, this}, "", std::size_t{16} << 10)
        {
        }
        static int take(void* context, const char* bytes, std::size_t size)
        {
            static_cast<level*>(context)->lines_of({bytes, size});
            return 0;
        }
        // Whole lines go on; a line cut by the writer's block is kept until it ends.
        void lines_of(std::string_view bytes)
        {
            while (!bytes.empty()) {
                std::size_t lf = bytes.find('\n');
                if (lf == std::string_view::npos) {
                    partial.append(bytes);
                    return;
                }
                std::string_view piece = bytes.substr(0, lf);
                bytes.remove_prefix(lf + 1);
                if (!partial.empty()) {
                    partial.append(piece);
                    hand_on(partial);
                    partial.clear();
                } else {
                    hand_on(piece);
                }
            }
        }
        void hand_on(std::string_view line)
        {
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (ended_at != 0)
                return;
            // An empty row ends the table for the steps after, as it ends a table read.
            if (line.empty() && !chain->feeding_header_) {
                ended_at = at.number;
                return;
            }
            chain->feed(next, line, at, *out);
            at.line_one = false;
        }
        void drain()
        {
            error_record ignored;
            writer.finish(ignored);
        }

        step_chain* chain;
        std::size_t next;
        text_writer writer;
        std::string partial;
        line_place at{0, false, false};
        text_writer* out = nullptr;  // the chain's output, for the last step
        std::uint64_t ended_at = 0;  // the input's line whose row here was empty, or 0
    };

    void feed(std::size_t k, std::string_view line, line_place at, text_writer& out)
    {
        row_step& step = *steps_[k];
        if (k + 1 == steps_.size()) {
            if (feeding_header_)
                step.header(line, at, out);
            else
                step.line(line, at, out);
            return;
        }
        level& l = *levels_[k];
        l.at = {at.number, at.line_one, false};
        l.out = &out;
        if (feeding_header_)
            step.header(line, at, l.writer);
        else
            step.line(line, at, l.writer);
        l.drain();
    }

    std::vector<std::unique_ptr<row_step>> steps_;
    std::vector<std::unique_ptr<level>> levels_;
    std::uint64_t last_number_ = 0;
    std::pair<std::size_t, std::uint64_t>* ended_report_ = nullptr;
    bool feeding_header_ = false;
};
