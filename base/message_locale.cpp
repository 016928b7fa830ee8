/*
 * Works out the message language and encoding from a locale name, starting from the defaults and
 * changing only what the name shows. The two are judged separately, so en_US.SJIS gives English in
 * Shift-JIS. A language setting applied afterwards replaces the language alone.
 */
#include "message_locale.h"

#include <string>

namespace {

// part must already be in lower case, since only text is folded.
bool contains_ignoring_case(std::string_view text, std::string_view part)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
        std::size_t k = 0;
        while (k < part.size() && lower(text[at + k]) == part[k])
            ++k;
        if (k == part.size())
            return true;
    }
    return false;
}

}  // namespace

message_locale locale_named(std::string_view name)
{
    message_locale locale;
    // ja, ja_JP, ja_JP.UTF-8, ja_JP.SJIS: the language part is "ja".
    if (name.substr(0, 2) == "ja" && (name.size() == 2 || name[2] == '_' || name[2] == '.' ||
                                      name[2] == '@'))
        locale.language = message_language::japanese;
    std::size_t dot = name.find('.');
    // Without a dot the codeset is empty, no name is found in it and the encoding stays UTF-8.
    std::string_view codeset = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    for (std::string_view sjis : {"sjis", "shift_jis", "shiftjis", "shift-jis", "pck", "cp932",
                                   "windows-31j"})
        if (contains_ignoring_case(codeset, sjis))
            locale.encoding = message_encoding::shift_jis;
    return locale;
}

message_locale with_language_setting(message_locale locale, const char* setting)
{
    // A null setting means none was given.
    if (!setting)
        return locale;
    std::string_view value = setting;
    if (value == "en")
        locale.language = message_language::english;
    else if (value == "ja")
        locale.language = message_language::japanese;
    return locale;
}
