/*
 * Keeps the field library's messages in one constant table, English beside Japanese, checks it at
 * compile time and hands it out as a span.
 */
#include "fieldlib_messages.h"

namespace {

// Both texts of an entry use the same names in braces, but may order them differently: the
// Japanese of columns_named_alike puts {columns} first. A new message needs its enumerator before
// count_ and an entry here.
constexpr message_entry<fieldlib_msg> catalogue[] = {
    {fieldlib_msg::and_word, " and ",
     "、"},
    {fieldlib_msg::values_counted, "values counted",
     "集計した値"},
    {fieldlib_msg::columns_named_alike, "columns {columns} are all named \"{name}\"; give the column's number instead",
     "{columns} 列目がどれも \"{name}\" という名前です。列番号で指定してください"},
    {fieldlib_msg::columns_named_alike_folded, "columns {columns} are all named \"{name}\", ignoring case; give the column's number instead",
     "大文字小文字を区別しないと {columns} 列目がどれも \"{name}\" という名前です。列番号で指定してください"},
    {fieldlib_msg::columns_named_alike_unspaced, "columns {columns} are all named \"{name}\", ignoring case and spaces; give the column's number instead",
     "大文字小文字と空白を区別しないと {columns} 列目がどれも \"{name}\" という名前です。列番号で指定してください"},
    {fieldlib_msg::no_column_named, "no column is named \"{name}\"; the header's names: {names}",
     "\"{name}\" という名前の列はありません。見出しの名前: {names}"},
    {fieldlib_msg::no_header_line, "the table has no header line, so no column is named \"{name}\"",
     "表に見出し行がないため、\"{name}\" という名前の列はありません"},
    {fieldlib_msg::header_one_field,
     "no column is named \"{name}\": the header is one field, \"{header}\", so the table is not TAB-separated; 'placetab --csv --header 1001 INPUT,OUTPUT,' converts it",
     "\"{name}\" という名前の列はありません。見出しは 1 フィールド \"{header}\" で、表はタブ区切りではありません。'placetab --csv --header 1001 INPUT,OUTPUT,' で変換できます"},
};

// count_ stands last in the enum, so its value, now 8, is the number of messages.
static_assert(catalogue_is_whole(catalogue, static_cast<std::size_t>(fieldlib_msg::count_)),
              "each message once, with its Japanese, both naming the same parameters");

}  // namespace

// The argument's type alone selects this overload; its value is ignored. The table has static
// storage, so the span does not dangle after the call.
std::span<const message_entry<fieldlib_msg>> catalogue_of(fieldlib_msg) { return catalogue; }
