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
};

inline std::string joined(const lines& read)
{
    std::string text;
    for (const std::string& line : read)
        text += line + "\r\n";
    return text;
}

inline const file_command file_commands[] = {
    {"offset", [](auto& in, auto& out) { return std::vector<std::string>{"offset", in, out, "9,9,9,0,0,0"}; },
     "", joined},
    {"rotation", [](auto& in, auto& out) { return std::vector<std::string>{"rotation", in, out, "9,9,9,0,0,0"}; },
     "", joined},
    {"1001", [](auto& in, auto& out) { return std::vector<std::string>{"1001", in + "," + out + ","}; },
     "[1001] : File Token Convert\r\n", joined},
    {"2001", [](auto& in, auto& out) { return std::vector<std::string>{"2001", in + "," + out + ",1,K"}; },
     "[2001] : Select Sidet\r\n", joined},
    {"3001", [](auto& in, auto& out) { return std::vector<std::string>{"3001", in + "," + out + ",1"}; },
     "[3001] : Count Rowt\r\n",
     [](const lines& read) { return read.empty() ? "" : "k\t" + std::to_string(read.size()) + "\r\n"; }},
};
