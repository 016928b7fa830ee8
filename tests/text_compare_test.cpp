#include "text_compare.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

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

// The word-at-a-time verdict on ASCII, wherever it gives one, is the readings' own: over
// texts of one size across several words, of ASCII letters and the bytes beside them,
// with a byte past ASCII (a Shift-JIS lead, whose trail is an ASCII letter) now and then.
TEST(EqualIgnoringCase, AsciiWordsAgreeWithTheReadings)
{
    const char bytes[] = {'A', 'a', 'Z', 'z', '@', '`', '[', '{', '0', '-', '\x83', '\xc3'};
    std::mt19937 random(41);
    int decided = 0;
    for (int round = 0; round < 40000; ++round) {
        std::size_t size = random() % 21;
        bool ascii = random() % 4 != 0;
        std::string a(size, 'a'), b(size, 'a');
        for (std::size_t i = 0; i < size; ++i) {
            a[i] = bytes[random() % (ascii ? 10 : std::size(bytes))];
            // b: a with letters in the other case, and now and then a byte changed
            b[i] = random() % 8 == 0   ? bytes[random() % std::size(bytes)]
                   : std::isalpha(static_cast<unsigned char>(a[i])) && random() % 2
                       ? static_cast<char>(a[i] ^ 0x20)
                       : a[i];
        }
        bool want = equal_ignoring_case(a, reading_of(a), b, reading_of(b));
        int got = ascii_equal_ignoring_case(a, b);
        if (got >= 0) {
            ++decided;
            EXPECT_EQ(got == 1, want) << "'" << a << "' vs '" << b << "'";
        }
        EXPECT_EQ(equal_ignoring_case(a, b), want) << "'" << a << "' vs '" << b << "'";
    }
    EXPECT_GT(decided, 10000);  // the ASCII path is taken, not only the readings'
}

TEST(GlobMatches, StarsQuestionMarksAndCase)
{
    struct glob_case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    const glob_case cases[] = {
        {"ARM", "arm", true},       {"ARM", "ARMS", false},   {"PAD*", "pad12", true},
        {"PAD*", "PA", false},      {"*", "", true},          {"*", "anything", true},
        {"", "", true},             {"", "A", false},         {"R?", "R1", true},
        {"R?", "R", false},         {"R?", "R12", false},     {"*1", "R11", true},
        {"*1*2", "a1b1c2", true},   {"*1*2", "a1b1c3", false}, {"**", "", true},
        // A star or a question mark in the text is a byte like any other.
        {"*A", "*BA", true},        {"*?", "*", true},        {"?*", "*", true},
        {"A*", "*A", false},
    };
    for (const glob_case& c : cases)
        EXPECT_EQ(glob_matches(c.pattern, c.text), c.matches)
            << "'" << c.pattern << "' on '" << c.text << "'";
}

// Whether text matches pattern, tried every way: slow, but plainly right.
bool matches_every_way(std::string_view pattern, std::string_view text)
{
    if (pattern.empty())
        return text.empty();
    if (pattern[0] == '*')
        for (std::size_t k = 0; k <= text.size(); ++k)
            if (matches_every_way(pattern.substr(1), text.substr(k)))
                return true;
    if (pattern[0] == '*' || text.empty())
        return false;
    bool one = pattern[0] == '?' || std::tolower(static_cast<unsigned char>(pattern[0])) ==
                                        std::tolower(static_cast<unsigned char>(text[0]));
    return one && matches_every_way(pattern.substr(1), text.substr(1));
}

TEST(GlobMatches, AgreesWithTryingEveryWay)
{
    std::mt19937 random(205);
    const char letters[] = "ab*?A";
    for (int i = 0; i < 200000; ++i) {
        std::string pattern, text;
        for (std::size_t k = random() % 6; k > 0; --k)
            pattern += letters[random() % 5];
        for (std::size_t k = random() % 8; k > 0; --k)
            text += letters[random() % 5];
        ASSERT_EQ(glob_matches(pattern, text), matches_every_way(pattern, text))
            << "'" << pattern << "' on '" << text << "'";
    }
}

TEST(FoldAsciiLetters, AsByteByByteOverEveryEdge)
{
    // The letters' edges ('@' 'A' 'Z' '[' '`' 'a' 'z' '{'), bytes past 0x7f (the words'
    // other path) and every length about a word's.
    std::mt19937 random(141);
    const char bytes[] = "@AZ[`az{\x80\xc1\xdb\xfa\xff" "0 \t";
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        for (std::size_t k = random() % 27; k > 0; --k)
            text += bytes[random() % (sizeof bytes - 1)];
        std::string want(text);
        bool other = false;
        for (char& c : want) {
            other = other || static_cast<unsigned char>(c) >= 0x80;
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        std::string got(text.size(), '?');
        ASSERT_EQ(fold_ascii_letters(text, got.data()), other) << "'" << text << "'";
        ASSERT_EQ(got, want) << "'" << text << "'";
    }
}

}  // namespace
