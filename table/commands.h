#pragma once

// The table commands: each one's row, defined in the file named for its word, and the
// list of them in the order the program names them.

#include <span>

#include "command.h"

extern const command_row offset_command, rotation_command, mirror_command, turn_command,
    panel_command, plot_command, convert_command, select_command, count_command;

std::span<const command_row* const> table_commands();
