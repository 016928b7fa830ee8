#pragma once

// The five file commands as end-to-end tests run them: how each is called on an input and
// an output, its banner, and what its output holds after it read some lines.
#include <functional>
#include <string>
#include <vector>

using lines = std::vector<std::string>;

struct file_command {
    const char* name;
    std::function<std::vector<std::string>(const std::string& in, const std::string& out)> args;
    std::string banner;
    // What the output file holds after the command read these lines; every line's first
    // field is "k", and no line holds a space or comma.
    std::function<std::string(const lines&)> output;
    // What it warns, on standard error, of the input after it read these lines, before
    // what the table pass saw: offset and rotation, on columns no line has, say so.
    std::function<std::string(const std::string& input, const lines&)> warned;
};

inline std::string joined(const lines& read)
{
    std::string text;
    for (const std::string& line : read)
        text += line + "\r\n";
    return text;
}

// Offset and rotation on column 9, which no line of these tables has.
inline std::string no_column_9(const std::string& input, const lines& read)
{
    if (read.empty())
        return "";
    std::size_t widest = 0;
    for (const std::string& line : read) {
        std::size_t fields = 1;
        for (char c : line)
            fields += c == '\t';
        widest = fields > widest ? fields : widest;
    }
    return "placetab: " + input + ": warning: no line has column 9 (the widest has " +
           std::to_string(widest) + (widest == 1 ? " field" : " fields") +
           "); is the table TAB-separated? 1001 converts one that is not\n";
}

inline std::string no_warning(const std::string&, const lines&)
{
    return "";
}

inline const file_command file_commands[] = {
    {"offset", [](auto& in, auto& out) { return std::vector<std::string>{"offset", in, out, "9,9,9,0,0,0"}; },
     "", joined, no_column_9},
    {"rotation", [](auto& in, auto& out) { return std::vector<std::string>{"rotation", in, out, "9,9,9,0,0,0"}; },
     "", joined, no_column_9},
    {"1001", [](auto& in, auto& out) { return std::vector<std::string>{"1001", in + "," + out + ","}; },
     "[1001] : File Token Convert\r\n", joined, no_warning},
    {"2001", [](auto& in, auto& out) { return std::vector<std::string>{"2001", in + "," + out + ",1,K"}; },
     "[2001] : Select Sidet\r\n", joined, no_warning},
    {"3001", [](auto& in, auto& out) { return std::vector<std::string>{"3001", in + "," + out + ",1"}; },
     "[3001] : Count Rowt\r\n",
     [](const lines& read) { return read.empty() ? "" : "k\t" + std::to_string(read.size()) + "\r\n"; },
     no_warning},
};
