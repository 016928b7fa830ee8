#pragma once

#include <string>

// Every line of text ends with CR LF: no LF without its CR, no CR alone, nothing after
// the last line end.
inline bool lines_end_with_crlf(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            return false;
    }
    return text.empty() || text.back() == '\n';
}

// text with every LF made CR LF: the form of every line the program writes.
inline std::string crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}
