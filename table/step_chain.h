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

#include "row_step.h"
#include "table_frame.h"
#include "text_writer.h"

// The steps of a job as one table step. A step that hands rows (the point steps) calls the
// next one with each row, its changed cells as numbers; any other writes its text into a
// small writer of its own whose lines go on to the next step as they are drained. So what
// is held between steps is a row or a block, never a step's whole output (a panel's boards).
class step_chain {
public:
    static constexpr header_use header_line = header_use::own;

    // ended, where given, is told once after the last line what ended() then says.
    explicit step_chain(std::vector<std::unique_ptr<row_step>> steps,
                        std::pair<std::size_t, std::uint64_t>* ended = nullptr)
        : steps_(std::move(steps)), ended_report_(ended)
    {
        for (std::size_t k = 0; k + 1 < steps_.size(); ++k) {
            bool hands = steps_[k]->hand_rows_to(steps_[k + 1].get());
            levels_.push_back(hands ? nullptr : std::make_unique<level>(this, k + 1));
        }
    }
    step_chain(step_chain&& other) noexcept
        : steps_(std::move(other.steps_)), levels_(std::move(other.levels_)),
          last_number_(other.last_number_), ended_report_(other.ended_report_)
    {
        for (auto& l : levels_)
            if (l)
                l->chain = this;
    }

    // The header through each step in turn: what one makes of it is the next one's.
    void header(std::string_view line, const line_place& at, text_writer& out)
    {
        std::string current(line);
        for (std::size_t k = 0; k + 1 < steps_.size(); ++k)
            if (!header_after(*steps_[k], std::string(current), at, current))
                return;  // left out: the steps after it have none
        steps_.back()->header(current, at, out);
    }
    void line(std::string_view line, const line_place& at, text_writer& out)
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
            if (levels_[k] && levels_[k]->ended_at != 0)
                return {k, levels_[k]->ended_at};
        return {0, 0};
    }

    void merge(step_chain&& later, std::uint64_t line_offset)
    {
        for (std::size_t k = 0; k < steps_.size(); ++k)
            steps_[k]->merge(*later.steps_[k], line_offset);
        for (std::size_t k = 0; k < levels_.size(); ++k)
            if (levels_[k] && levels_[k]->ended_at == 0 && later.levels_[k]->ended_at != 0)
                levels_[k]->ended_at = later.levels_[k]->ended_at + line_offset;
        last_number_ = later.last_number_ + line_offset;
    }
    // Each step's last rows (a panel's later boards) still go through the steps after it.
    void after(text_writer& out)
    {
        for (std::size_t k = 0; k < steps_.size(); ++k)
            run(k, out, {last_number_, false, false},
                [&](text_writer& into) { steps_[k]->after(into); });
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
    // What step `next - 1` writes as text, split into lines for step `next`.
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
            if (line.empty()) {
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

    // Where step k writes its text: the next level's writer, or for the last step (and a
    // step that hands its rows on, whose writes are the step's after it) the output.
    text_writer& target(std::size_t k, text_writer& out)
    {
        for (; k + 1 < steps_.size(); ++k)
            if (levels_[k])
                return levels_[k]->writer;
        return out;
    }
    // Runs step k (work(its writer)) at line at, then hands on what it wrote as text.
    template <class Work>
    void run(std::size_t k, text_writer& out, const line_place& at, Work&& work)
    {
        level* written = nullptr;
        for (std::size_t j = k; j + 1 < steps_.size() && !written; ++j)
            written = levels_[j].get();
        if (written) {
            written->at = {at.number, at.line_one, false};
            written->out = &out;
        }
        work(target(k, out));
        if (written)
            written->drain();
    }
    void feed(std::size_t k, std::string_view line, const line_place& at, text_writer& out)
    {
        run(k, out, at, [&](text_writer& into) { steps_[k]->line(line, at, into); });
    }

    std::vector<std::unique_ptr<row_step>> steps_;
    std::vector<std::unique_ptr<level>> levels_;  // null after a step that hands rows on
    std::uint64_t last_number_ = 0;
    std::pair<std::size_t, std::uint64_t>* ended_report_ = nullptr;
};
