#pragma once

// The row count "3001", case by case: run over memory streams and through the program on
// both builds.
#include <string>
#include <vector>

struct count_rows_case {
    const char* name;
    std::string column;
    std::string input;
    std::string want;        // LF-ended here, CR LF in the file
    std::string warns = "";  // standard error, LF-ended here
    bool header = false;     // --header: line 1 names the columns
};

// Lines of values from 1 to 10 bytes, each after prefix: "a" to "abcdefghij", then each in
// capitals and each with its last byte made "z", longest first.
inline std::string lengths_about_a_word(const std::string& prefix)
{
    std::string s, lower = "abcdefghij", upper = "ABCDEFGHIJ";
    for (std::size_t n = 1; n <= 10; ++n)
        s += prefix + lower.substr(0, n) + "\n";
    for (std::size_t n = 10; n >= 1; --n)
        s += prefix + upper.substr(0, n) + "\n" + prefix + lower.substr(0, n - 1) + "z\n";
    return s;
}

// Their counts: each value twice, in its first spelling; each "z" one once.
inline std::string counts_about_a_word()
{
    std::string s, lower = "abcdefghij";
    for (std::size_t n = 1; n <= 10; ++n)
        s += lower.substr(0, n) + "\t2\n";
    for (std::size_t n = 10; n >= 1; --n)
        s += lower.substr(0, n - 1) + "z\t1\n";
    return s;
}

inline const std::vector<count_rows_case>& count_rows_cases()
{
    static const std::vector<count_rows_case> cases = {
        {"first spelling, first appearance", "2", "1\tT\n2\tb\n3\tt\n4\tTOP\n5\tB\n",
         "T\t2\nb\t2\nTOP\t1\n"},
        {"missing column counts as empty", "3", "a\tb\tc\nd\ne\tf\t\n", "c\t1\n\t2\n"},
        {"column 0: every line empty", "0", "a\nb\n", "\t2\n",
         "placetab: in.txt,out.txt,0: warning: COLUMN \"0\" is not a whole number from 1; read as 0\n"},
        {"empty table", "1", "", ""},
        {"blank line ends it", "1", "x\n\nx\n", "x\t1\n", "placetab: in.txt: warning: line 2 is empty and ends the table; the lines after it were not read\n"},
        {"Shift-JIS second bytes not folded", "1", "\x83\x70\n\x83\x50\n\x83\x70\n",
         "\x83\x70\t2\n\x83\x50\t1\n"},
        {"UTF-8 field on a Shift-JIS line folds on its own", "1",
         "\xc3\x89" "A\t\x83\x70\n\xc3\x89" "a\n", "\xc3\x89" "A\t2\n"},
        {"small a after a UTF-8 lead-like byte", "1",
         "\xe3\x81\x81" "A\t\x83\x70\n\xe3\x81\x81" "a\n", "\xe3\x81\x81" "A\t2\n"},
        {"many values sharing long prefixes", "1",
         [] { std::string s; for (int i = 0; i < 3000; ++i) s += "Value-Number-" + std::to_string(i % 1500) + (i < 1500 ? "\n" : "\n"); for (int i = 0; i < 1500; ++i) s += "VALUE-NUMBER-" + std::to_string(i) + "\n"; return s; }(),
         [] { std::string s; for (int i = 0; i < 1500; ++i) s += "Value-Number-" + std::to_string(i) + "\t3\n"; return s; }()},
        {"more than 1000 lines", "1",
         [] { std::string s; for (int i = 0; i < 2500; ++i) s += (i % 2 ? "odd\n" : "EVEN\n"); return s; }(),
         "EVEN\t1250\nodd\t1250\n"},
        {"CR LF and a Ctrl-Z", "1", "x\r\nX\r\n\x1ax\r\n", "x\t2\n",
         "placetab: in.txt: warning: line 3 holds a Ctrl-Z, which ends the input; the data "
         "after it was not read\n"},
        {"a header is not counted", "2", "Ref\tSide\nR1\ttop\nR2\tSide\n", "top\t1\nSide\t1\n",
         "", true},
        {"without --header line 1 is counted, and looks like a header", "3",
         "Ref\tSide\tX\nR1\ttop\t1\n", "X\t1\n1\t1\n",
         "placetab: in.txt: warning: line 1 looks like a header; give --header to keep it\n"},
        {"a header over an empty table", "1", "Ref\n", "", "", true},
        {"a header cut at a NUL is still the header", "1", std::string("Ref\0x\nA\na\n", 10),
         "A\t2\n", "placetab: in.txt: warning: a line holds a NUL byte and was cut there: line 1\n",
         true},
        // Values up to eight bytes are held as one word of their bytes, longer ones as text:
        // every length about the word's edge, each prefix of the next, in both cases, and
        // one that differs from each only in its last byte; first at the line's start, then
        // after a first column (where a value's word is loaded ending where it ends).
        {"values of every length about eight bytes", "1", lengths_about_a_word(""),
         counts_about_a_word()},
        {"values of every length about eight bytes, in column 2", "2",
         lengths_about_a_word("R1234567\t"), counts_about_a_word()},
        {"values longer than a block", "1", std::string(40, 'v') + "\n" + std::string(40, 'V') + "\n",
         std::string(40, 'v') + "\t2\n"},
    };
    return cases;
}
