/*
 * Runs a table of texts through shortened and quoted_text and checks both results, for control
 * bytes, long texts and characters of more than one byte.
 */
#include "diagnostic_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DiagnosticText, QuotesTextsOnOneLineAndCharacterWhole)
{
    const std::string utf8_a = "\xc3\xa4";            // a with diaeresis, two bytes
    const std::string sjis_hyo = "\x95\x5c";          // a character whose trail byte is 0x5C
    struct row {
        const char* name;
        std::string text;
        std::string shortened, quoted;
    };
    // The two forms differ over a typed backslash: quoted_text doubles it, so a typed \x1b can be
    // told from a real escape byte, while shortened writes both alike. A cut gives way to a
    // character: 76 x and a two-byte character would be split at 77, so 76 bytes are kept before
    // the dots.
    const row rows[] = {
        {"plain", "ARM", "ARM", "ARM"},
        {"controls", "a\tb\nc\x1b", "a\\tb\\nc\\x1b", "a\\tb\\nc\\x1b"},
        {"a typed escape and a real one", "\\x1b\x1b", "\\x1b\\x1b", "\\\\x1b\\x1b"},
        {"a Shift-JIS trail byte is no backslash", sjis_hyo + "\\", sjis_hyo + "\\",
         sjis_hyo + "\\\\"},
        {"a Shift-JIS lead before a control", "\x95\n", "\x95\\n", "\x95\\n"},
        {"80 bytes stay whole", std::string(80, 'x'), std::string(80, 'x'), std::string(80, 'x')},
        {"longer is cut at 77", std::string(81, 'x'), std::string(77, 'x') + "...",
         std::string(77, 'x') + "..."},
        {"never inside a UTF-8 character", std::string(76, 'x') + utf8_a + "yyyy",
         std::string(76, 'x') + "...", std::string(76, 'x') + "..."},
        {"never inside a Shift-JIS character", std::string(76, 'x') + sjis_hyo + "\x81yyyy",
         std::string(76, 'x') + "...", std::string(76, 'x') + "..."},
    };
    for (const row& r : rows) {
        EXPECT_EQ(shortened(r.text), r.shortened) << r.name;
        EXPECT_EQ(quoted_text(r.text), r.quoted) << r.name;
    }
}

}  // namespace
