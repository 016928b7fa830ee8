#include "text_compare.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <random>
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
        {"PART-0001-r865c678", "part-0001-R865C678", true},  // past one word of eight bytes
        {"PART-0001-R865C678", "PART-0001-R865C679", false},
        {"R1", "R1 ", false},
    };
    for (const row& r : rows) {
        EXPECT_EQ(equal_ignoring_case(r.a, r.b), r.equal) << "'" << r.a << "' vs '" << r.b << "'";
        EXPECT_EQ(equal_ignoring_case(r.b, r.a), r.equal) << "'" << r.b << "' vs '" << r.a << "'";
        std::string fa, fb;
        fold_case(r.a, reading_of(r.a), fa);
        fold_case(r.b, reading_of(r.b), fb);
        EXPECT_EQ(fa == fb, r.equal) << "folded '" << r.a << "' vs '" << r.b << "'";
        std::string scratch;
        std::uint64_t ha = folded_hash(r.a, scratch), hb = folded_hash(r.b, scratch);
        EXPECT_EQ(ha == hb, r.equal) << "hashes of '" << r.a << "' vs '" << r.b << "'";
    }
}

TEST(EqualIgnoringCase, EqualBytesAlwaysMatch)
{
    // Texts that are valid UTF-8 only as a whole, or only in part, as fields cut from
    // mixed lines are: each must equal itself and fold to the key of its equals.
    const char* pieces[] = {"A", "a", "z", "\xc3\x89", "\xe3\x81\x81", "\x83\x70", "\x89",
                            "\x81", "\xe0", "\xfc", "\x80", "\xff", "\t", "0"};
    std::mt19937 random(14);
    for (int round = 0; round < 20000; ++round) {
        std::string a, b;
        int length = static_cast<int>(random() % 6);
        for (int k = 0; k < length; ++k) {
            std::string piece = pieces[random() % std::size(pieces)];
            a += piece;
            // b: the same text with some ASCII letters in the other case
            for (char c : piece)
                b += (random() % 2 && std::isalpha(static_cast<unsigned char>(c)))
                         ? static_cast<char>(c ^ 0x20)
                         : c;
        }
        std::string fa, fb;
        fold_case(a, reading_of(a), fa);
        fold_case(b, reading_of(b), fb);
        EXPECT_TRUE(equal_ignoring_case(a, a)) << "'" << a << "'";
        EXPECT_EQ(equal_ignoring_case(a, b), fa == fb) << "'" << a << "' vs '" << b << "'";
        EXPECT_EQ(equal_ignoring_case(a, b), equal_ignoring_case(b, a)) << "'" << a << "'";
        // Texts that fold alike hash alike, however many words they take.
        std::string scratch;
        if (fa == fb) {
            EXPECT_EQ(folded_hash(a, scratch), folded_hash(b, scratch)) << "'" << a << "'";
        }
    }
}

}  // namespace
