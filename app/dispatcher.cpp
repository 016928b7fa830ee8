#include "dispatcher.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "convert_file.h"
#include "diagnostic_text.h"
#include "error_record.h"
#include "exit_status.h"
#include "fieldlib.h"
#include "list_fields.h"
#include "placement_params.h"
#include "platform.h"
#include "rewrite_rows.h"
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

// The most list fields any numbered command reads; later ones are never needed.
constexpr int list_field_capacity = 4;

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

int run_point_command(point_transform transform, const char* input_path,
                      const char* output_path, const char* parameter_text)
{
    placement_params params;
    warning_list warnings;
    error_record err;
    if (parse_placement_params(parameter_text, params, warnings, err) != 0) {
        // The rejection is the failure to report, even when its message cannot be printed.
        error_record console_err;
        write_console_line(rejection_message, console_err);
        return report(err);
    }
    if (check_paths(input_path, output_path, err) != 0)
        return report(err);
    int status = rewrite_rows(input_path, output_path, transform, params, warnings, err);
    if (echo_args)
        echo_summary(params);
    return finish(status, warnings, err);
}

int run_offset(int, const char* const* argv)
{
    return run_point_command(point_transform::offset, argv[2], argv[3], argv[4]);
}

int run_rotation(int, const char* const* argv)
{
    return run_point_command(point_transform::rotation, argv[2], argv[3], argv[4]);
}

// The entries of a numbered command's list; entries the list lacks are the empty text.
struct list_entries {
    std::string field[list_field_capacity];
};

int run_convert(const list_entries& list, warning_list& warnings, error_record& err)
{
    return convert_file(list.field[0].c_str(), list.field[1].c_str(), list.field[2], warnings,
                        err);
}

int run_select(const list_entries& list, warning_list& warnings, error_record& err)
{
    return select_rows(list.field[0].c_str(), list.field[1].c_str(),
                       integer_value(list.field[2]), list.field[3], fl_separator_tab, warnings,
                       err);
}

int run_count(const list_entries& list, warning_list& warnings, error_record& err)
{
    const char* input_path = list.field[0].c_str();
    const char* output_path = list.field[1].c_str();
    fl_error library_err{};
    int status = fl_count_rows(input_path, integer_value(list.field[2]), output_path,
                               fl_separator_tab, 2048, &library_err);
    add_table_warnings({library_err.early_end_line, library_err.nul_cut_lines,
                        library_err.first_nul_cut_line},
                       input_path, warnings);
    if (status == 0)
        return 0;
    return fail(err, library_err.path_index == 1 ? input_path : output_path,
                library_err.reason);
}

// A numbered command: its banner, its list's entries and how they are read.
struct numbered_command {
    const char* word;
    const char* banner;
    const char* entries;  // the entries it reads, as the usage names them
    int reads;            // how many entries it reads
    int least;            // fewer than this is a mistake
    int column_entry;     // the index of the COLUMN entry, or -1
    int (*run)(const list_entries&, warning_list&, error_record&);
};

constexpr numbered_command convert_command{
    "1001", "[1001] : File Token Convert", "INPUT,OUTPUT,SEPARATORS", 3, 2, -1, run_convert};
constexpr numbered_command select_command{
    "2001", "[2001] : Select Sidet", "INPUT,OUTPUT,COLUMN,VALUE", 4, 4, 2, run_select};
constexpr numbered_command count_command{
    "3001", "[3001] : Count Rowt", "INPUT,OUTPUT,COLUMN", 3, 3, 2, run_count};

void check_list(const numbered_command& command, const char* list, int count,
                const list_entries& entries, warning_list& warnings)
{
    std::string head = "the list has " + std::to_string(count) + (count == 1 ? " entry" : " entries") +
                       " and " + command.word + " reads " + std::to_string(command.reads) + " (" +
                       command.entries + ")";
    if (count < command.least)
        warnings.push_back({shortened(list), head + "; the missing ones read as empty"});
    else if (count > command.reads)
        warnings.push_back({shortened(list), head + "; the rest are not read, so no entry can hold a comma"});
    const int column = command.column_entry;
    if (column >= 0 && column < count && !is_column_number(entries.field[column]))
        warnings.push_back({shortened(list), "COLUMN \"" + shortened(entries.field[column]) +
                                                 "\" is not a whole number from 1; read as " +
                                                 std::to_string(integer_value(entries.field[column]))});
}

// Banner first, then the list split and checked, and the command run.
int run_numbered_command(const numbered_command& command, int argc, const char* const* argv)
{
    const char* list = argv[2];
    std::size_t list_length = std::strlen(list);
    int count = fl_list_count(list, list_length);
    if (echo_args)
        echo_arguments(argc, argv);
    error_record err;
    if (write_console_line(command.banner, err) != 0)
        return report(err);
    list_entries entries;
    for (int i = 1; i <= count && i <= list_field_capacity; ++i)
        entries.field[i - 1] = list_field(list, list_length, i);
    warning_list warnings;
    check_list(command, list, count, entries, warnings);
    if (check_paths(entries.field[0].c_str(), entries.field[1].c_str(), err) != 0)
        return report(err);
    return finish(command.run(entries, warnings, err), warnings, err);
}

int run_convert_command(int argc, const char* const* argv)
{
    return run_numbered_command(convert_command, argc, argv);
}

int run_select_command(int argc, const char* const* argv)
{
    return run_numbered_command(select_command, argc, argv);
}

int run_count_command(int argc, const char* const* argv)
{
    return run_numbered_command(count_command, argc, argv);
}

int print_console_text(std::string_view text)
{
    error_record err;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (write_console_line(text.substr(0, end), err) != 0)
            return report(err);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return exit_success;
}

int print_usage(int, const char* const*)
{
    return print_console_text(usage_text);
}

int print_version(int, const char* const*)
{
    return print_console_text(version_text);
}

// The commands, by argument count (program name included) and word, ASCII case ignored.
struct command {
    int argc;
    const char* word;
    int (*run)(int argc, const char* const* argv);
};

constexpr command commands[] = {
    {3, "1001", run_convert_command},
    {3, "2001", run_select_command},
    {3, "3001", run_count_command},
    {5, "offset", run_offset},
    {5, "rotation", run_rotation},
    {2, "--help", print_usage},
    {2, "-h", print_usage},
    {2, "/?", print_usage},
    {2, "--version", print_version},
};

int run_demo()
{
    return run_point_command(point_transform::rotation, "RB93MAIN2.txt", "off.txt",
                             "6,7,8,100.0,200.0,90.0");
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

}  // namespace

namespace {

int dispatch_command(int argc, const char* const* argv)
{
    // Every line already ends with CR LF; a text-mode stdout would add another CR.
    set_binary_stdout();
    if (demo_run)
        return run_demo();
    for (const command& c : commands)
        if (c.argc == argc && equal_ignoring_case(argv[1], c.word))
            return c.run(argc, argv);
    if (argc == 3 || argc == 5)
        return report({argv[1], "unknown command (offset, rotation, 1001, 2001, 3001)"});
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
