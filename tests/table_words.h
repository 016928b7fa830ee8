#pragma once

// The command words as the program's messages list them, read from the command table, so
// that a test names every command the program has and no other.

#include <string>
#include <vector>

#include "commands.h"

// All the words, joined by ", "; or those whose row has the flag, the last joined by last
// (" and " in English, ", " in Japanese).
inline std::string table_words(bool command_row::*flag = nullptr, const char* last = " and ")
{
    // A word of two forms (job JOBFILE, job -e) is one word.
    std::vector<std::string> chosen;
    for (const command_row* c : table_commands())
        if ((!flag || c->*flag) && (chosen.empty() || chosen.back() != c->word))
            chosen.push_back(c->word);
    std::string words;
    for (std::size_t i = 0; i < chosen.size(); ++i)
        words += (i == 0 ? "" : flag && i + 1 == chosen.size() ? last : ", ") + chosen[i];
    return words;
}

// "unknown command (offset, rotation, ...)".
inline std::string unknown_command_text()
{
    return "unknown command (" + table_words() + ")";
}
