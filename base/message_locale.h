#pragma once

#include <string_view>

// The language of the words placetab writes to a person (stderr, --help), and the
// encoding they are written in. Tables, the fixed console texts and exit statuses never
// depend on it.
enum class message_language { english, japanese };
enum class message_encoding { utf8, shift_jis };

struct message_locale {
    message_language language = message_language::english;
    message_encoding encoding = message_encoding::utf8;
};

// What the platform says: on Windows, Japanese when the console's output code page is 932
// (or, with no console, the user's interface language is Japanese), in Shift-JIS; on
// POSIX, Japanese when the first of LC_ALL, LC_MESSAGES and LANG that is set names ja, in
// the locale's encoding. Then PLACETAB_LANG (en or ja), where it is set, chooses the
// language.
message_locale platform_message_locale();

// The POSIX reading of a locale name (the value of LC_ALL, LC_MESSAGES or LANG).
message_locale locale_named(std::string_view name);

// locale with PLACETAB_LANG's value applied: "en" or "ja" chooses the language; anything
// else changes nothing.
message_locale with_language_setting(message_locale locale, const char* setting);
