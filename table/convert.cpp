#include "convert.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "aligned_reading.h"
#include "byte_scan.h"
#include "commands.h"
#include "csv_reading.h"
#include "file_policy.h"
#include "job_step.h"
#include "line_shapes.h"
#include "messages.h"
#include "table_messages.h"
#include "run_pass.h"
#include "text_compare.h"

// placetab 1001 INPUT,OUTPUT,SEPARATORS

namespace {

// Whether a field of the line starts with a double quote and holds, before the quote
// that ends it, a byte that the conversion turns into a TAB (the quoted field was split).
bool splits_quoted_field(std::string_view line, const conversion_map& map)
{
    bool field_start = true, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        auto c = static_cast<unsigned char>(line[i]);
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                ++i;  // a doubled quote is one quote of the field's text
            else if (c == '"')
                quoted = false;
            else if (map.to[c] == '\t')
                return true;
        } else if (map.to[c] == '\t') {
            field_start = true;
        } else if (map.kept[c]) {
            quoted = field_start && c == '"';
            field_start = false;
        }
    }
    return false;
}

// Each line converted; the map is built once per run and shared by every chunk. A CSV
// record may go on past its line inside quotes, so that reading runs on one thread.
class conversion {
public:
    static constexpr header_use header_line = header_use::own;

    conversion(const conversion_map& map, const convert_inputs& inputs,
               std::string_view input_path, warning_list& warnings)
        : map_(&map),
          reading_(inputs.reading),
          decimal_comma_(inputs.decimal_comma),
          header_starts_(inputs.header_starts.empty() ? nullptr : &inputs.header_starts),
          input_path_(input_path),
          warnings_(&warnings)
    {
    }

    // The header is converted as any line, but what it holds is never warned about.
    void header(std::string_view line, const line_place& at, text_writer& out)
    {
        convert(line, at.number, false, at.unended, out);
    }
    void line(std::string_view line, const line_place& at, text_writer& out)
    {
        convert(line, at.number, true, at.unended, out);
    }

    // Where each field of a line read as --aligned reads it begins.
    std::vector<std::size_t> aligned_starts(std::string_view line)
    {
        return aligned_.starts(line, *map_);
    }

    void merge(conversion&& later, std::uint64_t line_offset)
    {
        split_quotes_.merge(later.split_quotes_, line_offset);
        empty_records_.merge(later.empty_records_, line_offset);
        unclosed_quotes_.merge(later.unclosed_quotes_, line_offset);
        shapes_.merge(later.shapes_, line_offset);
    }

    void after(text_writer& out)
    {
        if (csv_.quoted()) {
            out.end_line();
            csv_reading::record_end open = csv_.open_record();
            note_shape(open.fields, open.line, open.noted);
            warnings_->push_back({std::string(input_path_),
                                  say(table_msg::quote_not_closed,
                                      {{"line", std::to_string(csv_.quote_line())}})});
        }
        // Each kind of line passed over, told of once: how many and the first.
        auto tell = [&](const line_tally& lines, table_msg one, table_msg many) {
            if (lines.count != 0)
                warnings_->push_back({std::string(input_path_),
                                      counted(lines.count, say(one), say(many), line_text(lines.first))});
        };
        tell(split_quotes_, table_msg::quote_split_one, table_msg::quote_split_many);
        tell(csv_.spaced(), table_msg::quoted_tab_one, table_msg::quoted_tab_many);
        tell(unclosed_quotes_, table_msg::aligned_unclosed_one, table_msg::aligned_unclosed_many);
        tell(empty_records_, table_msg::empty_record_one, table_msg::empty_record_many);
        shapes_.add_warning(input_path_, *warnings_);
    }

private:
    // A line that converts to nothing (spaces alone) has no shape to tell of. empty_last:
    // the line ended with a separator.
    void note_shape(std::size_t fields, std::uint64_t number, bool noted, bool empty_last = false)
    {
        if (fields == 0)
            return;
        if (noted)
            shapes_.add(fields, number, empty_last);
        else
            shapes_.header_fields(fields);
    }

    void convert(std::string_view line, std::uint64_t number, bool noted, bool unended,
                 text_writer& out)
    {
        if (decimal_comma_)
            line = with_decimal_points(line, points_);
        // A CSV line outside quotes that holds none converts as without them.
        if (!map_->wide.empty())
            line = with_wide_separators(line, *map_, quoted_reading(), csv_.quoted(), wide_);
        if (quoted_reading() && (csv_.quoted() || holds_byte(line.data(), line.size(), '"'))) {
            csv_line(line, number, noted, unended, out);
            return;
        }
        std::size_t columns = header_starts_ ? header_starts_->size() : 0;
        char* converted = out.reserve(line.size() + columns + 2);
        std::size_t length;
        if (reading_ == field_reading::aligned) {
            length = aligned_.line(line, *map_, converted);
            if (aligned_.unclosed())
                unclosed_quotes_.add(number);
            if (noted && columns != 0 && !aligned_.unclosed())
                if (std::size_t placed = aligned_.under_header(converted, length, *header_starts_);
                    placed != 0)
                    length = placed;
        } else {
            length = convert_line(line, *map_, converted);  // or CSV, unquoted
            if (quoted_reading())
                length = csv_reading::trim_fields(converted, length);
        }
        // A record of separators alone (a spreadsheet's ";;;;;;") is no part of the table:
        // converted it would be a row of empty cells, a part at (0, 0) to the next step.
        if (noted && reading_ != field_reading::separators && !line.empty() &&
            std::all_of(converted, converted + length, [](char c) { return c == '\t'; })) {
            empty_records_.add(number);
            return;
        }
        note_shape(length == 0 ? 0 : tabs_in(converted, length) + 1, number, noted,
                   length != 0 && converted[length - 1] == '\t');
        out.commit(length + put_line_end(converted + length));
        if (noted && reading_ == field_reading::separators &&
            holds_byte(line.data(), line.size(), '"') && splits_quoted_field(line, *map_))
            split_quotes_.add(number);
    }

    bool quoted_reading() const
    {
        return reading_ == field_reading::csv || reading_ == field_reading::tsv;
    }

    void csv_line(std::string_view line, std::uint64_t number, bool noted, bool unended,
                  text_writer& out)
    {
        char* to = out.reserve(line.size() + 2);
        csv_reading::record_end ended;
        std::size_t length = csv_.line(line, *map_, number, noted, unended, to, ended);
        if (ended.line != 0)
            note_shape(ended.fields, ended.line, ended.noted, ended.empty_last);
        out.commit(length);
    }

    const conversion_map* map_;
    field_reading reading_;
    bool decimal_comma_;
    const std::vector<std::size_t>* header_starts_;  // --aligned with a header: its names' places
    aligned_reading aligned_;
    csv_reading csv_;  // with --csv or --tsv
    std::string points_;  // a line with its decimal commas made points
    std::string wide_;    // ... and its wide separators made TABs
    std::string_view input_path_;
    warning_list* warnings_;
    line_tally split_quotes_;   // without --csv: quoted fields split at a separator
    line_tally empty_records_;  // with --csv or --aligned: records of separators alone, left out
    line_tally unclosed_quotes_;  // with --aligned: a quote not closed on its line
    line_shapes shapes_;
};

// CSV keeps the spaces inside a field; a TAB-separated export keeps its commas too.
map_rules rules_for(field_reading reading)
{
    bool quoted = reading == field_reading::csv || reading == field_reading::tsv;
    return {.spaces_are_data = quoted, .commas_separate = reading != field_reading::tsv};
}

}  // namespace

int convert_file(pass_input& in, text_writer& out, const convert_inputs& inputs,
                 warning_list& warnings, error_record& err)
{
    const conversion_map map = conversion_map_for(inputs.separator_set, rules_for(inputs.reading));
    // A quoted CSV field may hold line ends: its records cannot be cut at any line end.
    if (inputs.reading == field_reading::csv || inputs.reading == field_reading::tsv)
        in.plan.threads = 1;
    return run_command_pass<conversion>(
        in, out, [&] { return conversion(map, inputs, in.path, warnings); }, warnings, err);
}

namespace {

// --aligned with a header: where its names begin, read before the pass.
int read_header_starts(void* context, const std::string_view* header, std::size_t indent,
                       error_record&)
{
    auto* inputs = static_cast<convert_inputs*>(context);
    if (!header)
        return 0;
    const conversion_map map = conversion_map_for(inputs->separator_set);
    warning_list ignored;
    conversion reading(map, *inputs, "", ignored);
    inputs->header_starts = reading.aligned_starts(*header);
    for (std::size_t& start : inputs->header_starts)
        start += indent;
    return 0;
}

// convert [SEPARATORS], the first step of a job, reading as 1001 reads.
class convert_step final : public step_maker {
public:
    convert_step(std::string separators, const command_options& options)
        : separators_(std::move(separators)),
          inputs_{separators_, options.reading, options.decimal_comma},
          header_(options.frame.header),
          map_(conversion_map_for(inputs_.separator_set, rules_for(inputs_.reading)))
    {
    }
    header_hook on_header() override
    {
        if (inputs_.reading == field_reading::aligned && header_)
            return {read_header_starts, &inputs_};
        return {};
    }
    std::unique_ptr<row_step> make(std::string_view path, warning_list& warnings) const override
    {
        return std::make_unique<erased_step<conversion>>(conversion(map_, inputs_, path, warnings));
    }
    bool needs_one_thread() const override { return inputs_.reading != field_reading::aligned; }
    bool keeps_rows() const override { return true; }

private:
    std::string separators_;
    convert_inputs inputs_;
    bool header_;
    conversion_map map_;
};

std::unique_ptr<step_maker> make_convert_step(const command_call& call, warning_list&,
                                              error_record&)
{
    return std::make_unique<convert_step>(call.argv[4], call.options);
}

int run_convert(const command_call& call, warning_list& warnings, error_record& err)
{
    convert_inputs inputs{call.entries[2], call.options.reading, call.options.decimal_comma};
    table_job job = call.files(output_naming::compared_with_input);
    job.room = output_room::like_input;
    // Its lines are split by its own reading: at TABs alone only under --tsv.
    job.frame.tab_fields = inputs.reading == field_reading::tsv;
    if (inputs.reading == field_reading::aligned && job.frame.header)
        job.on_header = {read_header_starts, &inputs};
    return run_in_files(convert_file, inputs, job, warnings, err);
}

}  // namespace

namespace {

// What placetab help 1001 prints.
constexpr const char convert_help[] =
    "placetab 1001 INPUT,OUTPUT,SEPARATORS\n"
    "\n"
    "Token conversion: every byte of SEPARATORS and every comma becomes a TAB; spaces not in\n"
    "SEPARATORS are dropped. One argument: put the list in double quotes when it holds a ; or\n"
    "a space. Prints [1001] : File Token Convert. Options: --csv (a field in double quotes is\n"
    "data whole; spaces inside a field are kept), --tsv (as --csv, but only TABs and\n"
    "SEPARATORS end a field: commas are data, as in 0,1uF), --aligned (any run of spaces,\n"
    "TABs and SEPARATORS ends a field), and --decimal-comma (157,33 is written 157.33),\n"
    "--header, and the table's --skip-lines, --skip-to, --pass-comments, --skip-comments.\n"
    "\n"
    "Example: placetab --csv --header 1001 \"board.csv,board.txt,;\"\n"
    "\n"
    "Warns of: quoted fields split at a separator, lines of another field count than the\n"
    "header's, a quote not closed, an empty line that ends the table early.\n";

// The same for a Japanese reader: commands, options and examples as typed.
constexpr const char convert_help_ja[] =
    "placetab 1001 INPUT,OUTPUT,SEPARATORS\n"
    "\n"
    "トークン変換: SEPARATORS の各バイトとカンマをタブにし、SEPARATORS にない空白は削除\n"
    "します。引数は 1 つ: ; や空白を含むリストは二重引用符で囲みます。\n"
    "[1001] : File Token Convert を表示します。オプション: --csv (二重引用符で囲んだ\n"
    "フィールドはそのまま、フィールド内の空白は残す), --tsv (--csv と同じだが、タブと\n"
    "SEPARATORS だけで区切る: 0,1uF のカンマはデータ), --aligned (空白、タブ、\n"
    "SEPARATORS の連続でフィールドを区切る),\n"
    "--decimal-comma (157,33 を 157.33 に), --header と、表の --skip-lines, --skip-to,\n"
    "--pass-comments, --skip-comments。\n"
    "\n"
    "例: placetab --csv --header 1001 \"board.csv,board.txt,;\"\n"
    "\n"
    "警告: 区切り文字で分けた引用符付きフィールド、見出しとフィールド数の違う行、閉じて\n"
    "いない引用符、表を途中で終える空行。\n";

}  // namespace

const command_row convert_command = {
    .argc = 3, .word = "1001", .help = convert_help, .help_ja = convert_help_ja,
    .summary = "separators and commas to TAB, spaces dropped",
    .summary_ja = "区切り文字とカンマをタブに、空白は削除", .banner = "[1001] : File Token Convert",
    .entries = "INPUT,OUTPUT,SEPARATORS", .reads = 3, .least = 2, .separators_entry = 2,
    .run = run_convert, .step = make_convert_step, .takes_reading = true};
