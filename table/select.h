#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "error_record.h"
#include "pass_input.h"
#include "row_filter.h"
#include "text_writer.h"
#include "warning.h"

// Which rows a selection writes: those whose column equals the value ("2001", and --where
// as a second condition), or those --where alone chooses (keep) or does not (drop).
enum class choosing { equal_to_value, kept, left_out };

// The inputs of row selection "2001".
// A header line is written first, whatever it holds.
struct select_inputs {
    std::int32_t column;
    std::string_view value;
    int separator_kind;
    row_filter where = {};  // --where: a second column the lines must match as well
    choosing mode = choosing::equal_to_value;
};

// Row selection: copies the lines whose field in column equals value, ignoring case.
// What the pass saw is added to warnings. 0, or -1 with err filled.
int select_rows(pass_input& in, text_writer& out, const select_inputs& inputs,
                warning_list& warnings, error_record& err);

struct command_call;
class step_maker;

// keep and drop: the rows --where chooses, or all the others, as a command on the call's
// files and as a step of a job. 0, or -1 with err filled (no --where).
int choose_rows(const command_call& call, choosing mode, warning_list& warnings, error_record& err);
std::unique_ptr<step_maker> choosing_step(const command_call& call, choosing mode,
                                          warning_list& warnings, error_record& err);
