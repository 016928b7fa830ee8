/*
 * Holds a table of cases for choosing lines whose field in one column equals a value. Each case
 * gives the column, the value and the table's bytes, with the lines and warnings wanted back.
 * Matching ignores the case of ASCII letters, while a chosen line keeps its own spelling.
 */
#pragma once

// Row selection "2001", case by case: run over memory streams and through the program on
// both builds.
#include <string>
#include <vector>

struct select_case {
    const char* name;
    // The column is text because cases also try "0" and "-3", which name no field. A field that a
    // line lacks equals the empty value, so column 3 with "" picks the line "a\tb".
    std::string column, value;
    std::string input;
    // Chosen lines in input order, without the CR bytes they held.
    std::string want;        // LF-ended here, CR LF in the file
    std::string warns = "";  // standard error, LF-ended here
};

inline const std::vector<select_case>& select_cases()
{
    // Bytes 0x50 and 0x70 are P and p in ASCII, yet after 0x83 they are second bytes of two
    // different Shift-JIS characters, so "\x83\x50" must not match "\x83\x70". Literals such as
    // "\x89" "a" are split because a hex escape would take the following a as another digit.
    static const std::vector<select_case> cases = {
        {"T selects T and t, not TOP", "2", "T", "1\tT\n2\tt\n3\tTOP\n4\tT\tz\n",
         "1\tT\n2\tt\n4\tT\tz\n"},
        {"no match gives an empty file", "1", "none", "a\nb\n", ""},
        {"blank line ends the selection", "1", "a", "a\n\na\n", "a\n", "placetab: in.txt: warning: line 2 is empty and ends the table; the lines after it were not read\n"},
        {"short line after a match is not selected", "2", "x", "1\tx\n2\n3\tx\n",
         "1\tx\n3\tx\n"},
        {"empty value selects lines without the column", "3", "", "a\tb\nc\td\te\nf\tg\t\n",
         "a\tb\nf\tg\t\n"},
        {"lines kept as read", "1", "k", "k\t a , b \r\nk\t\t\n", "k\t a , b \nk\t\t\n"},
        {"column 0 matches only the empty value", "0", "a", "a\n", "",
         "placetab: in.txt,out.txt,0,a: warning: COLUMN \"0\" is not a whole number from 1; read as 0\n"},
        {"Shift-JIS value does not fold a second byte", "1", "\x83\x70",
         "\x83\x50\n\x83\x70\n", "\x83\x70\n"},
        {"ASCII in a Shift-JIS line still folds", "2", "Ab", "\x83\x70\taB\n", "\x83\x70\taB\n"},
        // A field is read on its own, not by the line it was cut from.
        {"UTF-8 field on a Shift-JIS line equals its bytes", "1", "\xc3\x89" "A",
         "\xc3\x89" "A\t\x83\x70\n", "\xc3\x89" "A\t\x83\x70\n"},
        {"UTF-8 field on a Shift-JIS line folds", "1", "\xc3\x89" "a",
         "\xc3\x89" "A\t\x83\x70\n\xc3\x89" "B\n", "\xc3\x89" "A\t\x83\x70\n"},
        {"small a after a UTF-8 lead-like byte", "1", "\xe3\x81\x81" "a",
         "\xe3\x81\x81" "A\t\x83\x70\n\xe3\x81\x81" "a\n",
         "\xe3\x81\x81" "A\t\x83\x70\n\xe3\x81\x81" "a\n"},
        {"Shift-JIS field on a UTF-8-looking line keeps its pair", "2", "\x89" "a",
         "x\t\x89" "A\n", ""},
        {"CR LF lines, a lone CR dropped", "1", "ab", "ab\r\na\rb\r\nc\r\n", "ab\nab\n"},
        {"a Ctrl-Z ends the input", "1", "a", "a\na\x1a" "a\n", "a\na\n",
         "placetab: in.txt: warning: line 2 holds a Ctrl-Z, which ends the input; the data "
         "after it was not read\n"},
        {"no final line end", "1", "a", "b\na", "a\n"},
        {"text cut at a NUL", "1", "a", std::string("a\0zz\nb\n", 7), "a\n",
         "placetab: in.txt: warning: a line holds a NUL byte and was cut there: line 1\n"},
        {"column 0: every line has the empty value", "0", "", "a\nb\n", "a\nb\n",
         "placetab: in.txt,out.txt,0,: warning: COLUMN \"0\" is not a whole number from 1; "
         "read as 0\n"},
        {"a negative column", "-3", "a", "a\n", "",
         "placetab: in.txt,out.txt,-3,a: warning: COLUMN \"-3\" is not a whole number from 1; "
         "read as -3\n"},
        {"long lines across blocks", "2", "k", "x\t" + std::string(100, 'y') + "\nz\tK\n", "z\tK\n"},
    };
    return cases;
}
