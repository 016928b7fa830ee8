#pragma once

// The five file commands as end-to-end tests run them: how each is called on an input and
// an output, its banner, and what its output holds after it read some lines.
#include <functional>
#include <utility>
#include <string>
#include <vector>

using lines = std::vector<std::string>;

struct file_command {
    const char* name;
    std::function<std::vector<std::string>(const std::string& in, const std::string& out)> args;
    std::string banner;
    // What the output file holds after the command read these lines (models of each
    // command for lines without double quotes, whose first field is ASCII).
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

inline std::string first_field_folded(const std::string& line)
{
    std::string field = line.substr(0, line.find('\t'));
    for (char& c : field)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    return field;
}

// "1001" with no separators of its own: spaces dropped, commas to TAB.
inline std::string converted(const lines& read)
{
    std::string text;
    for (const std::string& line : read) {
        for (char c : line)
            if (c != ' ')
                text += c == ',' ? '\t' : c;
        text += "\r\n";
    }
    return text;
}

// "2001" on column 1 and the value K: the lines whose first field is k or K.
inline std::string selected(const lines& read)
{
    std::string text;
    for (const std::string& line : read)
        if (first_field_folded(line) == "k")
            text += line + "\r\n";
    return text;
}

// "3001" on column 1: each first field as first spelt, and its lines, in order.
inline std::string counted_rows(const lines& read)
{
    std::vector<std::pair<std::string, std::size_t>> groups;
    std::vector<std::string> keys;
    for (const std::string& line : read) {
        std::string key = first_field_folded(line);
        std::size_t i = 0;
        while (i < keys.size() && keys[i] != key)
            ++i;
        if (i == keys.size()) {
            keys.push_back(key);
            groups.push_back({line.substr(0, line.find('\t')), 0});
        }
        ++groups[i].second;
    }
    std::string text;
    for (const auto& [spelling, count] : groups)
        text += spelling + "\t" + std::to_string(count) + "\r\n";
    return text;
}

inline const file_command file_commands[] = {
    {"offset", [](auto& in, auto& out) { return std::vector<std::string>{"offset", in, out, "9,9,9,0,0,0"}; },
     "", joined, no_column_9},
    {"rotation", [](auto& in, auto& out) { return std::vector<std::string>{"rotation", in, out, "9,9,9,0,0,0"}; },
     "", joined, no_column_9},
    {"1001", [](auto& in, auto& out) { return std::vector<std::string>{"1001", in + "," + out + ","}; },
     "[1001] : File Token Convert\r\n", converted, no_warning},
    {"2001", [](auto& in, auto& out) { return std::vector<std::string>{"2001", in + "," + out + ",1,K"}; },
     "[2001] : Select Sidet\r\n", selected, no_warning},
    {"3001", [](auto& in, auto& out) { return std::vector<std::string>{"3001", in + "," + out + ",1"}; },
     "[3001] : Count Rowt\r\n",
     counted_rows, no_warning},
};
