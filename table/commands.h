#pragma once

// The table commands: each one's row, defined in the file named for its word, and the
// list of them in the order the program names them.

#include <span>
#include <string>

#include "command.h"

extern const command_row offset_command, rotation_command, mirror_command, turn_command,
    panel_command, plot_command, convert_command, select_command, count_command, keep_command,
    drop_command, write_command, join_command, job_command, inline_job_command;

std::span<const command_row* const> table_commands();

// The command a job's step of that word runs (ASCII case ignored; convert is 1001's
// reading), or null when no step has it.
const command_row* step_row(std::string_view word);

// The words of the commands whose row has the flag ("offset, rotation and mirror"; all of
// them, in order, joined by commas, when there is none).
std::string command_words(bool command_row::*flag = nullptr);
