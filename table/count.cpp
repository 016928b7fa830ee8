/*
 * Carries out the row count 3001 by describing the table to the field library, letting it count in
 * one call, and turning its report into warnings or an error. run_count builds the frame with
 * library_frame and library_where, reads the BOM if quantities are to be compared, makes the call,
 * and compares the written output only after success. The frame holds bare pointers into the
 * call's options and into run_count's own strings, so these must stay alive and unchanged until
 * the library returns.
 */
#include <cstdint>
#include <string>

#include "bom_quantities.h"
#include "column_names.h"
#include "column_survey.h"
#include "commands.h"
#include "diagnostic_text.h"
#include "field_calls.h"
#include "fieldlib.h"
#include "messages.h"
#include "platform.h"
#include "table_messages.h"
#include "table_notes.h"
#include "text_values.h"

// placetab 3001 INPUT,OUTPUT,COLUMN: the field library counts, whole (fl_count_rows_job);
// its failure becomes err, what its pass saw becomes warnings.

namespace {

// The frame as the library takes it; the column by name when it is one.
fl_table_frame library_frame(const table_frame& frame, const std::string& column)
{
    // Starts zeroed, so an option that was not given reaches the library as a clear flag, a zero
    // or a null pointer.
    fl_table_frame given{};
    given.flags = (frame.header ? fl_count_header : 0) | (frame.skips_to ? fl_frame_skip_to : 0) |
                  (frame.comments != comment_use::data ? fl_frame_comments : 0);
    given.skip_lines = frame.skip_lines;
    given.skip_to = frame.skips_to ? frame.skip_to.data() : nullptr;
    given.comment_prefix = frame.comment_prefix.data();
    // Null for a column given by number, which the library gets as a separate argument. Otherwise
    // it points into the caller's string, so column must not be a temporary.
    given.column_name = is_column_name(column, frame.header) ? column.c_str() : nullptr;
    // The library speaks the language the program speaks.
    message_locale locale = current_message_locale();
    if (locale.language == message_language::japanese)
        given.flags |= fl_frame_japanese;
    if (locale.encoding == message_encoding::shift_jis)
        given.flags |= fl_frame_shift_jis;
    return given;
}

// --where as the library takes it: the column by number, or its name; the texts held in
// texts, which outlive the call.
int library_where(const command_call& call, fl_table_frame& given, std::string (&texts)[2],
                  error_record& err)
{
    const where_option& where = call.options.where;
    if (!where.given)
        return 0;
    row_filter filter;
    named_columns names(call.input_path, '\t');
    // The filter is built to check the option and find its column; the rows themselves are
    // filtered by the library.
    if (where_filter(call, filter, names, err) != 0)
        return -1;
    // The frame has room for one column and one value, so a pattern, or a further condition below,
    // is refused rather than partly applied.
    if (filter.patterned())
        return fail(err, "--where", say(table_msg::count_where_one_value));
    if (filter.also_count() != 0)
        return fail(err, "--where", say(table_msg::count_one_where));
    // Copied because the frame takes C strings, which need a terminating null and must outlast
    // this function.
    texts[0] = std::string(where.column);
    texts[1] = std::string(where.value);
    given.flags |= fl_frame_where;
    given.where_column = filter.column();
    given.where_column_name = is_column_number(where.column) ? nullptr : texts[0].c_str();
    given.where_value = texts[1].c_str();
    return 0;
}

int run_count(const command_call& call, warning_list& warnings, error_record& err)
{
    const table_frame& frame = call.options.frame;
    const std::string& column_text = call.entries[2];
    std::int32_t column = integer_value(column_text);
    // Zeroed, so a library that fills in nothing leads to none of the warnings that are read from
    // the report below.
    fl_count_report report{};
    // A reference, not a copy: it is bound before the call and shows what the library writes
    // there.
    const fl_error& library_err = report.error;
    const field_call_table& calls = field_calls();
    // These options are refused before any work when the library makes no reports. Only one is
    // named, in the order header, head, --where.
    if (!calls.reports && (frame.header || frame.has_head() || call.options.where.given))
        return fail(err, "KELVO.DLL",
                    say(frame.header        ? table_msg::fixed_library_header
                        : frame.has_head() ? table_msg::fixed_library_head
                                           : table_msg::fixed_library_where));
    fl_table_frame given = library_frame(frame, column_text);
    std::string where_texts[2];
    if (library_where(call, given, where_texts, err) != 0)
        return -1;
    // The BOM is read, and the counts' file known to read back, before anything is counted.
    bom_quantities bom;
    bool compares = !call.options.quantities.empty();
    if (compares) {
        if (read_bom_quantities(call.options.quantities, call.folder, bom, err) != 0)
            return -1;
        file_identity id;
        // Comparing means reading the output again after the count, which something other than a
        // regular file may not allow. A path that does not exist yet passes.
        if (path_exists(call.output_path) &&
            identity_of_path(call.output_path, id) == identity_kind::not_regular)
            return fail(err, call.output_path, say(table_msg::quantities_output));
    }
    // The frame is passed by address and also carries results back: lines_before, more_warnings
    // and the replaced-character fields are read from it below, though nothing here sets them.
    int status = calls.count_rows(call.input_path, column, call.output_path, fl_separator_tab,
                                  &given, &report);
    if (!calls.reports)
        warnings.push_back({"KELVO.DLL", say(table_msg::fixed_library_silent)});
    if (report.looks_like_header)
        warnings.push_back({call.input_path, looks_like_header_warning(given.lines_before + 1)});
    // Names the column as it was asked for, a quoted name or a number, next to the widest line's
    // field count.
    if (report.column_nowhere)
        warnings.push_back(
            {call.input_path,
             no_line_has(given.column_name ? "\"" + quoted_text(column_text) + "\""
                                           : std::to_string(column),
                         report.widest_fields)});
    // One warning for each newline-separated piece. "a\nb" gives "a", then "b", where no newline
    // is found and the whole rest is taken; a newline at the very end adds no empty warning.
    for (std::string_view more = given.more_warnings; !more.empty();) {
        std::size_t end = more.find('\n');
        warnings.push_back({call.input_path, std::string(more.substr(0, end))});
        more.remove_prefix(end == std::string_view::npos ? more.size() : end + 1);
    }
    // Added before the status is looked at, so a failed count still tells what its pass saw. The
    // values are matched by position, so their order matters.
    add_table_warnings({library_err.early_end_line, library_err.early_end_unsure != 0,
                        library_err.ctrl_z_line, library_err.nul_cut_lines,
                        library_err.first_nul_cut_line, given.replaced_characters,
                        given.first_replaced_line},
                       call.input_path, warnings);
    if (library_err.output_warning[0] != '\0')
        warnings.push_back({call.output_path, library_err.output_warning});
    // The comparison reads the file just written, so it runs only after a successful count, and
    // its result becomes the command's.
    if (status == 0)
        return compares ? compare_quantities(bom, call.output_path, warnings, err) : 0;
    // Only index 1 blames the input; any other value blames the output.
    return fail(err, library_err.path_index == 1 ? call.input_path : call.output_path,
                library_err.reason);
}

}  // namespace

namespace {

// What placetab help 3001 prints.
constexpr const char count_help[] =
    "placetab 3001 INPUT,OUTPUT,COLUMN\n"
    "\n"
    "Row count: for each distinct value of field COLUMN (ASCII case ignored, first spelling\n"
    "kept), a line \"value TAB count\", in order of first appearance. One argument: the three\n"
    "entries joined with commas. COLUMN is a number from 1, or with --header a name of the\n"
    "header, which is not counted. Prints [3001] : Count Rowt.\n"
    "Options: --header, --where COLUMN=VALUE, --quantities BOM,KEY,QUANTITY (each value's\n"
    "count against the BOM's quantities for it, a warning for each that differs), and the\n"
    "table's.\n"
    "\n"
    "Example: placetab --header 3001 board.txt,packages.txt,Package\n"
    "\n"
    "Warns of: a line 1 that looks like a header, no line with the column, a list of the wrong\n"
    "length.\n";

// The same for a Japanese reader: commands, options and examples as typed.
constexpr const char count_help_ja[] =
    "placetab 3001 INPUT,OUTPUT,COLUMN\n"
    "\n"
    "行の集計: フィールド COLUMN の値 (ASCII の大文字小文字は区別せず、最初の書き方を残す)\n"
    "ごとに「値 TAB 件数」の行を、最初に現れた順に書きます。引数は 1 つ: 3 つの項目を\n"
    "カンマでつなぎます。COLUMN は 1 からの番号、--header 付きなら見出しの名前で、見出しは\n"
    "数えません。[3001] : Count Rowt を表示します。\n"
    "オプション: --header, --where COLUMN=VALUE, --quantities BOM,KEY,QUANTITY (値ごとの\n"
    "件数を BOM の数量と比べ、違えば警告) と表のオプション。\n"
    "\n"
    "例: placetab --header 3001 board.txt,packages.txt,Package\n"
    "\n"
    "警告: 見出しのような 1 行目、列のない表、項目数の違うリスト。\n";

}  // namespace

// argc is 3 because the program name and the word are followed by one comma-joined argument.
// column_entry is 2, counted from 0, the same entry run_count reads as its column.
const command_row count_command = {
    .argc = 3, .word = "3001", .help = count_help, .help_ja = count_help_ja,
    .summary = "the lines counted by the value of COLUMN", .summary_ja = "列 COLUMN の値ごとの行数",
    .banner = "[3001] : Count Rowt",
    .entries = "INPUT,OUTPUT,COLUMN", .reads = 3, .least = 3, .column_entry = 2,
    .run = run_count, .takes_where = true, .takes_quantities = true};
