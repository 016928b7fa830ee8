#include "commands.h"

std::span<const command_row* const> table_commands()
{
    static const command_row* const rows[] = {
        &offset_command, &rotation_command, &mirror_command,  &turn_command,  &panel_command,
        &plot_command,   &convert_command,  &select_command,  &count_command};
    return rows;
}
