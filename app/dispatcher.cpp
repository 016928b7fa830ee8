#include "dispatcher.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "convert_file.h"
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
    std::fprintf(stderr, "placetab: %s: %s\n", err.path.c_str(), err.reason.c_str());
    return exit_failure;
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
    error_record err;
    if (parse_placement_params(parameter_text, params, err) != 0) {
        error_record console_err;
        write_console_line(rejection_message, console_err);
        return report(err);
    }
    int status = rewrite_rows(input_path, output_path, transform, params, err);
    if (echo_args)
        echo_summary(params);
    return status == 0 ? exit_success : report(err);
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

int run_convert(const list_entries& list, error_record& err)
{
    return convert_file(list.field[0].c_str(), list.field[1].c_str(), list.field[2], err);
}

int run_select(const list_entries& list, error_record& err)
{
    return select_rows(list.field[0].c_str(), list.field[1].c_str(),
                       integer_value(list.field[2]), list.field[3], fl_separator_tab, err);
}

int run_count(const list_entries& list, error_record& err)
{
    const char* input_path = list.field[0].c_str();
    const char* output_path = list.field[1].c_str();
    fl_error library_err;
    if (fl_count_rows(input_path, integer_value(list.field[2]), output_path, fl_separator_tab,
                      2048, &library_err) == 0)
        return 0;
    return fail(err, library_err.path_index == 1 ? input_path : output_path,
                library_err.reason);
}

// A numbered command: banner first, then its list split and the command run.
int run_numbered_command(std::string_view banner,
                         int (*run)(const list_entries&, error_record&), int argc,
                         const char* const* argv)
{
    const char* list = argv[2];
    std::size_t list_length = std::strlen(list);
    int count = fl_list_count(list, list_length);
    if (echo_args)
        echo_arguments(argc, argv);
    error_record err;
    if (write_console_line(banner, err) != 0)
        return report(err);
    list_entries entries;
    for (int i = 1; i <= count && i <= list_field_capacity; ++i)
        entries.field[i - 1] = list_field(list, list_length, i);
    return run(entries, err) == 0 ? exit_success : report(err);
}

int run_convert_command(int argc, const char* const* argv)
{
    return run_numbered_command("[1001] : File Token Convert", run_convert, argc, argv);
}

int run_select_command(int argc, const char* const* argv)
{
    return run_numbered_command("[2001] : Select Sidet", run_select, argc, argv);
}

int run_count_command(int argc, const char* const* argv)
{
    return run_numbered_command("[3001] : Count Rowt", run_count, argc, argv);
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
    error_record err;
    if (write_console_line("Command Error : [0000]", err) != 0)
        report(err);
    std::fputs("placetab: usage: placetab COMMAND ARGUMENTS...; try 'placetab --help'\n",
               stderr);
    return exit_command_error;
}

}  // namespace

int dispatch(int argc, const char* const* argv)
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
