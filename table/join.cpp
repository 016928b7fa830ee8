/*
 * Appends to each row of a table the cells of the record of a second table that the row's key
 * names. read_join splits the argument and loads the second table, and read_join_header counts the
 * header's fields and finds the key column. joining states then write the rows, note which had
 * partners and are merged in input order. after() copies the findings to a join_found that the
 * caller owns, because unmatched_failure reads them once the pass is over. The command and the job
 * step share this path and differ in who owns the inputs and who calls unmatched_failure.
 */
#include <memory>
#include <string>
#include <vector>

#include "column_names.h"
#include "commands.h"
#include "designator_repeats.h"
#include "diagnostic_text.h"
#include "field_calls.h"
#include "file_policy.h"
#include "job_step.h"
#include "joined_table.h"
#include "messages.h"
#include "platform.h"
#include "run_pass.h"
#include "table_messages.h"
#include "text_values.h"

// placetab join INPUT OUTPUT column_key,OTHER,other_key: the columns of a second table (a
// BOM, a feeder list) added to each row whose key a record of it names.

namespace {

// What the pass found, for the end of the job: the rows no record names, and the records'
// designators no row has.
struct join_found {
    texts_seen rows_alone;
    // Stays empty until a first row is marked, so a reader must take empty as "no row for any
    // designator". Once filled it runs parallel to other.keys.
    std::vector<std::uint64_t> first_row;  // per designator of OTHER: its first row's line, or 0
};

// The joining states share one of these through a const pointer; found is the one way they write
// back. found and names point at objects of the caller, which must outlive the pass.
struct join_inputs {
    std::int32_t column_key = 0;
    joined_table other;
    std::string other_path;
    std::size_t header_fields = 0;  // with a header, its fields: a shorter row is made as long
    bool rows_must_match = false;
    bool other_must_match = false;
    join_found* found = nullptr;
    named_columns* names = nullptr;
};

// The header's fields noted for the rows, then the columns named found on it.
int read_join_header(void* context, const std::string_view* header, std::size_t indent,
                     error_record& err)
{
    auto* in = static_cast<join_inputs*>(context);
    // Without a header header_fields stays 0, which turns off the padding in line().
    if (header) {
        // One more than the TABs: "Ref\tX\tY" has two TABs and gives 3, and an empty header line
        // still counts as one field.
        in->header_fields = 1;
        for (char c : *header)
            in->header_fields += c == '\t';
    }
    // This hook stands in for the one of names, so it has to call that one itself, or a key column
    // given by name would not be found. A null read means there is nothing to find.
    header_hook names = in->names->hook();
    return names.read ? names.read(names.context, header, indent, err) : 0;
}

class joining {
public:
    static constexpr header_use header_line = header_use::own;

    joining(const join_inputs& inputs, std::string_view input_path, warning_list& warnings)
        : in_(&inputs), key_fields_(fl_separator_tab), repeats_(inputs.column_key),
          input_path_(input_path), warnings_(&warnings)
    {
    }

    void header(std::string_view line, const line_place&, text_writer& out)
    {
        joined_.assign(line);
        // Appended as it is, with no TAB put in here, so the separator before the first added name
        // must already be part of other.header. The same holds for blank and cells in line().
        joined_ += in_->other.header;
        out.write_line(joined_);
    }

    void line(std::string_view line, const line_place& at, text_writer& out)
    {
        std::string_view key = key_fields_.field(line, in_->column_key);
        // An index into other.keys, or negative when no record names this key.
        std::int64_t found = in_->other.key_of(key, folded_);
        // Noted before the partner is looked at, so a designator on two rows is also seen when
        // OTHER lacks it.
        repeats_.note(key, at.number);
        if (found < 0)
            found_.rows_alone.note(at.number, key);
        joined_.assign(line);
        // Keeps the added cells under their names: with 5 header fields, a row of 3 gets two TABs
        // first. A row longer than the header is not cut, so its added cells stand further right.
        if (in_->header_fields != 0) {
            std::uint64_t fields = key_fields_.count(line);
            if (fields < in_->header_fields)
                joined_.append(in_->header_fields - fields, '\t');
        }
        if (found < 0) {
            joined_ += in_->other.blank;
        } else {
            // found numbers a designator, not a record. Several designators can lead to one
            // record, so the cells must be reached through k.record.
            const joined_table::key& k = in_->other.keys[static_cast<std::size_t>(found)];
            joined_ += in_->other.cells[k.record];
            hits_.push_back({static_cast<std::uint32_t>(found), at.number});
            // Bounds the memory of a long part: at 65536 held rows they are marked and the list
            // starts again. The offset is 0 because these line numbers are already in this state's
            // own count.
            if (hits_.size() >= most_hits)
                mark_hits(hits_, 0);
        }
        out.write_line(joined_);
    }

    void chunk_ended() { repeats_.close_run(); }

    void merge(joining&& later, std::uint64_t line_offset)
    {
        // This state's held rows go first, since mark() keeps the first line it is given. Marked
        // after those of later, a designator on both sides would report the wrong row.
        mark_hits(hits_, 0);
        found_.rows_alone.merge(later.found_.rows_alone, line_offset);
        repeats_.merge(std::move(later.repeats_), line_offset);
        const join_found& more = later.found_;
        // What the later state marked itself came before the rows it still holds.
        for (std::size_t k = 0; k < more.first_row.size(); ++k)
            if (more.first_row[k] != 0)
                mark(static_cast<std::uint32_t>(k), more.first_row[k] + line_offset);
        mark_hits(later.hits_, line_offset);
    }

    void after(text_writer&)
    {
        mark_hits(hits_, 0);
        // Copied out whichever options are set, as unmatched_failure has no other source for the
        // findings.
        if (in_->found)
            *in_->found = found_;
        // A side that --must-match requires gets no warning here, because unmatched_failure
        // reports it as the error instead.
        if (!in_->rows_must_match && found_.rows_alone.lines.count != 0)
            warnings_->push_back({std::string(input_path_), rows_alone_text(*in_, found_)});
        repeats_.add_warning(input_path_, *warnings_);
        if (!in_->other_must_match)
            if (std::string alone = keys_alone_text(*in_, found_, input_path_); !alone.empty())
                warnings_->push_back({in_->other_path, alone});
    }

    // Static, so that unmatched_failure can use the same words without a state. Call it only when
    // rows_alone has counted a row, as both callers check, since it quotes the first one.
    static std::string rows_alone_text(const join_inputs& in, const join_found& found)
    {
        const texts_seen& alone = found.rows_alone;
        return counted(alone.lines.count, say(table_msg::join_row_alone_one, {{"other", in.other_path}}),
                       say(table_msg::join_row_alone_many, {{"other", in.other_path}}),
                       say(table_msg::line_and_key, {{"line", std::to_string(alone.lines.first)},
                                                     {"key", quoted_text(alone.first)}}));
    }

    // The designators of OTHER no row has ("" when every one has a row).
    static std::string keys_alone_text(const join_inputs& in, const join_found& found,
                                       std::string_view input_path)
    {
        std::uint64_t count = 0;
        const joined_table::key* first = nullptr;
        for (std::size_t k = 0; k < in.other.keys.size(); ++k)
            if (found.first_row.empty() || found.first_row[k] == 0) {
                if (!first)
                    first = &in.other.keys[k];
                ++count;
            }
        if (count == 0)
            return "";
        std::string path(input_path);
        return counted(count, say(table_msg::join_key_alone_one, {{"input", path}}),
                       say(table_msg::join_key_alone_many, {{"input", path}}),
                       say(table_msg::line_and_key, {{"line", std::to_string(first->line)},
                                                     {"key", quoted_text(first->text)}}));
    }

private:
    struct hit {
        std::uint32_t key;
        std::uint64_t line;
    };

    // A chunk's rows that found a partner are held until it is merged, so that only the
    // states that saw this many rows hold a mark for every designator.
    static constexpr std::size_t most_hits = 1 << 16;

    void mark_hits(std::vector<hit>& hits, std::uint64_t line_offset)
    {
        for (const hit& h : hits)
            mark(h.key, h.line + line_offset);
        // clear() leaves the capacity, so the next rows are held without growing the vector again.
        hits.clear();
    }
    // A row of the designator's, each designator's in input order.
    void mark(std::uint32_t key, std::uint64_t line)
    {
        // Sized at the first mark, so a state that only holds its rows until the merge never pays
        // for an entry per designator.
        if (found_.first_row.empty())
            found_.first_row.assign(in_->other.keys.size(), 0);
        std::uint64_t& first = found_.first_row[key];
        if (first == 0)
            first = line;
    }

    const join_inputs* in_;
    line_field_reader key_fields_;
    // Buffers kept between rows so that their storage is reused; line() overwrites joined_ for
    // each row.
    std::string folded_, joined_;
    std::vector<hit> hits_;  // rows that found a partner, not yet marked
    designator_repeats repeats_;
    join_found found_;
    std::string_view input_path_;
    warning_list* warnings_;
};

int join_rows(pass_input& in, text_writer& out, const join_inputs& inputs, warning_list& warnings,
              error_record& err)
{
    // The lambda makes a fresh state whenever the pass asks for one. The states point at the same
    // inputs, which must not change while rows are read.
    return run_command_pass<joining>(
        in, out, [&] { return joining(inputs, in.path, warnings); }, warnings, err);
}

// With --must-match, what the pass found without a partner fails the job.
int unmatched_failure(const join_inputs& inputs, std::string_view input_path, error_record& err)
{
    // found is not tested for null here, so the caller must have set it and the pass must have
    // filled it.
    const join_found& found = *inputs.found;
    // The rows are checked first, so when both sides lack partners the error tells of the rows
    // alone.
    if (inputs.rows_must_match && found.rows_alone.lines.count != 0)
        return fail(err, input_path, joining::rows_alone_text(inputs, found));
    if (inputs.other_must_match)
        if (std::string alone = joining::keys_alone_text(inputs, found, input_path); !alone.empty())
            return fail(err, inputs.other_path, alone);
    return 0;
}

// "column_key,OTHER,other_key" into inputs and names, OTHER read (a step's taken from its
// folder): OTHER is what stands between the first comma and the last. 0, or -1 with err.
int read_join(const command_call& call, join_inputs& inputs, named_columns& names,
              warning_list& warnings, error_record& err)
{
    std::string_view text = call.argv[4];
    std::size_t first = text.find(','), last = text.rfind(',');
    // In "Ref,bom.csv,Reference" the commas are at 3 and 11, so OTHER is the 7 characters from 4.
    // Refused are text with no comma or just one, an empty OTHER as in "Ref,,Reference", and an
    // empty other_key.
    if (first == std::string_view::npos || last <= first + 1 || last + 1 == text.size())
        return fail(err, shortened(text), say(table_msg::join_takes));
    const char* column_names[1] = {"column_key"};
    std::int32_t* columns[1] = {&inputs.column_key};
    std::string named[1];
    read_list_columns(text, column_names, columns, named, 1, call.options.frame.header, warnings);
    // names is given the address of inputs.column_key and fills it in when the header is read, so
    // inputs must stay where it is from here on.
    names.add_named(named, columns, 1);
    inputs.names = &names;
    inputs.rows_must_match = call.options.must_match.rows;
    inputs.other_must_match = call.options.must_match.other;
    inputs.other_path = path_from_folder(call.folder, text.substr(first + 1, last - first - 1));
    if (call.folder.empty())
        remember_typed_middle(inputs.other_path.c_str(), call.argv[4]);
    return read_joined_table(inputs.other_path, text.substr(last + 1), inputs.other, err);
}

// OTHER, read in a step, is kept with it: its path is refused as the job's output.
class join_step final : public inputs_step<join_inputs> {
public:
    explicit join_step(std::string_view input_path)
        : inputs_step(input_path, erased_state<joining, join_inputs>)
    {
        // Points into the step itself, which is why the step lives behind a unique_ptr and is not
        // copied.
        inputs.found = &found_;
    }
    // Replaces the base's hook, which would find the column but leave header_fields at 0, and
    // short rows would then not be padded.
    header_hook on_header() override { return {read_join_header, &inputs}; }
    const char* reads() const override { return inputs.other_path.c_str(); }
    int finish(const table_job& job, warning_list&, error_record& err) override
    {
        return unmatched_failure(inputs, job.input_path, err);
    }

private:
    join_found found_;
};

std::unique_ptr<step_maker> make_join_step(const command_call& call, warning_list& warnings,
                                           error_record& err)
{
    // Made before read_join runs, because read_join stores addresses of the step's inputs and
    // names. Filled elsewhere and moved in, they would dangle.
    auto step = std::make_unique<join_step>(call.input_path);
    if (read_join(call, step->inputs, step->names, warnings, err) != 0)
        return nullptr;
    return step;
}

int join_then_check(pass_input& in, text_writer& out, const join_inputs& inputs,
                    warning_list& warnings, error_record& err)
{
    // The check runs inside the function given to run_in_files, so a missing partner is returned
    // as a failure of the pass itself. It comes second because the findings exist only after the
    // rows are read.
    if (join_rows(in, out, inputs, warnings, err) != 0)
        return -1;
    return unmatched_failure(inputs, in.path, err);
}

int run_join(const command_call& call, warning_list& warnings, error_record& err)
{
    join_inputs inputs;
    join_found found;
    inputs.found = &found;
    named_columns names(call.input_path, '\t');
    if (read_join(call, inputs, names, warnings, err) != 0 ||
        refuse_empty_paths(call.input_path, call.output_path, err) != 0)
        return -1;
    table_job job = call.files(output_naming::dash_is_stdout);
    job.on_header = {read_join_header, &inputs};
    // Borrows the characters of other_path, so the path must not be changed after this.
    job.also_read.push_back(inputs.other_path.c_str());
    return run_in_files(join_then_check, inputs, job, warnings, err);
}

// What placetab help join prints.
constexpr const char join_help[] =
    "placetab join INPUT OUTPUT column_key,OTHER,other_key\n"
    "\n"
    "Adds the columns of a second table OTHER (a BOM, a feeder list) to each row whose cell\n"
    "in column_key a record of OTHER names in its other_key column. OTHER has a header; it\n"
    "is CSV when that line holds no TAB, else TAB-separated, UTF-16 by its mark. A key cell\n"
    "may name several designators: \"C1, C2\", \"R3 R4\", C1-C4. Every column of OTHER but its\n"
    "key is added, its name to the header; a row without a partner gets empty cells.\n"
    "OTHER is what stands between the first comma and the last. Options: --header,\n"
    "--must-match rows|other|both (what has no partner fails the job), and the table's.\n"
    "\n"
    "Example: placetab --header join board.txt joined.txt Ref,bom.csv,Reference\n"
    "\n"
    "Warns of: rows without a partner in OTHER, designators of OTHER on no row (how many,\n"
    "the first), a designator on two rows. A designator on two records of OTHER fails.\n";

constexpr const char join_help_ja[] =
    "placetab join INPUT OUTPUT column_key,OTHER,other_key\n"
    "\n"
    "2 つ目の表 OTHER (BOM、フィーダーの一覧) の列を、column_key のセルを OTHER の\n"
    "other_key 列のレコードが名指す各行に足します。OTHER には見出しがあり、その行にタブが\n"
    "なければ CSV、あればタブ区切り、UTF-16 はその印で読みます。キーのセルは複数の部品番号を\n"
    "名指せます: \"C1, C2\"、\"R3 R4\"、C1-C4。OTHER のキー以外の列をすべて足し、その名前を\n"
    "見出しに足します。相手のない行には空のセルが付きます。OTHER は最初のカンマと最後の\n"
    "カンマの間です。オプション: --header, --must-match rows|other|both (相手がないと\n"
    "ジョブは失敗)、表のオプション。\n"
    "\n"
    "例: placetab --header join board.txt joined.txt Ref,bom.csv,Reference\n"
    "\n"
    "警告: OTHER に相手のない行、どの行にもない OTHER の部品番号 (件数と最初のもの)、\n"
    "2 つの行にある部品番号。OTHER の 2 つのレコードにある部品番号は失敗です。\n";

}  // namespace

// argc counts the program and the command word too: placetab, join, INPUT, OUTPUT and the list
// make 5, and read_join takes the list from argv[4].
const command_row join_command = {
    .argc = 5, .word = "join", .usage = "INPUT OUTPUT column_key,OTHER,other_key",
    .help = join_help, .help_ja = join_help_ja, .run = run_join, .step = make_join_step,
    .takes_must_match = true};
