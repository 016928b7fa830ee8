#pragma once

// The command words as the program's messages list them, read from the command table, so
// that a test names every command the program has and no other.

#include <string>

#include "commands.h"

// All the words, joined by ", "; or those whose row has the flag, the last joined by last
// (" and " in English, ", " in Japanese).
inline std::string table_words(bool command_row::*flag = nullptr, const char* last = " and ")
{
    std::string words;
    std::size_t count = 0, listed = 0;
    for (const command_row* c : table_commands())
        count += !flag || c->*flag;
    for (const command_row* c : table_commands()) {
        if (flag && !(c->*flag))
            continue;
        words += listed == 0 ? "" : flag && listed + 1 == count ? last : ", ";
        words += c->word;
        ++listed;
    }
    return words;
}

// "unknown command (offset, rotation, ...)".
inline std::string unknown_command_text()
{
    return "unknown command (" + table_words() + ")";
}
