/*
 * Holds the ground floor's message texts and turns them into finished strings. An id is looked up
 * in the catalogue, the language picks one of the entry's two texts, and filled puts in the values
 * while passing the words between them through a converter. Other catalogues join at say_entry,
 * which takes the two texts directly. The chosen locale is shared state that say, say_entry and
 * in_chosen_language read; say_in and say_entry_in take their language from the caller and stay in
 * UTF-8.
 */
#include "messages.h"

#include <array>
#include <cstdint>

#include "message_encoding.h"

namespace {

// Written as a Japanese engineer would read it: plain, short, the terms of placement work.
constexpr message_entry<msg> catalogue[] = {
    {msg::counted_one, "{what}: {first}",
     "{what}: {first}"},
    {msg::counted_many, "{count} {what}; first: {first}",
     "{what} ({count} 件、最初: {first})"},
    {msg::line_number, "line {line}",
     "{line} 行目"},
    {msg::no_such_file, "No such file or directory",
     "ファイルまたはフォルダーがありません"},
    {msg::permission_denied, "Permission denied",
     "アクセスが拒否されました"},
    {msg::no_space, "No space left on device",
     "ディスクの空きがありません"},
    {msg::is_a_folder_reason, "Is a directory",
     "フォルダーです"},
    {msg::not_a_folder, "Not a directory",
     "フォルダーではありません"},
    {msg::read_only, "Read-only file system",
     "読み取り専用のファイルシステムです"},
    {msg::not_permitted, "Operation not permitted",
     "操作が許可されていません"},
    {msg::too_many_open, "Too many open files",
     "開いているファイルが多すぎます"},
    {msg::name_too_long, "File name too long",
     "ファイル名が長すぎます"},
    {msg::io_error, "Input/output error",
     "入出力エラー"},
    {msg::broken_pipe, "Broken pipe",
     "パイプが切断されました"},
    {msg::file_too_large, "File too large",
     "ファイルが大きすぎます"},
    {msg::busy, "Device or resource busy",
     "使用中です"},
    {msg::exists, "File exists",
     "ファイルが既にあります"},
    {msg::invalid_argument, "Invalid argument",
     "引数が正しくありません"},
    {msg::other_link, "it has {count} other hard link, which keeps the old table",
     "ほかに {count} 個のハードリンクがあり、そちらには元の表が残ります"},
    {msg::other_links, "it has {count} other hard links, which keep the old table",
     "ほかに {count} 個のハードリンクがあり、そちらには元の表が残ります"},
    {msg::is_a_folder, "is a folder",
     "フォルダーです"},
    {msg::written_in_place, "{why}; written in place, so a failed job leaves it part-written",
     "{why}。直接書き込むため、ジョブが失敗すると途中まで書かれた状態で残ります"},
    {msg::no_new_file, "no new file can be made beside it ({reason})",
     "同じフォルダーに新しいファイルを作れません ({reason})"},
    {msg::permissions_not_given, "its permissions cannot be given to a new file ({reason})",
     "そのアクセス権を新しいファイルに付けられません ({reason})"},
    {msg::another_users, "it belongs to another user",
     "ほかのユーザーのファイルです"},
    {msg::link_target_missing, "its link's target cannot be found",
     "リンク先が見つかりません"},
    {msg::scratch_file, "a scratch file in the temporary folder",
     "一時フォルダーの作業ファイル"},
};

// entry_of falls back to the first entry for an id it cannot find, so this check is what makes
// each lookup give the right text. A new msg value without an entry stops the build.
static_assert(catalogue_is_whole(catalogue, static_cast<std::size_t>(msg::count_)),
              "each message once, with its Japanese, both naming the same parameters");

// No lock guards this, so it must be set before other threads build messages.
message_locale chosen;

// text with each {name} replaced by its value; the words between put through words
// (a Shift-JIS trail byte may be "{": the words are converted apart from the values).
template <class Words>
std::string filled(std::string_view text, std::initializer_list<message_value> values,
                   Words words)
{
    // For "line {line}" with the value 12, words gets "line ", then 12 is appended and at moves
    // past the brace to the end. Values go straight to out and are not searched again, so a brace
    // in a path is never taken for a parameter.
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t open = text.find('{', at);
        // With no "{" left, close is npos too, so the one test below covers both that and a "{"
        // that is never closed; the rest is then plain words.
        std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            words(text.substr(at), out);
            break;
        }
        words(text.substr(at, open - at), out);
        std::string_view name = text.substr(open + 1, close - open - 1);
        bool given = false;
        // The search goes on after a match, so a name listed twice has both values appended.
        for (const message_value& v : values)
            if (v.name == name) {
                out += v.value;
                given = true;
            }
        // A parameter without a value stays in the text, braces included.
        if (!given)
            words(text.substr(open, close - open + 1), out);
        at = close + 1;
    }
    return out;
}

void as_they_are(std::string_view words, std::string& out) { out += words; }

// Has the same signature as as_they_are, so that say_entry can choose between them with one
// conditional. The result of shift_jis_of is dropped: a message with a "?" in it is still written.
void in_shift_jis(std::string_view words, std::string& out) { shift_jis_of(words, out); }

}  // namespace

void use_message_locale(message_locale locale) { chosen = locale; }

message_locale current_message_locale() { return chosen; }

std::string say_entry_in(message_language language, std::string_view english,
                         std::string_view japanese, std::initializer_list<message_value> values)
{
    return filled(language == message_language::japanese ? japanese : english, values, as_they_are);
}

std::string say_entry(std::string_view english, std::string_view japanese,
                      std::initializer_list<message_value> values)
{
    // English words skip the conversion even when the encoding is Shift-JIS, as ASCII has the same
    // bytes there.
    if (chosen.language == message_language::english)
        return filled(english, values, as_they_are);
    // The words in the console's encoding; the values, the user's own bytes, as they are.
    return filled(japanese, values,
                  chosen.encoding == message_encoding::utf8 ? as_they_are : in_shift_jis);
}

std::string say_in(message_language language, msg id, std::initializer_list<message_value> values)
{
    // The span is spelled out because a template argument cannot be deduced through the conversion
    // from an array.
    const message_entry<msg>& m = entry_of(std::span<const message_entry<msg>>(catalogue), id);
    return say_entry_in(language, m.english, m.japanese, values);
}

std::string say(msg id, std::initializer_list<message_value> values)
{
    const message_entry<msg>& m = entry_of(std::span<const message_entry<msg>>(catalogue), id);
    return say_entry(m.english, m.japanese, values);
}

std::string in_chosen_language(const char* english, const char* japanese)
{
    // english must not be null, as a string is built from it; japanese may be.
    if (chosen.language == message_language::english || !japanese)
        return english;
    // Nothing is filled in here, so braces in the text are kept, and with no user bytes mixed in
    // the whole text can be converted at once.
    std::string text;
    if (chosen.encoding == message_encoding::shift_jis)
        shift_jis_of(japanese, text);
    else
        text = japanese;
    return text;
}
