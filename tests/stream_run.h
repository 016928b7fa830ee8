#pragma once

#include <string>

#include "error_record.h"
#include "row_count.h"
#include "line_reader.h"
#include "run_pass.h"
#include "memory_streams.h"
#include "text_writer.h"
#include "warning.h"
#include "line_ends.h"

// What a command gave over memory streams.
struct stream_run {
    int status;
    std::string out;
    warning_list warnings;
    error_record err;
};

// One thread, reading in small blocks, so lines cross block ends.
inline pass_plan small_blocks()
{
    pass_plan plan;
    plan.block_size = 16;
    return plan;
}

// Several threads over chunks of about chunk_size bytes.
inline pass_plan chunks_of(std::size_t chunk_size, unsigned threads)
{
    pass_plan plan;
    plan.threads = threads;
    plan.chunk_size = chunk_size;
    return plan;
}

// command(input, writer, inputs, warnings, err) over input, read in pieces of `piece`
// bytes, by the plan.
template <class Inputs>
stream_run run_over_memory(int (*command)(pass_input&, text_writer&, const Inputs&,
                                          warning_list&, error_record&),
                           const Inputs& inputs, const std::string& input,
                           pass_plan plan = small_blocks(), std::size_t piece = 7)
{
    memory_source source{input, piece};
    memory_sink sink;
    stream_run r{};
    {
        pass_input in{source.source(), "in.txt", plan};
        text_writer writer(sink.sink(), "out.txt", 32);
        r.status = command(in, writer, inputs, r.warnings, r.err);
        error_record ignored;
        writer.finish(ignored);
    }
    r.out = sink.bytes;
    return r;
}

// The row count "3001" as the field library runs it, in a command's shape.
struct count_case {
    int column;
    bool header = false;
};

inline int count_tab_rows(pass_input& in, text_writer& out, const count_case& c,
                          warning_list& warnings, error_record& err)
{
    table_notes notes;
    column_survey survey(c.column);
    in.frame.header = c.header;
    int status = count_rows_pass(in, out, {c.column, '\t'}, notes, &survey, err);
    survey.add_warnings(in.path, warnings);
    add_table_warnings(notes, in.path, warnings);
    return status;
}

// The lines of a program's standard error (LF-ended) that are warnings about in.txt, the
// input a run over memory names: what the pass itself warns of.
inline std::string input_warnings(const std::string& warns)
{
    std::string kept;
    for (std::size_t at = 0; at < warns.size();) {
        std::size_t end = warns.find('\n', at);
        std::string line = warns.substr(at, end - at + 1);
        if (line.rfind("placetab: in.txt: warning: ", 0) == 0)
            kept += line;
        at = end == std::string::npos ? warns.size() : end + 1;
    }
    return kept;
}

// A run's warnings as the program prints them, LF-ended.
inline std::string printed(const warning_list& warnings)
{
    std::string text;
    for (const warning& w : warnings)
        text += "placetab: " + w.where + ": warning: " + w.what + "\n";
    return text;
}
