#pragma once

// A command as a step of a job: read from its line of the job, its columns found on the
// header as it stands at that step, then a fresh state for each part of the pass.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "column_names.h"
#include "file_policy.h"
#include "step_chain.h"
#include "table_head.h"
#include "warning.h"

class step_maker {
public:
    virtual ~step_maker() = default;
    // What finds its columns by name on the header at this step (none: nothing to find).
    virtual header_hook on_header() = 0;
    // A fresh state, its warnings said of path into warnings. Called on any thread.
    virtual std::unique_ptr<row_step> make(std::string_view path, warning_list& warnings) const = 0;
    // A file the step reads besides the table (turn's rules), or null.
    virtual const char* reads() const { return nullptr; }
    // A file the job's rows go to instead of OUTPUT (write --split's records), or null.
    virtual std::FILE* output_instead() { return nullptr; }
    // Before the pass, what the step writes ahead of every row (write's header).
    virtual void begin(text_writer&) {}
    // A file the step writes of its own (plot's picture), or null.
    virtual const char* writes() const { return nullptr; }
    // Once the pass has succeeded, before the job's OUTPUT is put in place: writes what is
    // its own, refusing the files job reads. 0, or -1 with err filled (the job fails).
    virtual int finish(const table_job&, warning_list&, error_record&) { return 0; }
    // Whether its rows must run on one thread: it reads records across lines (CSV), or a
    // row it writes may be empty (1001's reading of a line of spaces), which ends the
    // table for the steps after it where it stands.
    virtual bool needs_one_thread() const { return false; }
    // Whether each row it is handed goes on at about its length or longer (its cells
    // rewritten, copies of it): a job of such steps alone writes the input's size or more.
    virtual bool keeps_rows() const { return false; }
};

// The common step: the command's inputs, the names found into them, and the state made of
// them by make_state.
template <class Inputs>
class inputs_step : public step_maker {
public:
    using make_fn = std::unique_ptr<row_step> (*)(const Inputs&, std::string_view, warning_list&);

    inputs_step(std::string_view input_path, make_fn make_state)
        : names(input_path, '\t'), make_state_(make_state)
    {
    }
    inputs_step(const inputs_step&) = delete;  // names point into inputs

    header_hook on_header() override { return names.hook(); }
    std::unique_ptr<row_step> make(std::string_view path, warning_list& warnings) const override
    {
        return make_state_(inputs, path, warnings);
    }

    Inputs inputs{};
    named_columns names;

private:
    make_fn make_state_;
};

// A state of step type S made of the inputs, as the command's pass makes it.
template <class S, class Inputs>
std::unique_ptr<row_step> erased_state(const Inputs& inputs, std::string_view path,
                                       warning_list& warnings)
{
    return std::make_unique<erased_step<S>>(S(inputs, path, warnings));
}
