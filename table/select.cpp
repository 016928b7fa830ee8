/*
 * Chooses rows of a table by a cell's value, by the --where filter, or by both, and copies them
 * unchanged. Each row reaches selection as text in line() or as a handed row in row(), and leaves
 * through output_, which writes it or passes it to the next step of a job. A command fills one
 * select_inputs and starts a pass that builds its selection states from it. States are joined with
 * merge(), and after() then turns what they noted into warnings.
 */
#include "select.h"

#include <string>

#include "column_names.h"
#include "column_survey.h"
#include "commands.h"
#include "field_calls.h"
#include "file_policy.h"
#include "job_step.h"
#include "messages.h"
#include "table_messages.h"
#include "fieldlib.h"
#include "handed_row.h"
#include "run_pass.h"
#include "text_compare.h"
#include "text_values.h"

// placetab 2001 INPUT,OUTPUT,COLUMN,VALUE

namespace {

// The lines whose field in the column equals the value; nothing kept from line to line
// but the field's buffer and what the column's cells say about the table.
class selection {
public:
    // With copied, erased_step writes the header itself, so this class has no header method and
    // line() makes no test for one.
    static constexpr header_use header_line = header_use::copied;

    // The path is kept as a view and the warnings by address, so both must outlive the state until
    // after() has used them.
    selection(const select_inputs& inputs, std::string_view input_path, warning_list& warnings)
        : mode_(inputs.mode),
          column_(inputs.column),
          chosen_(inputs.column, inputs.value),
          fields_(inputs.separator_kind),
          where_(inputs.where),
          where_fields_(inputs.separator_kind),
          column_cells_(inputs.column),
          input_path_(input_path),
          warnings_(&warnings)
    {
    }

    void line(std::string_view line, const line_place& at, text_writer& out)
    {
        // An inactive filter chooses every row. The filter asks for cells and the field count
        // through callbacks, so the same filter works on text here and on handed rows in row().
        bool chosen = !where_.active() ||
                      where_.chooses_row([&](std::int32_t c) { return where_fields_.field(line, c); },
                                     [&] { return where_fields_.count(line); });
        // keep writes when chosen is true (true == true), drop when it is false (false == false).
        // Both leave here, so they never touch column_ or the survey.
        if (mode_ != choosing::equal_to_value) {
            if (chosen == (mode_ == choosing::kept))
                output_.hand_line(line, at, out);
            return;
        }
        // Rows that --where turns down go no further, so the survey of the column covers just the
        // rows that pass it.
        if (!chosen)
            return;
        std::string_view text = fields_.field(line, column_);
        // Comes before the match, because the warnings are about the column as a whole: cells that
        // differ from the value must be seen too.
        column_cells_.see(text, at, [&] { return fields_.count(line); });
        if (chosen_.matches(text))
            output_.hand_line(line, at, out);
    }
    // keep and drop in a job: a row the step before handed on, chosen by its cell's text.
    void row(const handed_row& row, const line_place& at, text_writer& out)
    {
        // 2001 needs the survey and the comparison as well, so the row is spelled out and takes
        // the same path as a line read from a file.
        if (mode_ == choosing::equal_to_value) {
            std::string text;
            row.append_to(text);
            line(text, at, out);
            return;
        }
        // Gives cell_text room to spell out a cell, so the filter can be tried without building
        // the text of the whole row.
        char buffer[fixed_text_capacity];
        bool chosen = !where_.active() ||
                      where_.chooses_row([&](std::int32_t c) { return row.cell_text(c, buffer); },
                                     [&] { return static_cast<std::uint64_t>(row.fields()); });
        if (chosen == (mode_ == choosing::kept))
            output_.hand_row(row, {}, at, out);
    }
    // Having this method makes erased_step::hand_rows_to return true, and step_chain then puts no
    // text writer between this step and the next. From then on the rows reach the next step
    // through output_ alone.
    void hand_rows_to(row_step* next) { output_.hand_to(next); }

    // The survey and the --where filter are what after() reports from, so these two are joined;
    // neither is given the line offset.
    void merge(selection&& later, std::uint64_t)
    {
        column_cells_.merge(later.column_cells_);
        where_.merge(later.where_);
    }
    void after(text_writer&)
    {
        // keep and drop never feed the survey, so it has nothing to report for them.
        if (mode_ == choosing::equal_to_value)
            column_cells_.add_warnings(input_path_, *warnings_);
        where_.add_warning(input_path_, *warnings_);
    }

private:
    choosing mode_;
    // 0 for keep and drop, which read no field by it.
    std::int32_t column_;
    row_filter chosen_;  // the selection itself: COLUMN equal to VALUE
    line_field_reader fields_;
    row_filter where_;
    line_field_reader where_fields_;
    column_survey column_cells_;
    row_output output_;
    std::string_view input_path_;
    warning_list* warnings_;
};

}  // namespace

// The lambda builds a state whenever the pass needs one, all from the same inputs and reporting to
// the same warnings.
int select_rows(pass_input& in, text_writer& out, const select_inputs& inputs,
                warning_list& warnings, error_record& err)
{
    return run_command_pass<selection>(
        in, out, [&] { return selection(inputs, in.path, warnings); }, warnings, err);
}

namespace {

// keep and drop choose by --where alone: without one they would copy or drop everything.
int need_where(const command_call& call, choosing mode, error_record& err)
{
    if (call.options.where.given)
        return 0;
    return fail(err, mode == choosing::kept ? "keep" : "drop", say(table_msg::choosing_needs_where));
}

}  // namespace

int choose_rows(const command_call& call, choosing mode, warning_list& warnings, error_record& err)
{
    if (need_where(call, mode, err) != 0)
        return -1;
    // The column and value just fill their places: in these two modes selection decides by
    // inputs.where and mode.
    select_inputs inputs{0, {}, fl_separator_tab, {}, mode};
    named_columns names(call.input_path, '\t');
    return run_table_pass(call, output_naming::dash_is_stdout, names, &inputs.where, select_rows,
                          inputs, warnings, err);
}

std::unique_ptr<step_maker> choosing_step(const command_call& call, choosing mode,
                                          warning_list&, error_record& err)
{
    // A null result means failure, with the reason in err.
    if (need_where(call, mode, err) != 0)
        return nullptr;
    auto step = std::make_unique<inputs_step<select_inputs>>(call.input_path,
                                                             erased_state<selection, select_inputs>);
    // Must come before where_filter, since assigning the whole struct afterwards would wipe out
    // the filter it set. The filter and names live in the step on the heap, so their addresses
    // hold when the pointer is returned.
    step->inputs = {0, {}, fl_separator_tab, {}, mode};
    if (where_filter(call, step->inputs.where, step->names, err) != 0)
        return nullptr;
    return step;
}

namespace {

int run_select(const command_call& call, warning_list& warnings, error_record& err)
{
    // Entries count from 0: in the help's example, entries[2] is Side and entries[3] is bottom.
    // The mode keeps its default, equal_to_value.
    select_inputs inputs{integer_value(call.entries[2]), call.entries[3], fl_separator_tab};
    named_columns names(call.input_path, '\t');
    // A name such as Side has no number yet, so names gets the address of inputs.column to put it
    // in. inputs must therefore stay where it is until the pass returns.
    if (is_column_name(call.entries[2], call.options.frame.header))
        names.add(call.entries[2], &inputs.column);
    return run_table_pass(call, output_naming::compared_with_input, names, &inputs.where,
                          select_rows, inputs, warnings, err);
}

}  // namespace

namespace {

// What placetab help 2001 prints.
constexpr const char select_help[] =
    "placetab 2001 INPUT,OUTPUT,COLUMN,VALUE\n"
    "\n"
    "Row selection: copies the lines whose field COLUMN equals VALUE, ASCII case ignored. One\n"
    "argument: the four entries joined with commas. COLUMN is a number from 1, or with --header\n"
    "a name of the header, which is written first. Prints [2001] : Select Sidet.\n"
    "Options: --header, --where COLUMN=VALUE (a second condition), and the table's.\n"
    "\n"
    "Example: placetab --header 2001 board.txt,bottom.txt,Side,bottom\n"
    "\n"
    "Warns of: a line 1 that looks like a header, no line with the column, a list of the wrong\n"
    "length, an entry that begins or ends with a space.\n";

// The same for a Japanese reader: commands, options and examples as typed.
constexpr const char select_help_ja[] =
    "placetab 2001 INPUT,OUTPUT,COLUMN,VALUE\n"
    "\n"
    "行の選択: フィールド COLUMN が VALUE に等しい行 (ASCII の大文字小文字は区別しない) を\n"
    "写します。引数は 1 つ: 4 つの項目をカンマでつなぎます。COLUMN は 1 からの番号、\n"
    "--header 付きなら見出しの名前で、見出しは最初に書きます。\n"
    "[2001] : Select Sidet を表示します。\n"
    "オプション: --header, --where COLUMN=VALUE (2 つ目の条件) と表のオプション。\n"
    "\n"
    "例: placetab --header 2001 board.txt,bottom.txt,Side,bottom\n"
    "\n"
    "警告: 見出しのような 1 行目、列のない表、項目数の違うリスト、先頭か末尾に空白の\n"
    "ある項目。\n";

}  // namespace

// column_entry counts from 0 like call.entries, so 2 is COLUMN; it must stay in step with the
// indexes in run_select.
const command_row select_command = {
    .argc = 3, .word = "2001", .help = select_help, .help_ja = select_help_ja,
    .summary = "the lines whose COLUMN equals VALUE", .summary_ja = "列 COLUMN が VALUE の行だけ",
    .banner = "[2001] : Select Sidet",
    .entries = "INPUT,OUTPUT,COLUMN,VALUE", .reads = 4, .least = 4, .column_entry = 2,
    .run = run_select, .takes_where = true};
