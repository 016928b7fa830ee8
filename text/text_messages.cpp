/*
 * Holds the wording of the column diagnostics in a constant table, checked while compiling and
 * handed out as a view.
 */
#include "text_messages.h"

namespace {

constexpr message_entry<text_msg> catalogue[] = {
    {text_msg::column_not_whole, "{name} \"{text}\" is not a whole number from 1; read as {read}",
     "{name} \"{text}\" は 1 以上の整数ではありません。{read} として読みました"},
    {text_msg::column_wraps, "{name} \"{text}\" is larger than 2147483647, the largest column number, and wraps; read as {read}",
     "{name} \"{text}\" は最大の列番号 2147483647 を超えて一周します。{read} として読みました"},
    {text_msg::give_header, "; give --header to name columns by the header",
     "。見出しの名前で列を指定するには --header を付けてください"},
};

// count_ comes last in the enum, so its value is the number of messages before it, here 3.
static_assert(catalogue_is_whole(catalogue, static_cast<std::size_t>(text_msg::count_)),
              "each message once, with its Japanese, both naming the same parameters");

}  // namespace

// The argument's type alone picks this overload; its value is ignored.
std::span<const message_entry<text_msg>> catalogue_of(text_msg) { return catalogue; }
