#include <cerrno>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "column_names.h"
#include "commands.h"
#include "designator_repeats.h"
#include "diagnostic_text.h"
#include "field_calls.h"
#include "job_step.h"
#include "file_policy.h"
#include "messages.h"
#include "table_messages.h"
#include "byte_stream.h"
#include "text_lines.h"
#include "line_reader.h"
#include "placement.h"
#include "platform.h"
#include "point_cells.h"
#include "run_pass.h"
#include "text_compare.h"
#include "text_values.h"

// placetab turn INPUT OUTPUT column_a,column_key,RULES: per-footprint angle rules. RULES is
// a file of PATTERN<TAB>DEGREES lines; the first whose glob matches a row's key cell
// (ASCII case ignored) adds its DEGREES to the row's angle.

namespace {

struct angle_rule {
    std::string pattern;
    double degrees;
    bool exact = false;  // degrees is an exact decimal, the angle then turned in its digits
    exact_decimal exact_degrees{};
};

struct turn_inputs {
    std::int32_t column_a = 0;
    std::int32_t column_key = 0;
    std::vector<angle_rule> rules;
    row_filter where;
    std::int32_t column_ref = 0;  // --ref: the designators, checked for one on two rows
};

// The rules of a file: # comment lines and empty lines allowed. Read as a table is read
// (its text-mode rules, a mark, UTF-16 by its mark), line by line: what follows a NUL is
// never held, and a line cut at one is no rule. 0, or -1 with err naming the file.
int read_rules(const std::string& path, std::vector<angle_rule>& rules, error_record& err)
{
    auto rule = [&](std::string_view line, std::uint64_t number, bool cut) {
        if (cut)
            return fail(err, path, say(table_msg::rule_nul, {{"line", std::to_string(number)}}));
        if (line.empty() || line.front() == '#')
            return 0;
        std::size_t tab = line.find('\t');
        std::string_view degrees = tab == std::string_view::npos ? "" : line.substr(tab + 1);
        if (tab == 0 || tab == std::string_view::npos || !is_wholly_real(degrees) ||
            !std::isfinite(real_value(degrees)))
            return fail(err, path, say(table_msg::not_a_rule, {{"line", std::to_string(number)},
                                                               {"text", quoted_text(line)}}));
        angle_rule r{std::string(line.substr(0, tab)), real_value(degrees)};
        r.exact = exact_decimal_of(r.degrees, r.exact_degrees);
        rules.push_back(std::move(r));
        return 0;
    };
    return read_text_lines(path.c_str(), UINT64_MAX, {{}, say(table_msg::out_of_memory)}, rule, err);
}

// Each row whose key a rule matches gets its angle turned; the rest are copied.
class angle_turn {
public:
    static constexpr header_use header_line = header_use::copied;

    angle_turn(const turn_inputs& inputs, std::string_view input_path, warning_list& warnings)
        : inputs_(&inputs),
          where_(inputs.where),
          cell_reader_(placement_params{0, 0, inputs.column_a, 0, 0, 0}),
          repeats_(inputs.column_ref),
          input_path_(input_path),
          warnings_(&warnings)
    {
    }

    void line(std::string_view line, const line_place& at, text_writer& out)
    {
        std::ptrdiff_t n = fields_.split(line);
        const turn_inputs& in = *inputs_;
        if (repeats_.active())
            repeats_.note(fields_.field(repeats_.column()), at.number);
        if (where_.active() &&
            !where_.chooses_row([&](std::int32_t c) { return fields_.field(c); },
                            [&] { return static_cast<std::uint64_t>(n); })) {
            output_.hand_line(line, at, out);
            return;
        }
        const angle_rule* rule = rule_for(fields_.field(in.column_key), at);
        if (!rule || in.column_a < 1 || in.column_a > n) {
            output_.hand_line(line, at, out);
            return;
        }
        exact_point e;
        point p = cell_reader_.read(fields_, n, at, e, rule->exact);
        output_.hand_row(fields_, n, {turned_cell(*rule, e, p)}, at, out);
    }

    // The same of a row the step before handed on.
    void row(const handed_row& row, const line_place& at, text_writer& out)
    {
        const turn_inputs& in = *inputs_;
        std::ptrdiff_t n = row.fields();
        char buffer[fixed_text_capacity];
        if (repeats_.active())
            repeats_.note(row.cell_text(repeats_.column(), buffer), at.number);
        if (where_.active() &&
            !where_.chooses_row([&](std::int32_t c) { return row.cell_text(c, buffer); },
                            [&] { return static_cast<std::uint64_t>(n); })) {
            output_.hand_row(row, {}, at, out);
            return;
        }
        const angle_rule* rule = rule_for(row.cell_text(in.column_key, buffer), at);
        if (!rule || in.column_a < 1 || in.column_a > n) {
            output_.hand_row(row, {}, at, out);
            return;
        }
        exact_point e;
        point p = cell_reader_.read(row, at, e, rule->exact);
        output_.hand_row(row, {turned_cell(*rule, e, p)}, at, out);
    }

    void hand_rows_to(row_step* next) { output_.hand_to(next); }

    void chunk_ended() { repeats_.close_run(); }

    void merge(angle_turn&& later, std::uint64_t line_offset)
    {
        repeats_.merge(std::move(later.repeats_), line_offset);
        cell_reader_.merge(later.cell_reader_, line_offset);
        unmatched_.merge(later.unmatched_, line_offset);
        where_.merge(later.where_);
    }

    void after(text_writer&)
    {
        cell_reader_.add_warning(input_path_, *warnings_);
        where_.add_warning(input_path_, *warnings_);
        repeats_.add_warning(input_path_, *warnings_);
        if (unmatched_.lines.count != 0)
            warnings_->push_back(
                {std::string(input_path_),
                 counted(unmatched_.lines.count,
                         say(table_msg::no_rule_one), say(table_msg::no_rule_many),
                         say(table_msg::line_and_key, {{"line", std::to_string(unmatched_.lines.first)},
                                                 {"key", quoted_text(unmatched_.first)}}))});
    }

private:
    // The angle turned by rule: in its digits where it was read in them and they give the
    // doubles' bytes, else as doubles.
    handed_cell turned_cell(const angle_rule& rule, const exact_point& e, point p) const
    {
        std::int32_t column = inputs_->column_a;
        if (e.has_a) {
            exact_decimal turned;
            if (turned_angle_exactly(e.a, rule.exact_degrees, false, turned))
                return handed_cell(column, turned);
            p.a = decimal_double(e.a);
        }
        return handed_cell(column, normalise_angle(p.a + rule.degrees));
    }

    // The first rule whose pattern the key matches, or null (noted).
    const angle_rule* rule_for(std::string_view key, const line_place& at)
    {
        for (const angle_rule& r : inputs_->rules)
            if (glob_matches(r.pattern, key))
                return &r;
        unmatched_.note(at.number, key);
        return nullptr;
    }


    const turn_inputs* inputs_;
    row_filter where_;
    line_fields fields_;
    point_reader cell_reader_;
    designator_repeats repeats_;
    row_output output_;
    texts_seen unmatched_;  // the rows no rule matched, and the first one's key
    std::string_view input_path_;
    warning_list* warnings_;
};

int turn_rows(pass_input& in, text_writer& out, const turn_inputs& inputs,
              warning_list& warnings, error_record& err)
{
    return run_command_pass<angle_turn>(
        in, out, [&] { return angle_turn(inputs, in.path, warnings); }, warnings, err);
}

// "column_a,column_key,RULES" into inputs, names and the rules' path (a step's taken from
// its folder): RULES is what follows the second comma, commas and all. 0, or -1 with err.
int read_turn(const command_call& call, turn_inputs& inputs, named_columns& names,
              std::string& rules_path, warning_list& warnings, error_record& err)
{
    std::string_view text = call.argv[4];
    std::size_t first = text.find(',');
    std::size_t second = first == std::string_view::npos ? first : text.find(',', first + 1);
    if (second == std::string_view::npos || second + 1 == text.size())
        return fail(err, shortened(text), say(table_msg::turn_takes));
    bool header = call.options.frame.header;
    const char* column_names[2] = {"column_a", "column_key"};
    std::int32_t* columns[2] = {&inputs.column_a, &inputs.column_key};
    std::string named[2];
    read_list_columns(text, column_names, columns, named, 2, header, warnings);
    names.add_named(named, columns, 2);
    rules_path = path_from_folder(call.folder, text.substr(second + 1));
    if (call.folder.empty())
        remember_typed_entry(rules_path.c_str(), call.argv[4], 2, true);
    return read_rules(rules_path, inputs.rules, err);
}

// The rules read in a step are kept with it: their path is refused as the job's output.
struct turn_step final : inputs_step<turn_inputs> {
    turn_step(std::string_view input_path)
        : inputs_step(input_path, erased_state<angle_turn, turn_inputs>)
    {
    }
    const char* reads() const override { return rules_path.c_str(); }
    bool keeps_rows() const override { return true; }
    std::string rules_path;
};

std::unique_ptr<step_maker> make_turn_step(const command_call& call, warning_list& warnings,
                                           error_record& err)
{
    auto step = std::make_unique<turn_step>(call.input_path);
    if (read_turn(call, step->inputs, step->names, step->rules_path, warnings, err) != 0 ||
        where_filter(call, step->inputs.where, step->names, err) != 0 ||
        ref_column(call, step->inputs.column_ref, step->names, err) != 0)
        return nullptr;
    return step;
}

int run_turn(const command_call& call, warning_list& warnings, error_record& err)
{
    turn_inputs inputs;
    named_columns names(call.input_path, '\t');
    std::string rules_path;
    if (read_turn(call, inputs, names, rules_path, warnings, err) != 0 ||
        ref_column(call, inputs.column_ref, names, err) != 0 ||
        refuse_empty_paths(call.input_path, call.output_path, err) != 0)
        return -1;
    return run_table_pass(call, output_naming::dash_is_stdout, names, &inputs.where, turn_rows,
                          inputs, warnings, err, rules_path.c_str(), output_room::like_input);
}

}  // namespace

namespace {

// What placetab help turn prints.
constexpr const char turn_help[] =
    "placetab turn INPUT OUTPUT column_a,column_key,RULES\n"
    "\n"
    "Per-footprint angle rules. RULES is a text file of PATTERN<TAB>DEGREES lines (# comment\n"
    "lines and empty lines allowed). The first PATTERN, a glob of * and ?, that matches the\n"
    "row's cell in column_key (ASCII case ignored) adds its DEGREES to the angle in column_a,\n"
    "brought into [0, 360). Rows that no rule matches are copied as they are. RULES is all\n"
    "that follows the second comma. Options: --header, --where COLUMN=VALUE, --ref COLUMN (the\n"
    "designators, one on two rows warned of), and the table's.\n"
    "\n"
    "Example: placetab --header turn board.txt turned.txt Rot,Package,house-rules.txt\n"
    "\n"
    "Warns of: rows that no rule matches (how many, the first key), angle cells that are not\n"
    "numbers. A RULES line that is not a rule fails the job, naming the line.\n";

// The same for a Japanese reader: commands, options and examples as typed.
constexpr const char turn_help_ja[] =
    "placetab turn INPUT OUTPUT column_a,column_key,RULES\n"
    "\n"
    "部品形状ごとの角度の規則。RULES は PATTERN<TAB>DEGREES の行のテキストファイル (# の\n"
    "コメント行と空行は可)。column_key のセルに一致する最初の PATTERN (* と ? のパターン、\n"
    "ASCII の大文字小文字は区別しない) の DEGREES を column_a の角度に足し、[0, 360) に\n"
    "収めます。どの規則にも一致しない行はそのまま写します。RULES は 2 つ目のカンマ以降の\n"
    "すべてです。オプション: --header, --where COLUMN=VALUE, --ref COLUMN (部品番号の列、\n"
    "2 つの行にあれば警告) と表のオプション。\n"
    "\n"
    "例: placetab --header turn board.txt turned.txt Rot,Package,house-rules.txt\n"
    "\n"
    "警告: どの規則にも一致しない行 (件数と最初のキー)、数値でない角度のセル。規則になって\n"
    "いない RULES の行があるとジョブは失敗し、その行を示します。\n";

}  // namespace

const command_row turn_command = {
    .argc = 5, .word = "turn", .usage = "INPUT OUTPUT column_a,column_key,RULES",
    .help = turn_help, .help_ja = turn_help_ja, .run = run_turn, .step = make_turn_step, .takes_where = true,
    .takes_ref = true};
