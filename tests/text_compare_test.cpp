#include "text_compare.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextReading, ValidUtf8OrElseShiftJis)
{
    struct row {
        std::string text;
        text_reading want;
    };
    const row rows[] = {
        {"", text_reading::utf8},
        {"plain ASCII", text_reading::utf8},
        {"caf\xc3\xa9", text_reading::utf8},
        {"\xe6\x97\xa5\xe6\x9c\xac", text_reading::utf8},
        {"\xf0\x9f\x98\x80", text_reading::utf8},
        {"\x83\x70", text_reading::shift_jis},
        {"\xc0\xaf", text_reading::shift_jis},              // overlong
        {"\xe0\x80\xaf", text_reading::shift_jis},          // overlong
        {"\xed\xa0\x80", text_reading::shift_jis},          // surrogate
        {"\xf4\x90\x80\x80", text_reading::shift_jis},      // above U+10FFFF
        {"\xe6\x97", text_reading::shift_jis},              // cut short
        {"\xff", text_reading::shift_jis},
    };
    for (const row& r : rows)
        EXPECT_EQ(reading_of(r.text), r.want) << "text '" << r.text << "'";
}

TEST(EqualIgnoringCase, FoldsOnlyLoneAsciiLetters)
{
    struct row {
        std::string a;
        std::string b;
        bool equal;
    };
    const row rows[] = {
        {"", "", true},
        {"T", "t", true},
        {"T", "TOP", false},
        {"OFFSET", "offset", true},
        {"Rotation", "rOTATION", true},
        {"in.txt", "IN.TXT", true},
        {"a", "b", false},
        {"@", "`", false},  // only letters fold
        {"[", "{", false},
        {"\xc3\xa9", "\xc3\x89", false},  // no folding beyond ASCII
        {"\x83\x70", "\x83\x50", false},  // two Shift-JIS characters, not 'p' and 'P'
        {"\x83\x70", "\x83\x70", true},
        {"\x83\x70" "A", "\x83\x70" "a", true},
        {"\xff" "A", "\xff" "a", true},  // 0xFF stands alone
        {"\x83", "\x83", true},
    };
    for (const row& r : rows) {
        EXPECT_EQ(equal_ignoring_case(r.a, r.b), r.equal) << "'" << r.a << "' vs '" << r.b << "'";
        EXPECT_EQ(equal_ignoring_case(r.b, r.a), r.equal) << "'" << r.b << "' vs '" << r.a << "'";
        std::string fa, fb;
        fold_case(r.a, reading_of(r.a), fa);
        fold_case(r.b, reading_of(r.b), fb);
        EXPECT_EQ(fa == fb, r.equal) << "folded '" << r.a << "' vs '" << r.b << "'";
    }
}

TEST(EqualIgnoringCase, AFieldTakesTheReadingOfItsLine)
{
    // 0xC4 0x81 is valid UTF-8 on its own; in a Shift-JIS line 0x81 'P' is one character.
    const std::string field = "\xc4\x81P";
    const std::string shift_jis_line = "\x83\x70\t" + field;
    EXPECT_EQ(field_reading(field, shift_jis_line), text_reading::shift_jis);
    EXPECT_FALSE(equal_ignoring_case(field, field_reading(field, shift_jis_line), "\xc4\x81p",
                                     text_reading::utf8));
    EXPECT_TRUE(equal_ignoring_case(field, field_reading(field, field), "\xc4\x81p",
                                    text_reading::utf8));
}

}  // namespace
