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

int report_unknown_command(const char* word)
{
    return report({word, "unknown command"});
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
        if (write_console_line(rejection_message, console_err) != 0)
            report(console_err);
        return report(err);
    }
    int status = rewrite_rows(input_path, output_path, transform, params, err);
    if (echo_args)
        echo_summary(params);
    return status == 0 ? exit_success : report(err);
}

enum class numbered_command { convert, select, count };

int run_numbered_command(numbered_command command, int argc, const char* const* argv)
{
    static constexpr std::string_view banners[] = {
        "[1001] : File Token Convert", "[2001] : Select Sidet", "[3001] : Count Rowt"};
    const char* list = argv[2];
    std::size_t list_length = std::strlen(list);
    int count = fl_list_count(list, list_length);
    if (echo_args)
        echo_arguments(argc, argv);
    error_record err;
    if (write_console_line(banners[static_cast<int>(command)], err) != 0)
        return report(err);

    // Entries the list lacks are the empty text.
    std::string list_fields[list_field_capacity];
    for (int i = 1; i <= count && i <= list_field_capacity; ++i)
        list_fields[i - 1] = list_field(list, list_length, i);
    const char* input_path = list_fields[0].c_str();
    const char* output_path = list_fields[1].c_str();

    int status = 0;
    switch (command) {
    case numbered_command::convert:
        status = convert_file(input_path, output_path, list_fields[2], err);
        break;
    case numbered_command::select:
        status = select_rows(input_path, output_path, integer_value(list_fields[2]),
                             list_fields[3], fl_separator_tab, err);
        break;
    case numbered_command::count: {
        fl_error library_err;
        status = fl_count_rows(input_path, integer_value(list_fields[2]), output_path,
                               fl_separator_tab, 2048, &library_err);
        if (status != 0)
            fail(err, library_err.path_index == 1 ? input_path : output_path,
                 library_err.reason);
        break;
    }
    }
    return status == 0 ? exit_success : report(err);
}

int run_demo()
{
    return run_point_command(point_transform::rotation, "RB93MAIN2.txt", "off.txt",
                             "6,7,8,100.0,200.0,90.0");
}

}  // namespace

int dispatch(int argc, const char* const* argv)
{
    // Every line already ends with CR LF; a text-mode stdout would add another CR.
    set_binary_stdout();
    if (demo_run)
        return run_demo();
    if (argc == 3) {
        const char* word = argv[1];
        if (equal_ignoring_case(word, "1001"))
            return run_numbered_command(numbered_command::convert, argc, argv);
        if (equal_ignoring_case(word, "2001"))
            return run_numbered_command(numbered_command::select, argc, argv);
        if (equal_ignoring_case(word, "3001"))
            return run_numbered_command(numbered_command::count, argc, argv);
        return report_unknown_command(word);
    }
    if (argc == 5) {
        const char* word = argv[1];
        if (equal_ignoring_case(word, "offset"))
            return run_point_command(point_transform::offset, argv[2], argv[3], argv[4]);
        if (equal_ignoring_case(word, "rotation"))
            return run_point_command(point_transform::rotation, argv[2], argv[3], argv[4]);
        return report_unknown_command(word);
    }
    error_record err;
    if (write_console_line("Command Error : [0000]", err) != 0)
        report(err);
    return exit_command_error;
}
