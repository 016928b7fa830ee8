#include "messages.h"

#include <array>
#include <cstdint>

#include "message_encoding.h"

namespace {

struct message {
    msg id;
    std::string_view english;
    std::string_view japanese;
};

// Written as a Japanese engineer would read it: plain, short, the terms of placement work.
constexpr message catalogue[] = {
    {msg::no_file_name_given, "no file name given", "ファイル名がありません"},
    {msg::out_of_memory, "out of memory", "メモリが足りません"},
    {msg::same_file, "input and output are the same file", "入力と出力が同じファイルです"},
    {msg::cannot_tell_same_file,
     "cannot tell whether it is the input file: its identity cannot be read",
     "入力ファイルと同じか判断できません。ファイルの識別情報を読めません"},
    {msg::usage_line, "usage: placetab COMMAND ARGUMENTS...; try 'placetab --help'",
     "使い方: placetab コマンド 引数...。'placetab --help' を参照してください"},
    {msg::unknown_option, "unknown option ({options}); try 'placetab --help'",
     "不明なオプションです ({options})。'placetab --help' を参照してください"},
    {msg::unknown_command, "unknown command ({commands})", "不明なコマンドです ({commands})"},
    {msg::warning_word, "warning", "警告"},
    {msg::none_given, "none", "なし"},
    {msg::takes_one_argument, "{command} takes one argument, {entries} (got {got})",
     "{command} の引数は 1 つ ({entries}) です (指定: {got})"},
    {msg::takes_one_argument_join,
     "{command} takes one argument, {entries} (got {got}; join them with commas)",
     "{command} の引数は 1 つ ({entries}) です (指定: {got}。カンマでつないでください)"},
    {msg::takes_three_arguments, "{command} takes three arguments, {usage} (got {got})",
     "{command} の引数は 3 つ ({usage}) です (指定: {got})"},
    {msg::list_short_one,
     "the list has {count} entry and {command} reads {reads} ({entries}); the missing ones read as empty",
     "リストの項目は {count} 個、{command} が読むのは {reads} 個 ({entries}) です。足りない項目は空として読みます"},
    {msg::list_short,
     "the list has {count} entries and {command} reads {reads} ({entries}); the missing ones read as empty",
     "リストの項目は {count} 個、{command} が読むのは {reads} 個 ({entries}) です。足りない項目は空として読みます"},
    {msg::list_long,
     "the list has {count} entries and {command} reads {reads} ({entries}); the rest are not read, so no entry can hold a comma",
     "リストの項目は {count} 個、{command} が読むのは {reads} 個 ({entries}) です。残りは読みません。項目にカンマは含められません"},
    {msg::entry_spaced_both, "{entry} \"{text}\" begins and ends with a space, which is part of it",
     "{entry} \"{text}\" の先頭と末尾に空白があります。空白も値の一部です"},
    {msg::entry_spaced_first, "{entry} \"{text}\" begins with a space, which is part of it",
     "{entry} \"{text}\" の先頭に空白があります。空白も値の一部です"},
    {msg::entry_spaced_last, "{entry} \"{text}\" ends with a space, which is part of it",
     "{entry} \"{text}\" の末尾に空白があります。空白も値の一部です"},
    {msg::entry_too_long,
     "entry {entry} is longer than the {limit} bytes that a KELVO.DLL of only the six fixed operations gives whole",
     "項目 {entry} は {limit} バイトを超えています。固定の 6 機能だけの KELVO.DLL ではそのまま渡せません"},
    {msg::standard_output, "standard output", "標準出力"},
    {msg::standard_error, "standard error", "標準エラー"},
    {msg::write_error, "write error", "書き込みエラー"},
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
    {msg::no_open_descriptor, "names no open file descriptor",
     "開いているファイル記述子を指していません"},
    {msg::is_closed, "is closed",
     "閉じられています"},
    {msg::input_file, "input file",
     "入力ファイル"},
    {msg::output_file, "output file",
     "出力ファイル"},
    {msg::empty_line_ends, "line {line} is empty and ends the table; the lines after it were not read",
     "{line} 行目が空行のため表はそこで終わります。以降の行は読んでいません"},
    {msg::empty_line_ends_maybe, "line {line} is empty and ends the table; any lines after it were not read",
     "{line} 行目が空行のため表はそこで終わります。以降に行があっても読んでいません"},
    {msg::ctrl_z_ends, "line {line} holds a Ctrl-Z, which ends the input; the data after it was not read",
     "{line} 行目に Ctrl-Z があり、入力はそこで終わります。以降のデータは読んでいません"},
    {msg::nul_cut_one, "a line holds a NUL byte and was cut there",
     "NUL バイトを含む行があり、そこで切りました"},
    {msg::nul_cut_many, "lines hold a NUL byte and were cut there",
     "NUL バイトを含む行があり、そこで切りました"},
    {msg::utf16_replaced_one, "a character could not be read as UTF-16 (a lone surrogate or an odd last byte) and was written as U+FFFD",
     "UTF-16 として読めない文字 (対のないサロゲートか奇数個目の最後のバイト) があり、U+FFFD として書きました"},
    {msg::utf16_replaced_many, "characters could not be read as UTF-16 (lone surrogates or an odd last byte) and were written as U+FFFD",
     "UTF-16 として読めない文字 (対のないサロゲートか奇数個目の最後のバイト) があり、U+FFFD として書きました"},
    {msg::gathered_no_room, "the {what} so far do not fit in memory",
     "ここまでの {what} がメモリに収まりません"},
    {msg::table_no_room, "the table does not fit in memory",
     "表がメモリに収まりません"},
    {msg::line_no_room, "line {line} does not fit in memory",
     "{line} 行目がメモリに収まりません"},
    {msg::write_error_because, "write error: {reason}",
     "書き込みエラー: {reason}"},
    {msg::read_error_because, "read error: {reason}",
     "読み込みエラー: {reason}"},
    {msg::skip_to_not_found, "no line begins with \"{text}\" (--skip-to), so the table was not found",
     "\"{text}\" で始まる行がないため (--skip-to)、表が見つかりません"},
    {msg::looks_like_header, "line {line} looks like a header; give --header to keep it",
     "{line} 行目は見出し行のようです。残すには --header を指定してください"},
    {msg::no_line_has_column_one, "no line has column {columns} (the widest has {widest} field); is the table TAB-separated? 1001 converts one that is not",
     "列 {columns} のある行がありません (最も多い行でも {widest} フィールド)。表はタブ区切りですか? タブ区切りでない表は 1001 で変換できます"},
    {msg::no_line_has_column, "no line has column {columns} (the widest has {widest} fields); is the table TAB-separated? 1001 converts one that is not",
     "列 {columns} のある行がありません (最も多い行でも {widest} フィールド)。表はタブ区切りですか? タブ区切りでない表は 1001 で変換できます"},
    {msg::cell_missing, "column {column}, missing",
     "{column} 列目 (ありません)"},
    {msg::cell_text, "column {column}, \"{text}\"",
     "{column} 列目 \"{text}\""},
    {msg::cells_not_numbers_one, "an x, y or angle cell is not a number, read as 0 or as its leading number",
     "x, y または角度のセルが数値ではないため、0 か先頭の数値として読みました"},
    {msg::cells_not_numbers_many, "x, y or angle cells are not numbers, read as 0 or as their leading number",
     "x, y または角度のセルが数値ではないため、0 か先頭の数値として読みました"},
    {msg::or_word, " or ",
     "、"},
    {msg::and_word, " and ",
     "、"},
    {msg::words_and, " and ",
     ", "},
    {msg::not_a_rule, "line {line} is not PATTERN<TAB>DEGREES (a glob, a TAB, a finite number): \"{text}\"",
     "{line} 行目が PATTERN<TAB>DEGREES (パターン、タブ、有限の数値) の形ではありません: \"{text}\""},
    {msg::no_rule_one, "a row matches no rule, so its angle is as it was",
     "どの規則にも一致しない行があり、その角度は元のままです"},
    {msg::no_rule_many, "rows match no rule, so their angles are as they were",
     "どの規則にも一致しない行があり、その角度は元のままです"},
    {msg::line_and_key, "line {line}, key \"{key}\"",
     "{line} 行目、キー \"{key}\""},
    {msg::turn_takes, "turn takes column_a,column_key,RULES",
     "turn の引数は column_a,column_key,RULES です"},
    {msg::panel_takes, "panel takes {form}",
     "panel の引数は {form} です"},
    {msg::panel_counts, "COLUMNS and ROWS are whole numbers from 1; got \"{value}\"",
     "COLUMNS と ROWS は 1 以上の整数です。指定値: \"{value}\""},
    {msg::panel_too_many, "a panel of {boards} boards is more than the 10000 a job writes",
     "{boards} 枚の面付けは、1 回のジョブで書ける 10000 枚を超えています"},
    {msg::panel_pitches, "PITCH_X and PITCH_Y are finite numbers; got \"{value}\"",
     "PITCH_X と PITCH_Y は有限の数値です。指定値: \"{value}\""},
    {msg::fixed_library_header, "it has only the six fixed operations, so 3001 cannot leave out a header line (--header)",
     "固定の 6 機能しかないため、3001 は見出し行を除けません (--header)"},
    {msg::fixed_library_head, "it has only the six fixed operations, so 3001 cannot leave out lines before the table or comment lines",
     "固定の 6 機能しかないため、3001 は表の前の行やコメント行を除けません"},
    {msg::fixed_library_where, "it has only the six fixed operations, so 3001 cannot choose the rows it counts (--where)",
     "固定の 6 機能しかないため、3001 は集計する行を選べません (--where)"},
    {msg::fixed_library_silent, "it has only the six fixed operations, so 3001 reports no failure and no warning of its own",
     "固定の 6 機能しかないため、3001 は自身の失敗も警告も報告しません"},
    {msg::quote_not_closed, "the double quote that opens a field on line {line} is not closed before the table ends",
     "{line} 行目でフィールドを開いた二重引用符が、表の終わりまでに閉じていません"},
    {msg::quote_split_one, "a field in double quotes holds a separator and was split there; give --csv to keep quoted fields whole",
     "二重引用符で囲んだフィールドに区切り文字があり、そこで分けました。分けずに読むには --csv を指定してください"},
    {msg::quote_split_many, "lines have a field in double quotes that holds a separator and was split there; give --csv to keep quoted fields whole",
     "二重引用符で囲んだフィールドに区切り文字がある行があり、そこで分けました。分けずに読むには --csv を指定してください"},
    {msg::quoted_tab_one, "a quoted field holds a TAB or a line break, which a TAB-separated line cannot: written as a space",
     "引用符で囲んだフィールドにタブか改行があり、タブ区切りの行には書けないため空白にしました"},
    {msg::quoted_tab_many, "TABs or line breaks in quoted fields, which a TAB-separated line cannot hold, were written as spaces",
     "引用符で囲んだフィールドのタブや改行は、タブ区切りの行には書けないため空白にしました"},
    {msg::shape_one_header, "a line has {fields} fields, not the {usual} of the header: line {line}",
     "見出し行の {usual} フィールドと違い、{fields} フィールドの行があります: {line} 行目"},
    {msg::shape_one_header_field, "a line has {fields} field, not the {usual} of the header: line {line}",
     "見出し行の {usual} フィールドと違い、{fields} フィールドの行があります: {line} 行目"},
    {msg::shape_one_most, "a line has {fields} fields, not the {usual} of most lines: line {line}",
     "多くの行の {usual} フィールドと違い、{fields} フィールドの行があります: {line} 行目"},
    {msg::shape_one_most_field, "a line has {fields} field, not the {usual} of most lines: line {line}",
     "多くの行の {usual} フィールドと違い、{fields} フィールドの行があります: {line} 行目"},
    {msg::shape_many_header, "{count} lines have another count of fields than the {usual} of the header; first: line {line}, with {fields} fields",
     "見出し行の {usual} フィールドと数の違う行が {count} 行あります。最初: {line} 行目 ({fields} フィールド)"},
    {msg::shape_many_header_field, "{count} lines have another count of fields than the {usual} of the header; first: line {line}, with {fields} field",
     "見出し行の {usual} フィールドと数の違う行が {count} 行あります。最初: {line} 行目 ({fields} フィールド)"},
    {msg::shape_many_most, "{count} lines have another count of fields than the {usual} of most lines; first: line {line}, with {fields} fields",
     "多くの行の {usual} フィールドと数の違う行が {count} 行あります。最初: {line} 行目 ({fields} フィールド)"},
    {msg::shape_many_most_field, "{count} lines have another count of fields than the {usual} of most lines; first: line {line}, with {fields} field",
     "多くの行の {usual} フィールドと数の違う行が {count} 行あります。最初: {line} 行目 ({fields} フィールド)"},
    {msg::da_too_large, "da \"{value}\" is too large to turn by; x and y are written as nan",
     "da \"{value}\" は大きすぎて回転できません。x と y は nan と書きます"},
    {msg::not_a_column, "COLUMN \"{text}\" is neither a column number from 1 nor, with --header, a name of the header",
     "列 \"{text}\" は 1 以上の列番号でも、--header 付きの見出しの名前でもありません"},
    {msg::values_counted, "values counted",
     "集計した値"},
    {msg::points_gathered, "points gathered",
     "集めた点"},
    {msg::rows_held, "rows held",
     "保持した行"},
    {msg::not_drawn_one, "a point's x or y is not finite (or is beyond 1e300), so it is not drawn",
     "x か y が有限でない (または 1e300 を超える) 点は描画しません"},
    {msg::not_drawn_many, "points have an x or y that is not finite (or is beyond 1e300), so they are not drawn",
     "x か y が有限でない (または 1e300 を超える) 点は描画しません"},
    {msg::outside_view_one, "a point lies outside the view (--view), marked on its edge",
     "表示範囲 (--view) の外の点は、範囲の端に印を付けました"},
    {msg::outside_view_many, "points lie outside the view (--view), marked on its edge",
     "表示範囲 (--view) の外の点は、範囲の端に印を付けました"},
    {msg::plot_takes, "plot takes column_x,column_y,column_a or column_x,column_y,column_a,column_label",
     "plot の引数は column_x,column_y,column_a か column_x,column_y,column_a,column_label です"},
    {msg::far_one, "a point lies far from the rest, beyond the view: marked on its edge (--view sets the view)",
     "ほかから遠く離れた点は表示範囲の外とし、範囲の端に印を付けました (--view で範囲を指定できます)"},
    {msg::far_many, "points lie far from the rest, beyond the view: marked on its edge (--view sets the view)",
     "ほかから遠く離れた点は表示範囲の外とし、範囲の端に印を付けました (--view で範囲を指定できます)"},
    {msg::too_many_labels, "the table has {count} points, more than {most} can be labelled legibly: no labels are drawn",
     "点が {count} 個あり、読みやすくラベルを付けられる {most} 個を超えるため、ラベルは描きません"},
    {msg::columns_named_alike, "columns {columns} are all named \"{name}\"; give the column's number instead",
     "{columns} 列目がどれも \"{name}\" という名前です。列番号で指定してください"},
    {msg::columns_named_alike_folded, "columns {columns} are all named \"{name}\", ignoring case; give the column's number instead",
     "大文字小文字を区別しないと {columns} 列目がどれも \"{name}\" という名前です。列番号で指定してください"},
    {msg::columns_named_alike_unspaced, "columns {columns} are all named \"{name}\", ignoring case and spaces; give the column's number instead",
     "大文字小文字と空白を区別しないと {columns} 列目がどれも \"{name}\" という名前です。列番号で指定してください"},
    {msg::no_column_named, "no column is named \"{name}\"; the header's names: {names}",
     "\"{name}\" という名前の列はありません。見出しの名前: {names}"},
    {msg::no_header_line, "the table has no header line, so no column is named \"{name}\"",
     "表に見出し行がないため、\"{name}\" という名前の列はありません"},
    {msg::column_not_whole, "{name} \"{text}\" is not a whole number from 1; read as {read}",
     "{name} \"{text}\" は 1 以上の整数ではありません。{read} として読みました"},
    {msg::column_wraps, "{name} \"{text}\" is larger than 2147483647, the largest column number, and wraps; read as {read}",
     "{name} \"{text}\" は最大の列番号 2147483647 を超えて一周します。{read} として読みました"},
    {msg::field_read_as, "{field} {what}; read as {read}",
     "{field} {what}。{read} として読みました"},
    {msg::fields_read_as, "{count} {what}; first: {field}, read as {read}",
     "{what} ({count} 件、最初: {field}、{read} として読みました)"},
    {msg::not_whole_one, "is not a whole number from 1",
     "は 1 以上の整数ではありません"},
    {msg::not_whole_many, "column numbers are not whole numbers from 1",
     "1 以上の整数でない列番号があります"},
    {msg::wraps_one, "is larger than 2147483647, the largest column number, and wraps",
     "は最大の列番号 2147483647 を超えて一周します"},
    {msg::wraps_many, "column numbers are larger than 2147483647, the largest, and wrap",
     "最大の 2147483647 を超えて一周する列番号があります"},
    {msg::not_number_one, "is not a number",
     "は数値ではありません"},
    {msg::not_number_many, "values are not numbers",
     "数値でない値があります"},
    {msg::not_finite_one, "is not finite",
     "は有限ではありません"},
    {msg::not_finite_many, "values are not finite",
     "有限でない値があります"},
    {msg::six_fields, "placement parameters need six comma-separated fields, got {count} (column_x,column_y,column_a,dx,dy,da)",
     "配置パラメーターにはカンマ区切りで 6 つのフィールドが必要です。指定: {count} 個 (column_x,column_y,column_a,dx,dy,da)"},
    {msg::utf16_without_mark, "looks like UTF-16 without a byte-order mark (a NUL at every other byte): save it as UTF-8, or as UTF-16 with its mark",
     "バイト順マークのない UTF-16 のようです (1 バイトおきに NUL)。UTF-8 か、マーク付きの UTF-16 で保存してください"},
    {msg::names_no_column, "{column}, which names no column",
     "{column} (どの列も指さない値)"},
    {msg::line_and_cell, "{line}, {cell}",
     "{line}、{cell}"},
    {msg::skip_lines_takes, "takes the number of lines before the table",
     "表の前の行数を指定してください"},
    {msg::skip_lines_number,
     "takes the number of lines before the table, a whole number from 0; got \"{value}\"",
     "表の前の行数 (0 以上の整数) を指定してください。指定値: \"{value}\""},
    {msg::skip_to_takes, "takes the text that the table's first line begins with",
     "表の最初の行の先頭の文字列を指定してください"},
    {msg::comment_prefix_takes, "takes the text that comment lines begin with",
     "コメント行の先頭の文字列を指定してください"},
    {msg::option_once, "is given more than once: give each option once",
     "2 回以上指定されています。オプションはそれぞれ 1 回だけ指定してください"},
    {msg::where_takes, "takes COLUMN=VALUE; got \"{value}\"",
     "列=値 の形で指定してください。指定値: \"{value}\""},
    {msg::about_takes, "takes X,Y, the point to turn about; got \"{value}\"",
     "回転の中心の座標を X,Y の形で指定してください。指定値: \"{value}\""},
    {msg::view_takes,
     "takes X0,Y0,X1,Y1, the view's corners (X0 below X1, Y0 below Y1); got \"{value}\"",
     "表示範囲の角の座標を X0,Y0,X1,Y1 の形で指定してください (X0 < X1, Y0 < Y1)。指定値: \"{value}\""},
    {msg::color_by_takes, "takes a column, by number or (with --header) by name",
     "列を番号で (--header 付きなら名前でも) 指定してください"},
    {msg::compare_takes, "takes a table's path, drawn in grey under the input",
     "入力の下に灰色で描く表のパスを指定してください"},
    {msg::scale_takes, "takes a number, or mil:mm, in:mm, mm:mil or mm:in (mm:mm states the cells' unit); got \"{value}\"",
     "数値か mil:mm, in:mm, mm:mil, mm:in (mm:mm はセルの単位の指定) を指定してください。指定値: \"{value}\""},
    {msg::comment_prefix_alone,
     "says what comment lines begin with; give --pass-comments or --skip-comments too",
     "コメント行の先頭を指定するオプションです。--pass-comments か --skip-comments も指定してください"},
    {msg::layout_conflict, "cannot be given with {option}: a table is laid out one way",
     "{option} と同時には指定できません。表の形は 1 つです"},
    {msg::reading_conflict, "cannot be given with {option}: a table's fields are read one way",
     "{option} と同時には指定できません。表のフィールドの読み方は 1 つです"},
    {msg::where_chose_none,
     "--where chose no row: no row has {column} equal to \"{value}\"; the column holds {values}",
     "--where で選ばれた行はありません: {column} が \"{value}\" に等しい行がありません。この列の値: {values}"},
    {msg::where_column_nowhere, "--where chose no row: no line has column {column}",
     "--where で選ばれた行はありません: 列 {column} のある行がありません"},
    {msg::give_header, "; give --header to name columns by the header",
     "。見出しの名前で列を指定するには --header を付けてください"},
    {msg::header_one_field,
     "no column is named \"{name}\": the header is one field, \"{header}\", so the table is not TAB-separated; 'placetab --csv --header 1001 INPUT,OUTPUT,' converts it",
     "\"{name}\" という名前の列はありません。見出しは 1 フィールド \"{header}\" で、表はタブ区切りではありません。'placetab --csv --header 1001 INPUT,OUTPUT,' で変換できます"},
    {msg::options_first, "options go before the command word: {line}",
     "オプションはコマンド名の前に置きます: {line}"},
    {msg::arguments_swapped,
     "is given as OUTPUT and \"{given}\" as the parameters; {command} takes {usage}, in this order: {line}",
     "OUTPUT の位置にあり、パラメーターの位置に \"{given}\" があります。{command} の引数は {usage} の順です: {line}"},
    {msg::rule_nul, "line {line} holds a NUL byte, so it is not a rule",
     "{line} 行目に NUL バイトがあるため、規則として読めません"},
    {msg::output_is_other_input, "is {path}, which the job reads: give another output",
     "ジョブが読むファイル {path} です。別の出力を指定してください"},
    {msg::cannot_tell_other_input,
     "cannot tell whether it is {path}, which the job reads: its identity cannot be read",
     "ジョブが読むファイル {path} と同じか判断できません。ファイルの識別情報を読めません"},
    {msg::view_too_wide,
     "is too wide to draw: its width X1 - X0 and height Y1 - Y0 are beyond the largest number; got \"{value}\"",
     "広すぎて描けません。幅 X1 - X0 と高さ Y1 - Y0 が扱える最大の数を超えています。指定値: \"{value}\""},
    {msg::panel_no_ref,
     "no line has column_ref {column}, so no designator was given its board's suffix: the boards' parts cannot be told apart",
     "column_ref {column} のある行がないため、部品番号に基板の番号を付けられません。基板ごとの部品を区別できません"},
    {msg::panel_ref_is_point,
     "column_ref {column} is column_x or column_y, whose cells are written as numbers: the boards' designators would not be told apart",
     "column_ref {column} が column_x か column_y と同じ列です。数値として書くため、基板ごとの部品番号を区別できません"},
    {msg::skip_past_end,
     "--skip-lines {asked} leaves out more lines than the input has ({had}): the table is empty",
     "--skip-lines {asked} は入力の行数 ({had}) より多いため、表は空です"},
    {msg::empty_record_one,
     "a record of separators alone (all its fields empty) is no part, and was left out",
     "区切り文字だけのレコード (すべてのフィールドが空) は部品ではないため、除きました"},
    {msg::empty_record_many,
     "records of separators alone (all their fields empty) are no parts, and were left out",
     "区切り文字だけのレコード (すべてのフィールドが空) は部品ではないため、除きました"},
    {msg::aligned_unclosed_one,
     "a double quote opens a field not closed on its line: the rest of the line is that field",
     "二重引用符で始まるフィールドがその行で閉じていないため、行の残りをそのフィールドとしました"},
    {msg::aligned_unclosed_many,
     "lines have a double quote that opens a field not closed on its line: the rest of each is that field",
     "二重引用符で始まるフィールドがその行で閉じていない行があるため、行の残りをそのフィールドとしました"},
    {msg::no_where_converts, "{command} converts every line: it takes no --where",
     "{command} はすべての行を変換します。--where は指定できません"},
    {msg::no_where_writes, "{command} writes every row: it takes no --where",
     "{command} はすべての行を書き出します。--where は指定できません"},
    {msg::only_plot_view, "only {commands} draws a view", "表示範囲を指定できるのは {commands} だけです"},
    {msg::only_plot_colours, "only {commands} draws colours", "色分けできるのは {commands} だけです"},
    {msg::only_plot_compare, "only {commands} draws one table over another",
     "表を重ねて描けるのは {commands} だけです"},
    {msg::only_rotation_about, "only {commands} turns about a point",
     "回転の中心を指定できるのは {commands} だけです"},
    {msg::only_placement_scale, "only {commands} scale x and y",
     "x, y を倍率で変換できるのは {commands} だけです"},
    {msg::only_1001_reads,
     "only {commands} reads fields; {command} reads TAB-separated lines, as {commands} writes them",
     "フィールドを読み分けるのは {commands} だけです。{command} は {commands} が書き出すタブ区切りの行を読みます"},
};

// The parameter names of a text, each "{name}", compared as sets.
constexpr bool names_parameter(std::string_view text, std::string_view name)
{
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        std::size_t end = text.find('}', at);
        if (end != std::string_view::npos && text.substr(at + 1, end - at - 1) == name)
            return true;
    }
    return false;
}

constexpr bool parameters_within(std::string_view text, std::string_view other)
{
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        std::size_t end = text.find('}', at);
        if (end == std::string_view::npos || !names_parameter(other, text.substr(at + 1, end - at - 1)))
            return false;
    }
    return true;
}

constexpr std::size_t message_count = static_cast<std::size_t>(msg::count_);

// Where each message stands in the catalogue, by its id.
constexpr std::array<std::size_t, message_count> places = [] {
    std::array<std::size_t, message_count> at{};
    for (std::size_t& k : at)
        k = SIZE_MAX;
    for (std::size_t k = 0; k < std::size(catalogue); ++k)
        at[static_cast<std::size_t>(catalogue[k].id)] = k;
    return at;
}();

constexpr bool catalogue_is_whole()
{
    if (std::size(catalogue) != message_count)
        return false;  // a message twice
    for (std::size_t k : places)
        if (k == SIZE_MAX)
            return false;  // a message missing
    for (const message& m : catalogue)
        if (m.english.empty() || m.japanese.empty() || !parameters_within(m.english, m.japanese) ||
            !parameters_within(m.japanese, m.english))
            return false;
    return true;
}

static_assert(catalogue_is_whole(),
              "each message once, with its Japanese, both naming the same parameters");

const message& message_of(msg id) { return catalogue[places[static_cast<std::size_t>(id)]]; }

message_locale chosen;

// text with each {name} replaced by its value; the words between put through words
// (a Shift-JIS trail byte may be "{": the words are converted apart from the values).
template <class Words>
std::string filled(std::string_view text, std::initializer_list<message_value> values,
                   Words words)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t open = text.find('{', at);
        std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            words(text.substr(at), out);
            break;
        }
        words(text.substr(at, open - at), out);
        std::string_view name = text.substr(open + 1, close - open - 1);
        bool given = false;
        for (const message_value& v : values)
            if (v.name == name) {
                out += v.value;
                given = true;
            }
        if (!given)
            words(text.substr(open, close - open + 1), out);
        at = close + 1;
    }
    return out;
}

void as_they_are(std::string_view words, std::string& out) { out += words; }

void in_shift_jis(std::string_view words, std::string& out) { shift_jis_of(words, out); }

}  // namespace

void use_message_locale(message_locale locale) { chosen = locale; }

message_locale current_message_locale() { return chosen; }

std::string say_in(message_language language, msg id, std::initializer_list<message_value> values)
{
    const message& m = message_of(id);
    return filled(language == message_language::japanese ? m.japanese : m.english, values,
                  as_they_are);
}

std::string say(msg id, std::initializer_list<message_value> values)
{
    const message& m = message_of(id);
    if (chosen.language == message_language::english)
        return filled(m.english, values, as_they_are);
    // The words in the console's encoding; the values, the user's own bytes, as they are.
    return filled(m.japanese, values,
                  chosen.encoding == message_encoding::utf8 ? as_they_are : in_shift_jis);
}

std::string in_chosen_language(const char* english, const char* japanese)
{
    if (chosen.language == message_language::english || !japanese)
        return english;
    std::string text;
    if (chosen.encoding == message_encoding::shift_jis)
        shift_jis_of(japanese, text);
    else
        text = japanese;
    return text;
}
