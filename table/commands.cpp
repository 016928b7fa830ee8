/*
 * Keeps the list of command rows and searches it in order, either for the row that a job's step
 * word selects or for the words of the commands that share a flag.
 */
#include "commands.h"

#include <vector>

#include "messages.h"
#include "table_messages.h"
#include "text_compare.h"

std::span<const command_row* const> table_commands()
{
    static const command_row* const rows[] = {
        &offset_command, &rotation_command, &mirror_command,  &turn_command,  &panel_command,
        &plot_command,   &convert_command,  &select_command,  &count_command, &keep_command,
        &drop_command,   &join_command,  &write_command, &job_command,  &inline_job_command};
    return rows;
}

const command_row* step_row(std::string_view word)
{
    // The row's own word is 1001, so the loop below would not find "convert"; 1001 itself still
    // matches there.
    if (equal_ignoring_case(word, "convert"))
        return &convert_command;
    for (const command_row* c : table_commands())
        if (c->step && equal_ignoring_case(word, c->word))
            return c;
    return nullptr;
}

std::string command_words(bool command_row::*flag)
{
    std::vector<const char*> words;
    // Rows with the same word are named once, provided they stand next to each other in the list.
    for (const command_row* c : table_commands())
        if ((!flag || c->*flag) && (words.empty() || std::string_view(words.back()) != c->word))
            words.push_back(c->word);
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : flag && i + 1 == words.size() ? say(table_msg::words_and) : ", ") +
                std::string(words[i]);
    return text;
}
