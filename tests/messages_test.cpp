// The catalogue of messages: each one written in both languages and in Shift-JIS whole,
// values put in as the user's bytes, and the language chosen as the platform says.
#include <gtest/gtest.h>

#include <string>

#include "message_encoding.h"
#include "message_locale.h"
#include "app_messages.h"
#include "fieldlib_messages.h"
#include "messages.h"
#include "pass_messages.h"
#include "table_messages.h"
#include "text_messages.h"

namespace {

// Whether a text has words of its own, beside its parameters.
bool has_words(const std::string& text)
{
    bool inside = false;
    for (char c : text) {
        inside = c == '{' ? true : c == '}' ? false : inside;
        if (!inside && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return true;
    }
    return false;
}

// Each message of one floor's catalogue.
template <class Id>
void expect_both_languages(const char* floor)
{
    for (int k = 0; k < static_cast<int>(Id::count_); ++k) {
        Id id = static_cast<Id>(k);
        std::string english = say_in(message_language::english, id);
        std::string japanese = say_in(message_language::japanese, id);
        EXPECT_FALSE(english.empty()) << floor << " " << k;
        EXPECT_FALSE(japanese.empty()) << floor << " " << k;
        std::string sjis;
        EXPECT_TRUE(shift_jis_of(japanese, sjis)) << floor << " " << k << ": " << japanese;
        // English for the many, and for a Japanese reader words of Japanese, not a copy.
        if (has_words(english)) {
            EXPECT_NE(japanese, english) << floor << " " << k;
        }
    }
}

TEST(Messages, EveryOneInBothLanguagesAndInShiftJis)
{
    expect_both_languages<msg>("base");
    expect_both_languages<text_msg>("text");
    expect_both_languages<pass_msg>("pass");
    expect_both_languages<fieldlib_msg>("fieldlib");
    expect_both_languages<table_msg>("table");
    expect_both_languages<app_msg>("app");
}

TEST(Messages, ValuesAreTheUsersBytes)
{
    struct row {
        message_locale locale;
        std::string path;  // as the user gave it
        std::string expected;
    };
    const message_locale english{}, utf8{message_language::japanese, message_encoding::utf8},
        sjis{message_language::japanese, message_encoding::shift_jis};
    const row rows[] = {
        {english, "a{b}.txt", "line a{b}.txt"},
        {utf8, "a{b}.txt", "a{b}.txt \xe8\xa1\x8c\xe7\x9b\xae"},  // 行目
        // The words in Shift-JIS, the value's bytes (here Shift-JIS too) untouched.
        {sjis, "\x95\x5c.txt", "\x95\x5c.txt \x8d\x73\x96\xda"},
    };
    for (const row& r : rows) {
        use_message_locale(r.locale);
        EXPECT_EQ(say(msg::line_number, {{"line", r.path}}), r.expected);
    }
    use_message_locale(english);
    // A parameter no value is given for stays as it is written.
    EXPECT_EQ(say(msg::line_number), "line {line}");
}

TEST(Messages, ALanguageByTheLocale)
{
    struct row {
        const char* name;
        const char* setting;  // PLACETAB_LANG, or null
        message_language language;
        message_encoding encoding;
    };
    const row rows[] = {
        {"", nullptr, message_language::english, message_encoding::utf8},
        {"C", nullptr, message_language::english, message_encoding::utf8},
        {"en_US.UTF-8", nullptr, message_language::english, message_encoding::utf8},
        {"ja_JP.UTF-8", nullptr, message_language::japanese, message_encoding::utf8},
        {"ja_JP.utf8", nullptr, message_language::japanese, message_encoding::utf8},
        {"ja_JP.SJIS", nullptr, message_language::japanese, message_encoding::shift_jis},
        {"ja_JP.Shift_JIS", nullptr, message_language::japanese, message_encoding::shift_jis},
        {"ja_JP.PCK", nullptr, message_language::japanese, message_encoding::shift_jis},
        {"ja", nullptr, message_language::japanese, message_encoding::utf8},
        {"jam_JM", nullptr, message_language::english, message_encoding::utf8},
        {"ja_JP.UTF-8", "en", message_language::english, message_encoding::utf8},
        {"C", "ja", message_language::japanese, message_encoding::utf8},
        {"ja_JP.SJIS", "ja", message_language::japanese, message_encoding::shift_jis},
        {"ja_JP.UTF-8", "fr", message_language::japanese, message_encoding::utf8},
    };
    for (const row& r : rows) {
        message_locale locale = with_language_setting(locale_named(r.name), r.setting);
        EXPECT_EQ(locale.language, r.language) << r.name << " " << (r.setting ? r.setting : "");
        EXPECT_EQ(locale.encoding, r.encoding) << r.name;
    }
}

}  // namespace
