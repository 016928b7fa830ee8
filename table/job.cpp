#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "diagnostic_text.h"
#include "file_policy.h"
#include "job_step.h"
#include "line_reader.h"
#include "messages.h"
#include "platform.h"
#include "run_pass.h"
#include "step_chain.h"
#include "table_messages.h"
#include "text_lines.h"

// placetab job JOBFILE INPUT OUTPUT, and placetab job -e STEPS INPUT OUTPUT: the steps of
// a job, one a line (or between semicolons), run over the table in one pass that reads it
// once and writes OUTPUT once.

namespace {

// A job file is a few lines a person writes; more is not one.
constexpr std::uint64_t most_job_bytes = std::uint64_t{1} << 20;
// Each step is a call deeper for every row, on threads with stacks of their own.
constexpr std::size_t most_steps = 100;

// One step: where it stands in the job, its words, and what is made of them.
struct job_step {
    std::string where;  // "board.job:3", or "step 2" of steps given inline
    std::vector<std::string> words;
    step_line line;
    std::vector<std::string> call_words;  // the step's call, as a command line would be
    std::vector<const char*> call_argv;
    std::unique_ptr<step_maker> maker;
    warning_list warnings;  // its states' warnings, said of the input
};

// Adds the job's place to a failure where a step's words or the header at it are wrong.
int fail_at(const std::string& where, error_record& err)
{
    err.path = err.path.empty() ? where : where + ": " + err.path;
    return -1;
}

// The words of one line of a job, and the steps they make: words end at spaces and TABs,
// "..." holds spaces, ; and # as data, ; between words ends a step, and # at a word's start
// begins a comment to the line's end. 0, or -1 with err (the line) on a quote not closed.
int split_line(std::string_view line, const std::string& where, std::vector<job_step>& steps,
               error_record& err)
{
    std::vector<std::string> words;
    auto end_step = [&] {
        if (!words.empty())
            steps.push_back({where, std::move(words), {}, {}, {}, {}, {}});
        words.clear();
    };
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        if (c == ';') {
            end_step();
            ++i;
            continue;
        }
        std::string word;
        bool quoted = false;
        for (; i < line.size(); ++i) {
            c = line[i];
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && (c == ' ' || c == '\t' || c == ';')) {
                break;
            } else {
                word += c;
            }
        }
        if (quoted)
            return fail(err, where, say(table_msg::job_quote_open));
        words.push_back(std::move(word));
    }
    end_step();
    return 0;
}

// The steps of a job file, read as a table is (a mark, UTF-16 by its mark, text-mode line
// ends). 0, or -1 with err filled.
int read_job_file(const char* path, std::vector<job_step>& steps, error_record& err)
{
    auto step_line = [&](std::string_view line, std::uint64_t number, bool cut) {
        std::string where = std::string(path) + ":" + std::to_string(number);
        if (cut)
            return fail(err, where, say(table_msg::job_nul));
        return split_line(line, where, steps, err);
    };
    return read_text_lines(path, most_job_bytes,
                           {say(table_msg::job_too_long), say(table_msg::out_of_memory)}, step_line,
                           err);
}

// Steps given on the command line: each between semicolons (or on a line of its own) is
// named by its place.
int read_inline_steps(std::string_view text, std::vector<job_step>& steps, error_record& err)
{
    std::vector<job_step> one;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (split_line(line, "", one, err) != 0)
            return fail_at(say(table_msg::job_step_place, {{"step", std::to_string(steps.size() + 1)}}), err);
        for (job_step& s : one) {
            s.where = say(table_msg::job_step_place, {{"step", std::to_string(steps.size() + 1)}});
            steps.push_back(std::move(s));
        }
        one.clear();
        start = end + 1;
    }
    return 0;
}

// The words the steps may begin with, for a word that is none of them.
std::string step_words()
{
    std::string words;
    for (const command_row* c : table_commands())
        if (c->step) {
            if (!words.empty())
                words += ", ";
            words += c == &convert_command ? "convert" : c->word;
        }
    return words;
}

// A step's words read into its call: its options, its word, its parameters. 0, or -1 with
// err naming the step.
int read_step(job_step& step, bool first, bool last, const command_call& job, error_record& err)
{
    std::vector<const char*> argv{"placetab"};
    for (const std::string& w : step.words)
        argv.push_back(w.c_str());
    step.line = {};
    if (job.read_step(static_cast<int>(argv.size()), argv.data(), step.line, err) != 0)
        return fail_at(step.where, err);
    if (static_cast<std::size_t>(step.line.word) >= argv.size())
        return fail(err, step.where, say(table_msg::job_no_word, {{"steps", step_words()}}));
    const char* word = argv[static_cast<std::size_t>(step.line.word)];
    const command_row* row = step.line.row;
    if (!row)
        return fail(err, step.where, say(table_msg::job_unknown_step, {{"word", quoted_text(word)},
                                                                       {"steps", step_words()}}));
    bool converts = row == &convert_command;
    bool draws = row == &plot_command;  // plot PICTURE COLUMNS
    if (converts && !first)
        return fail(err, step.where, say(table_msg::job_convert_first));
    if (row == &write_command && !last)
        return fail(err, step.where, say(table_msg::job_write_last));
    std::size_t given = argv.size() - static_cast<std::size_t>(step.line.word) - 1;
    std::size_t takes = converts ? 1 : draws ? 2 : row->argc == 5 ? 1 : 0;
    if (given > takes || (!converts && given < takes)) {
        std::string usage = row->usage ? row->usage : "";
        if (usage.rfind("INPUT OUTPUT", 0) == 0)
            usage.erase(0, std::strlen("INPUT OUTPUT"));
        if (!usage.empty() && usage.front() == ' ')
            usage.erase(0, 1);
        if (converts)
            usage = "[SEPARATORS]";
        if (draws)
            usage = "PICTURE " + usage;
        return fail(err, step.where,
                    say(usage.empty() ? table_msg::job_takes_nothing : table_msg::job_takes,
                        {{"word", converts ? "convert" : row->word}, {"usage", usage}}));
    }
    // The call a command line would make, with the job's paths; a picture is written
    // beside the job's OUTPUT.
    step.call_words = {"placetab", row->word, job.input_path, job.output_path,
                       given >= 1 ? argv.back() : ""};
    if (draws) {
        std::string_view picture = argv[argv.size() - 2];
        if (picture == "-")
            return fail(err, step.where, say(table_msg::job_picture_file));
        bool beside = std::strcmp(job.output_path, "-") != 0;
        step.call_words[3] = path_from_folder(beside ? folder_of(job.output_path) : "", picture);
    }
    for (const std::string& w : step.call_words)
        step.call_argv.push_back(w.c_str());
    return 0;
}

// The names of every step found on the header as it stands at that step: the header the
// steps before it made of the table's.
struct chain_names {
    std::vector<job_step>* steps;
    std::string_view input_path;

    static int read(void* context, const std::string_view* header, std::size_t indent,
                    error_record& err)
    {
        auto* self = static_cast<chain_names*>(context);
        std::string current = header ? std::string(*header) : std::string();
        bool has = header != nullptr;
        std::vector<job_step>& steps = *self->steps;
        for (std::size_t k = 0; k < steps.size(); ++k) {
            header_hook hook = steps[k].maker->on_header();
            std::string_view text(current);
            if (hook.read && hook.read(hook.context, has ? &text : nullptr, indent, err) != 0)
                return fail_at(steps[k].where, err);
            indent = 0;
            if (!has || k + 1 == steps.size())
                continue;
            warning_list ignored;
            std::unique_ptr<row_step> state = steps[k].maker->make(self->input_path, ignored);
            state->in_chunk();  // what it would keep for later is dropped with it
            std::string made;
            has = header_after(*state, text, {1, true, false}, made);
            current = std::move(made);
        }
        return 0;
    }
};

// job_file: the job file's path, or null for steps given inline (named by shown).
int run_steps(const command_call& call, const char* job_file, std::string_view shown,
              std::vector<job_step>& steps, warning_list& warnings, error_record& err)
{
    if (steps.empty())
        return fail(err, shown, say(table_msg::job_no_steps));
    if (steps.size() > most_steps)
        return fail(err, steps[most_steps].where,
                    say(table_msg::job_too_many_steps, {{"most", std::to_string(most_steps)}}));
    if (refuse_empty_paths(call.input_path, call.output_path, err) != 0)
        return -1;
    warning_list made_warnings;
    std::string folder(job_file ? folder_of(job_file) : std::string_view());
    bool one_thread = false;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        job_step& step = steps[k];
        if (read_step(step, k == 0, k + 1 == steps.size(), call, err) != 0)
            return -1;
        // The table's options are the job's, for every step.
        step.line.options.frame = call.options.frame;
        step.line.options.reading = call.options.reading;
        step.line.options.decimal_comma = call.options.decimal_comma;
        command_call step_call{step.call_argv.data(), nullptr, step.line.options, call.input_path,
                               call.output_path};
        step_call.folder = folder;
        std::string entries[4] = {call.input_path, call.output_path, step.call_words[4], ""};
        step_call.entries = entries;
        warning_list said;
        step.maker = step.line.row->step(step_call, said, err);
        for (warning& w : said)
            made_warnings.push_back({step.where + ": " + w.where, std::move(w.what)});
        if (!step.maker)
            return fail_at(step.where, err);
        one_thread = one_thread || step.maker->needs_one_thread();
    }
    // A reading of 1001's with no step that reads so would be passed over in silence.
    bool reads_its_way = call.options.reading != field_reading::separators || call.options.decimal_comma;
    if (reads_its_way && steps.front().line.row != &convert_command)
        return fail(err, steps.front().where, say(table_msg::job_reading_needs_convert));

    // A file a step writes is no other file of the job's.
    std::vector<const char*> files = {call.input_path, call.output_path};
    if (job_file)
        files.push_back(job_file);
    for (const job_step& s : steps)
        if (const char* read = s.maker->reads())
            files.push_back(read);
    for (const job_step& s : steps) {
        const char* written = s.maker->writes();
        if (!written)
            continue;
        for (const char* other : files)
            if (names_same_file(written, other))
                return fail(err, s.where, say(table_msg::job_writes_its_own, {{"path", written}}));
        files.push_back(written);
    }

    table_job job = call.files(output_naming::dash_is_stdout);
    job.dash_is_stdin = true;
    if (std::all_of(steps.begin(), steps.end(), [](const job_step& s) { return s.maker->keeps_rows(); }))
        job.room = output_room::like_input;
    // A machine's file takes no comment of the table's.
    if (steps.back().line.row == &write_command && job.frame.comments == comment_use::passed)
        job.frame.comments = comment_use::skipped;
    // Lines are split as the first step reads them: at TABs, unless 1001 reads them its way.
    if (steps.front().line.row == &convert_command)
        job.frame.tab_fields = call.options.reading == field_reading::tsv;
    if (job_file)
        job.also_read.push_back(job_file);
    for (const job_step& s : steps)
        if (const char* read = s.maker->reads())
            job.also_read.push_back(read);
    job.open_output = steps.back().maker->output_instead();
    job.row_steps = steps.size();
    chain_names names{&steps, call.input_path};
    // Without a header, columns by number are checked (a panel's) before anything is read.
    if (!job.frame.header) {
        if (chain_names::read(&names, nullptr, 0, err) != 0)
            return -1;
    } else {
        job.on_header = {chain_names::read, &names};
    }
    std::pair<std::size_t, std::uint64_t> ended{0, 0};
    warning_list table_warnings;
    auto pass = [&](pass_input& in, text_writer& out) {
        if (one_thread)
            in.plan.threads = 1;
        auto make_chain = [&] {
            std::vector<std::unique_ptr<row_step>> states;
            for (job_step& s : steps)
                states.push_back(s.maker->make(in.path, s.warnings));
            return step_chain(std::move(states), &ended);
        };
        table_notes notes;
        for (job_step& s : steps)
            s.maker->begin(out);
        int status = run_pass<step_chain>(in, out, make_chain, notes, err);
        add_table_warnings(notes, in.path, table_warnings);
        // What steps write of their own, before OUTPUT is put in place; the rows written
        // are all out first (write --split reads them back).
        if (status == 0 && out.finish(err) != 0)
            status = -1;
        for (std::size_t k = 0; status == 0 && k < steps.size(); ++k)
            if (steps[k].maker->finish(job, steps[k].warnings, err) != 0)
                status = fail_at(steps[k].where, err);
        return status;
    };
    int status = with_table_files(job, pass, warnings, err);
    if (status != 0)
        return -1;
    warnings.insert(warnings.end(), made_warnings.begin(), made_warnings.end());
    for (job_step& s : steps)
        for (warning& w : s.warnings)
            warnings.push_back({s.where + ": " + w.where, std::move(w.what)});
    if (ended.second != 0)
        warnings.push_back({steps[ended.first].where + ": " + call.input_path,
                            say(table_msg::step_ended_table, {{"line", std::to_string(ended.second)}})});
    warnings.insert(warnings.end(), table_warnings.begin(), table_warnings.end());
    return 0;
}

int run_job(const command_call& call, warning_list& warnings, error_record& err)
{
    std::vector<job_step> steps;
    if (read_job_file(call.argv[2], steps, err) != 0)
        return -1;
    return run_steps(call, call.argv[2], call.argv[2], steps, warnings, err);
}

int run_inline_job(const command_call& call, warning_list& warnings, error_record& err)
{
    if (std::strcmp(call.argv[2], "-e") != 0)
        return fail(err, call.argv[2], say(table_msg::job_inline_form));
    std::vector<job_step> steps;
    if (read_inline_steps(call.argv[3], steps, err) != 0)
        return -1;
    return run_steps(call, nullptr, "-e", steps, warnings, err);
}

// What placetab help job prints.
constexpr const char job_help[] =
    "placetab job JOBFILE INPUT OUTPUT\n"
    "placetab job -e \"STEP; STEP\" INPUT OUTPUT\n"
    "\n"
    "Runs the steps of JOBFILE, one a line, over the table in one pass: it is read once and\n"
    "OUTPUT is written once, only when every step succeeded. A step is written as its command\n"
    "line without INPUT and OUTPUT: its options, its word, its parameters, as\n"
    "  --where Side=bottom mirror PosX,PosY,Rot,50,0,0\n"
    "Steps: offset, rotation, mirror, turn, panel, keep, drop, plot PICTURE COLUMNS (the table\n"
    "as it stands there, drawn beside OUTPUT), and convert [SEPARATORS] (1001's reading, first\n"
    "if at all). # begins a comment; \"...\" holds spaces; ; ends a step.\n"
    "Columns by name are those of the header as it stands at that step; a rules file is found\n"
    "beside JOBFILE. The table's options go before job: --header, --csv, --tsv, --aligned,\n"
    "--decimal-comma, --skip-lines, --skip-to, --pass-comments, --skip-comments. INPUT - is\n"
    "standard input and OUTPUT - standard output. -e gives the steps on the command line.\n"
    "\n"
    "Example: placetab --header job board.job board.txt out.txt\n"
    "\n"
    "Warns of: what each step warns of, named by its line in JOBFILE and the line of INPUT.\n"
    "A bad step fails the job before anything is written, naming its line.\n";

constexpr const char job_help_ja[] =
    "placetab job JOBFILE INPUT OUTPUT\n"
    "placetab job -e \"STEP; STEP\" INPUT OUTPUT\n"
    "\n"
    "JOBFILE のステップ (1 行に 1 つ) を表に 1 回のパスで実行します。表は 1 回だけ読み、\n"
    "OUTPUT はすべてのステップが成功したときに 1 回だけ書きます。ステップはそのコマンド行から\n"
    "INPUT と OUTPUT を除いたもの (オプション、語、パラメーター) で書きます。例:\n"
    "  --where Side=bottom mirror PosX,PosY,Rot,50,0,0\n"
    "ステップ: offset, rotation, mirror, turn, panel, keep, drop, plot PICTURE COLUMNS (その\n"
    "時点の表を OUTPUT と同じフォルダーに図として描く) と convert [SEPARATORS] (1001 の\n"
    "読み方、使うなら最初)。# 以降はコメント、\"...\" は空白を含み、; はステップを\n"
    "区切ります。名前で指定した列は、そのステップでの見出しの列です。規則ファイルは JOBFILE\n"
    "と同じフォルダーから探します。表のオプションは job の前に: --header, --csv, --tsv,\n"
    "--aligned, --decimal-comma, --skip-lines, --skip-to, --pass-comments, --skip-comments。\n"
    "INPUT - は標準入力、OUTPUT - は標準出力。-e はステップをコマンド行で与えます。\n"
    "\n"
    "例: placetab --header job board.job board.txt out.txt\n"
    "\n"
    "警告: 各ステップの警告を、JOBFILE の行と INPUT の行を添えて。誤ったステップがあると\n"
    "何も書かずに失敗し、その行を示します。\n";

}  // namespace

const command_row job_command = {
    .argc = 5, .word = "job", .usage = "JOBFILE INPUT OUTPUT", .help = job_help,
    .help_ja = job_help_ja, .run = run_job, .steps = true, .paths_at = 3};

const command_row inline_job_command = {
    .argc = 6, .word = "job", .usage = "-e \"STEP; STEP\" INPUT OUTPUT", .help = job_help,
    .help_ja = job_help_ja, .run = run_inline_job, .steps = true,
    .paths_at = 4};
