#include "dispatcher.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "convert_file.h"
#include "count_rows.h"
#include "diagnostic_text.h"
#include "error_record.h"
#include "exit_status.h"
#include "field_calls.h"
#include "fieldlib.h"
#include "placement_params.h"
#include "plot_points.h"
#include "platform.h"
#include "rewrite_rows.h"
#include "file_policy.h"
#include "select_rows.h"
#include "text_compare.h"
#include "text_values.h"
#include "text_writer.h"
#include "usage_text.h"
#include "warning.h"

#ifndef PLACETAB_ECHO_ARGS
#define PLACETAB_ECHO_ARGS 0
#endif
#ifndef PLACETAB_DEMO_RUN
#define PLACETAB_DEMO_RUN 0
#endif

namespace {

// Build-time switches: print the arguments and the transform summary; run one fixed
// rotation job instead of the command line.
constexpr bool echo_args = PLACETAB_ECHO_ARGS;
constexpr bool demo_run = PLACETAB_DEMO_RUN;

// The most list entries any numbered command reads; later ones are never split.
constexpr int list_capacity = 4;

// The options given before the command word.
struct job_options {
    bool header = false;
    field_reading reading = field_reading::separators;
    const char* reading_option = nullptr;  // "--csv" or "--aligned", as given
    const char* unknown = nullptr;         // the first option not known
    const char* conflict = nullptr;        // a second reading option
};

// What one job was asked: its options, its command's inputs record, and the list entries
// the numbered commands' records point into.
struct job {
    job_options options;
    std::string entries[list_capacity];  // entries the list lacks are the empty text
    rewrite_inputs rewrite{};
    convert_inputs convert{};
    select_inputs select{};
    count_inputs count{};
    plot_inputs plot{};
};

// One command: the argument count it takes (program name included) and its word (ASCII
// case ignored); a numbered command's banner, its list's entries as the usage names them,
// how many it reads and how many fewer are a mistake, which is COLUMN and which SEPARATORS
// (or -1); then how the arguments become the job's inputs, and how the job runs.
struct command {
    int argc;
    const char* word;
    const char* banner = nullptr;
    const char* entries = nullptr;
    int reads = 0;
    int least = 0;
    int column_entry = -1;
    int separators_entry = -1;
    int (*parse)(const char* const* argv, job& j, warning_list& warnings, error_record& err) =
        nullptr;
    int (*run)(const job& j, warning_list& warnings, error_record& err);
    bool takes_reading = false;  // --csv and --aligned apply to it
    bool takes_options = true;   // false: the options before it are not looked at
};

int report(const error_record& err)
{
    std::fprintf(stderr, "placetab: %s: %s\n", escape_controls(err.path).c_str(),
                 err.reason.c_str());
    return exit_failure;
}

// A job that was done says what it passed over; a failed one says only why it failed.
int finish(int status, const warning_list& warnings, const error_record& err)
{
    if (status != 0)
        return report(err);
    for (const warning& w : warnings)
        std::fprintf(stderr, "placetab: %s: warning: %s\n", escape_controls(w.where).c_str(),
                     w.what.c_str());
    return exit_success;
}

// An empty path names no file: say so rather than what opening "" reports.
int check_paths(const char* input_path, const char* output_path, error_record& err)
{
    if (*input_path == '\0')
        return fail(err, "input file", "no file name given");
    if (*output_path == '\0')
        return fail(err, "output file", "no file name given");
    return 0;
}

void echo_arguments(int argc, const char* const* argv)
{
    error_record ignored;
    for (int i = 0; i < argc; ++i)
        write_console_line("argv[" + std::to_string(i) + "] : " + argv[i], ignored);
}

void echo_summary(const placement_params& p)
{
    char line[1200];
    std::snprintf(line, sizeof line, "x = %d;y = %d:a = %d:dx = %5.4f:dy = %5.4f:da = %5.4f",
                  static_cast<int>(p.column_x), static_cast<int>(p.column_y),
                  static_cast<int>(p.column_a), p.dx, p.dy, p.da);
    error_record ignored;
    write_console_line(line, ignored);
}

int parse_point_command(const char* const* argv, job& j, warning_list& warnings,
                        error_record& err)
{
    j.rewrite.input_path = argv[2];
    j.rewrite.output_path = argv[3];
    j.rewrite.transform = equal_ignoring_case(argv[1], "offset") ? point_transform::offset
                                                                 : point_transform::rotation;
    j.rewrite.header = j.options.header;
    if (parse_placement_params(argv[4], j.rewrite.params, warnings, err) != 0) {
        // The rejection is the failure to report, even when its message cannot be printed.
        error_record console_err;
        write_console_line(rejection_message, console_err);
        return -1;
    }
    // A finite da too large for its angle in radians turns every point into nan.
    double da = j.rewrite.params.da;
    if (j.rewrite.transform == point_transform::rotation && std::isfinite(da) &&
        !std::isfinite(rotation_by(da).cos_theta))
        warnings.push_back({shortened(argv[4]), "da \"" + quoted_text(list_field(argv[4], 6)) +
                                                    "\" is too large to turn by; x and y are "
                                                    "written as nan"});
    return check_paths(argv[2], argv[3], err);
}

int run_point_command(const job& j, warning_list& warnings, error_record& err)
{
    int status = rewrite_rows_in_files(j.rewrite, warnings, err);
    if (echo_args)
        echo_summary(j.rewrite.params);
    return status;
}

int parse_convert(const char* const*, job& j, warning_list&, error_record&)
{
    j.convert = {j.entries[0].c_str(), j.entries[1].c_str(), j.entries[2], j.options.reading,
                 j.options.header};
    return 0;
}

int run_convert(const job& j, warning_list& warnings, error_record& err)
{
    return convert_file_in_files(j.convert, warnings, err);
}

int parse_select(const char* const*, job& j, warning_list&, error_record&)
{
    j.select = {j.entries[0].c_str(), j.entries[1].c_str(), integer_value(j.entries[2]),
                j.entries[3], fl_separator_tab, j.options.header};
    return 0;
}

int run_select(const job& j, warning_list& warnings, error_record& err)
{
    return select_rows_in_files(j.select, warnings, err);
}

int parse_count(const char* const*, job& j, warning_list&, error_record&)
{
    j.count = {j.entries[0].c_str(), j.entries[1].c_str(), integer_value(j.entries[2]),
               j.options.header};
    return 0;
}

int run_count(const job& j, warning_list& warnings, error_record& err)
{
    return count_rows_in_files(j.count, warnings, err);
}

int parse_plot(const char* const* argv, job& j, warning_list& warnings, error_record& err)
{
    j.plot.input_path = argv[2];
    j.plot.output_path = argv[3];
    j.plot.header = j.options.header;
    if (parse_plot_columns(argv[4], j.plot, warnings, err) != 0)
        return -1;
    return check_paths(argv[2], argv[3], err);
}

int run_plot(const job& j, warning_list& warnings, error_record& err)
{
    return plot_points_in_files(j.plot, warnings, err);
}

int print_console_text(std::string_view text)
{
    error_record err;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (write_console_line(text.substr(0, end), err) != 0)
            return -1;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return 0;
}

int print_usage(const job&, warning_list&, error_record& err)
{
    return print_console_text(usage_text) == 0 ? 0 : fail(err, "standard output", "write error");
}

int print_version(const job&, warning_list&, error_record& err)
{
    return print_console_text(version_text) == 0 ? 0 : fail(err, "standard output", "write error");
}

constexpr command commands[] = {
    {.argc = 3, .word = "1001", .banner = "[1001] : File Token Convert",
     .entries = "INPUT,OUTPUT,SEPARATORS", .reads = 3, .least = 2,
     .separators_entry = 2, .parse = parse_convert, .run = run_convert, .takes_reading = true},
    {.argc = 3, .word = "2001", .banner = "[2001] : Select Sidet",
     .entries = "INPUT,OUTPUT,COLUMN,VALUE", .reads = 4, .least = 4, .column_entry = 2,
     .parse = parse_select, .run = run_select},
    {.argc = 3, .word = "3001", .banner = "[3001] : Count Rowt", .entries = "INPUT,OUTPUT,COLUMN",
     .reads = 3, .least = 3, .column_entry = 2, .parse = parse_count, .run = run_count},
    {.argc = 5, .word = "offset", .parse = parse_point_command, .run = run_point_command},
    {.argc = 5, .word = "rotation", .parse = parse_point_command, .run = run_point_command},
    {.argc = 5, .word = "plot", .parse = parse_plot, .run = run_plot},
    {.argc = 2, .word = "--help", .run = print_usage, .takes_options = false},
    {.argc = 2, .word = "-h", .run = print_usage, .takes_options = false},
    {.argc = 2, .word = "/?", .run = print_usage, .takes_options = false},
    {.argc = 2, .word = "--version", .run = print_version, .takes_options = false},
};

// The name the usage gives entry i of a command's list ("OUTPUT").
std::string entry_name(const command& c, int i)
{
    std::string_view names = c.entries;
    for (; i > 0; --i)
        names.remove_prefix(names.find(',') + 1);
    return std::string(names.substr(0, names.find(',')));
}

// The entries of a numbered command's list, and what is amiss with them.
void split_list(const command& c, const char* list, job& j, warning_list& warnings)
{
    int count = list_count(list);
    for (int i = 1; i <= count && i <= list_capacity; ++i)
        j.entries[i - 1] = list_field(list, i);
    std::string head = "the list has " + std::to_string(count) +
                       (count == 1 ? " entry" : " entries") + " and " + c.word + " reads " +
                       std::to_string(c.reads) + " (" + c.entries + ")";
    if (count < c.least)
        warnings.push_back({shortened(list), head + "; the missing ones read as empty"});
    else if (count > c.reads)
        warnings.push_back(
            {shortened(list), head + "; the rest are not read, so no entry can hold a comma"});
    // Entries are taken as they stand; a space at an end is most often one typed after a
    // comma. A space among the separators is meant, and a column number skips it anyway.
    for (int i = 0; i < count && i < c.reads; ++i) {
        const std::string& entry = j.entries[i];
        if (i == c.column_entry || i == c.separators_entry || entry.empty())
            continue;
        bool begins = entry.front() == ' ', ends = entry.back() == ' ';
        if (begins || ends)
            warnings.push_back({shortened(list), entry_name(c, i) + " \"" + quoted_text(entry) +
                                                     "\" " + (begins && ends ? "begins and ends"
                                                              : begins      ? "begins"
                                                                            : "ends") +
                                                     " with a space, which is part of it"});
    }
    if (c.column_entry < 0 || c.column_entry >= count)
        return;
    const std::string& column = j.entries[c.column_entry];
    if (!is_column_number(column))
        warnings.push_back({shortened(list), "COLUMN \"" + quoted_text(column) + "\" " +
                                                 column_mistake(column) + "; read as " +
                                                 std::to_string(integer_value(column))});
}

constexpr const char* unknown_option =
    "unknown option (--header, -H, --csv, --aligned); try 'placetab --help'";

// Options the command cannot take, or that cannot go together: the failure to report.
int check_options(const command& c, const job_options& options, error_record& err)
{
    if (options.unknown)
        return fail(err, options.unknown, unknown_option);
    if (!c.takes_options)
        return 0;
    if (options.conflict)
        return fail(err, options.conflict,
                    std::string("cannot be given with ") + options.reading_option +
                        ": a table's fields are read one way");
    if (options.reading_option && !c.takes_reading)
        return fail(err, options.reading_option,
                    std::string("only 1001 reads fields; ") + c.word + " reads TAB-separated "
                    "lines, as 1001 writes them");
    return 0;
}

// A list or parameter entry that a KELVO.DLL of only the six fixed operations would cut
// names another file or value than the one given: refused, never cut.
int refuse_cut_entry(std::string_view list, int entries_read, error_record& err)
{
    int cut = first_cut_entry(list, entries_read);
    if (cut == 0)
        return 0;
    return fail(err, shortened(list),
                "entry " + std::to_string(cut) + " is longer than the " +
                    std::to_string(fixed_list_entry_limit) +
                    " bytes that a KELVO.DLL of only the six fixed operations gives whole");
}

// Standard output or error that is the job's input would take a banner, a rejection or a
// warning into it: refused before anything is written, and nothing said on that stream.
int refuse_streams_as_input(const char* input_path)
{
    error_record err;
    if (refuse_stream_as_input(stderr, "standard error", input_path, false, err) != 0)
        return exit_failure;
    if (refuse_stream_as_input(stdout, "standard output", input_path, true, err) != 0)
        return report(err);
    return exit_success;
}

// A numbered command prints its banner first, before its list is split; only a standard
// stream that is its input is refused before, so not even the banner goes into the input.
// argv holds the command word and what follows it; all_argv is the whole command line.
int run_command(const command& c, const job_options& options, const char* const* argv,
                int all_argc, const char* const* all_argv)
{
    job j;
    j.options = options;
    warning_list warnings;
    error_record err;
    if (check_options(c, options, err) != 0)
        return report(err);
    // The list of a numbered command; the placement parameters (or plot's columns).
    const char* list = c.banner ? argv[2] : c.argc == 5 ? argv[4] : nullptr;
    if (list && refuse_cut_entry(list, c.banner ? c.reads : 7, err) != 0)
        return report(err);
    if (c.banner)
        split_list(c, argv[2], j, warnings);
    const char* input_path = c.banner ? j.entries[0].c_str() : c.argc == 5 ? argv[2] : nullptr;
    if (input_path && *input_path) {
        if (int refused = refuse_streams_as_input(input_path); refused != exit_success)
            return refused;
    }
    if (c.banner) {
        if (echo_args)
            echo_arguments(all_argc, all_argv);
        if (write_console_line(c.banner, err) != 0)
            return report(err);
        if (check_paths(j.entries[0].c_str(), j.entries[1].c_str(), err) != 0)
            return report(err);
    }
    if (c.parse && c.parse(argv, j, warnings, err) != 0)
        return report(err);
    return finish(c.run(j, warnings, err), warnings, err);
}

const command* find_command(int argc, const char* word)
{
    for (const command& c : commands)
        if (c.argc == argc && equal_ignoring_case(word, c.word))
            return &c;
    return nullptr;
}

int run_demo()
{
    const char* const argv[] = {"placetab", "rotation", "RB93MAIN2.txt", "off.txt",
                                "6,7,8,100.0,200.0,90.0"};
    return run_command(*find_command(5, argv[1]), job_options{}, argv, 5, argv);
}

// Leading arguments that begin with "-" are options, up to the command word; a lone "-"
// is a word, "--" ends the options, and the words of --help and --version are words.
int read_options(int argc, const char* const* argv, job_options& options)
{
    int i = 1;
    for (; i < argc; ++i) {
        std::string_view option = argv[i];
        if (option.size() < 2 || option[0] != '-')
            break;
        if (option == "--")
            return i + 1;
        // Options are matched exactly, before the words: -H is not -h.
        if (option == "--header" || option == "-H") {
            options.header = true;
            continue;
        }
        if (find_command(2, argv[i]))
            break;
        field_reading reading = option == "--csv"       ? field_reading::csv
                                : option == "--aligned" ? field_reading::aligned
                                                        : field_reading::separators;
        if (reading == field_reading::separators) {
            if (!options.unknown)
                options.unknown = argv[i];
        } else if (options.reading_option && options.reading != reading) {
            if (!options.conflict)
                options.conflict = argv[i];
        } else {
            options.reading = reading;
            options.reading_option = argv[i];
        }
    }
    return i;
}

int command_error()
{
    // The usage line is the one diagnostic, even when the console line cannot be printed.
    error_record err;
    write_console_line("Command Error : [0000]", err);
    std::fputs("placetab: usage: placetab COMMAND ARGUMENTS...; try 'placetab --help'\n",
               stderr);
    return exit_command_error;
}

int dispatch_command(int argc, const char* const* argv)
{
    guard_standard_streams();
    // Every line already ends with CR LF; a text-mode stdout would add another CR.
    set_binary_stdout();
    if (demo_run)
        return run_demo();
    // The argument counts are those of what follows the options, so a command line without
    // options means what it always meant.
    job_options options;
    int first = argc >= 1 ? read_options(argc, argv, options) : 1;
    std::vector<const char*> words = {argc >= 1 ? argv[0] : "placetab"};
    words.insert(words.end(), argv + first, argv + (argc >= 1 ? argc : 1));
    int count = static_cast<int>(words.size());
    if (count >= 2) {
        if (const command* c = find_command(count, words[1]))
            return run_command(*c, options, words.data(), argc, argv);
    }
    if (count == 3 || count == 5) {
        if (options.unknown)
            return report({options.unknown, unknown_option});
        return report({words[1], "unknown command (offset, rotation, plot, 1001, 2001, 3001)"});
    }
    return command_error();
}

}  // namespace

int dispatch(int argc, const char* const* argv)
{
    // The table passes name the line that ran out of memory; this is for what is left.
    try {
        return dispatch_command(argc, argv);
    } catch (const std::bad_alloc&) {
        return report({argc > 1 ? argv[1] : "placetab", "out of memory"});
    }
}
