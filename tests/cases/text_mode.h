#pragma once

// How a table's bytes read, by the text-mode rules every pass follows: one table of cases,
// run over the line reader, the table pass, the pass over threads, and the program on
// both builds.
#include <cstdint>
#include <string>
#include <vector>

struct text_mode_case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // every line up to the table's end, as the pass sees it
    // What the pass notes besides (line numbers from 1, 0 for none): an empty line that
    // ends the table before more lines, a Ctrl-Z that ends the input before more data,
    // and lines cut at a NUL byte.
    std::uint64_t early_end = 0;
    std::uint64_t ctrl_z_line = 0;
    std::uint64_t nul_lines = 0;
    std::uint64_t first_nul = 0;
};

inline const std::vector<text_mode_case>& text_mode_cases()
{
    using std::string;
    static const std::vector<text_mode_case> cases = {
        {"empty input", "", {}},
        {"LF lines", "k\ta\nk\tb\n", {"k\ta", "k\tb"}},
        {"CR LF lines", "k\ta\r\nk\tb\r\n", {"k\ta", "k\tb"}},
        {"no final line feed", "a\nb", {"a", "b"}},
        {"lone CR dropped", "k\ta\rb\n", {"k\tab"}},
        {"CR runs dropped", "\r\r\ra\r\r\n", {"a"}},
        {"a blank line ends the table", "a\n\nb\n", {"a"}, 2},
        {"a blank CR LF line ends the table", "k\ta\r\n\r\nk\tb\r\n", {"k\ta"}, 2},
        {"empty lines before more", "a\n\r\n\n\r\nb", {"a"}, 2},
        {"empty lines to the end", "a\n\n\r\n\n", {"a"}},
        {"a blank last line", "a\n\n", {"a"}},
        {"only a Ctrl-Z after the empty line", "a\n\n\x1a" "b\n", {"a"}},
        {"starts with an empty line", "\nk\ta\n", {}, 1},
        {"a line of spaces is not empty", "  \nz\n", {"  ", "z"}},
        {"a Ctrl-Z ends the input mid-line", "ab\x1a" "cd\nef\n", {"ab"}, 0, 1},
        {"a Ctrl-Z at a line start", "ab\n\x1a" "cd\n", {"ab"}, 0, 2},
        {"a CR just before a Ctrl-Z", "ab\r\x1a\ncd\n", {"ab"}, 0, 1},
        {"a Ctrl-Z deep in a long line",
         string(40, 'x') + "\r\n" + string(30, 'y') + "\x1a\r\nz\n",
         {string(40, 'x'), string(30, 'y')}, 0, 2},
        {"only line ends after a Ctrl-Z", "a\n\x1a\r\n\n", {"a"}},
        {"text ends at its first NUL", string("k\tab\0cd\nk\te\n", 12), {"k\tab", "k\te"}, 0, 0,
         1, 1},
        {"NUL bytes in two lines", string("a\0b\nc\nd\0\n", 9), {"a", "c", "d"}, 0, 0, 2, 1},
        {"a line that starts with a NUL ends the table", string("ab\n\0cd\nef\n", 10), {"ab"},
         2, 0, 1, 2},
        {"a NUL-led last line without its line end", string("k\t1\n\0z", 6), {"k\t1"}, 0, 0, 1,
         2},
        {"0xFF is a byte like others", "\xff\xff\xfe\n", {"\xff\xff\xfe"}},
        {"a line longer than a chunk", "k\t" + string(300, '7') + "\t1\t2\nk\t1\t1\t1\n",
         {"k\t" + string(300, '7') + "\t1\t2", "k\t1\t1\t1"}},
        {"more than 1000 lines",
         [] {
             string s;
             for (int i = 0; i < 1500; ++i)
                 s += "k\t" + std::to_string(i) + "\n";
             return s;
         }(),
         [] {
             std::vector<string> l;
             for (int i = 0; i < 1500; ++i)
                 l.push_back("k\t" + std::to_string(i));
             return l;
         }()},
    };
    return cases;
}
