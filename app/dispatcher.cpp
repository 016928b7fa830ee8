#include "dispatcher.h"

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "command_list.h"
#include "diagnostic_text.h"
#include "commands.h"
#include "error_record.h"
#include "exit_status.h"
#include "file_policy.h"
#include "message_locale.h"
#include "messages.h"
#include "table_messages.h"
#include "pass_messages.h"
#include "app_messages.h"
#include "options.h"
#include "platform.h"
#include "text_compare.h"
#include "typed_line.h"
#include "usage_text.h"
#include "warning.h"

namespace {

// Build-time switches: print the arguments; run one fixed rotation job instead of the
// command line.
constexpr bool echo_args = PLACETAB_ECHO_ARGS;
constexpr bool demo_run = PLACETAB_DEMO_RUN;

// One line for a person on standard error.
void say_on_stderr(const std::string& line)
{
    write_message_line(stderr, line);
}

int report(const error_record& err)
{
    say_on_stderr("placetab: " + escape_controls(err.path) + ": " + err.reason);
    return exit_failure;
}

// A job that was done says what it passed over; a failed one says only why it failed.
int finish(int status, const warning_list& warnings, const error_record& err)
{
    if (status != 0)
        return report(err);
    for (const warning& w : warnings)
        say_on_stderr("placetab: " + escape_controls(w.where) + ": " + say(app_msg::warning_word) +
                      ": " + w.what);
    return exit_success;
}

void echo_arguments(int argc, const char* const* argv)
{
    error_record ignored;
    for (int i = 0; i < argc; ++i)
        write_console_line("argv[" + std::to_string(i) + "] : " + argv[i], ignored);
}

// The program's own words, beside the table commands.
constexpr command_row program_words[] = {
    {.argc = 2, .word = "--help", .run = print_usage, .takes_options = false},
    {.argc = 2, .word = "-h", .run = print_usage, .takes_options = false},
    {.argc = 2, .word = "/?", .run = print_usage, .takes_options = false},
    {.argc = 2, .word = "--version", .run = print_version, .takes_options = false},
};

const command_row* find_command(int argc, const char* word)
{
    for (const command_row* c : table_commands())
        if (c->argc == argc && equal_ignoring_case(word, c->word))
            return c;
    for (const command_row& c : program_words)
        if (c.argc == argc && equal_ignoring_case(word, c.word))
            return &c;
    return nullptr;
}

bool is_program_word(const char* word)
{
    return find_command(2, word) != nullptr;
}

bool is_help_word(const char* word)
{
    return equal_ignoring_case(word, "--help") || equal_ignoring_case(word, "-h") ||
           equal_ignoring_case(word, "/?");
}

// A table command of that word, whatever its arguments.
const command_row* known_command(const char* word)
{
    for (const command_row* c : table_commands())
        if (equal_ignoring_case(word, c->word))
            return c;
    return nullptr;
}

// placetab help WORD, and its other spellings: that command's own help.
int print_command_help(const char* word)
{
    const command_row* c = known_command(word);
    if (!c)
        return report({word, say(app_msg::unknown_command, {{"commands", command_words()}})});
    if (print_text(in_chosen_language(c->help, c->help_ja)) != 0)
        return report({say(pass_msg::standard_output), say(app_msg::write_error)});
    return exit_success;
}

// Standard output or error that is the job's input would take a banner, a rejection or a
// warning into it: refused before anything is written, and nothing said on that stream.
int refuse_streams_as_input(const char* input_path)
{
    error_record err;
    if (refuse_stream_as_input(stderr, say(app_msg::standard_error), input_path, false, err) != 0)
        return exit_failure;
    if (refuse_stream_as_input(stdout, say(pass_msg::standard_output), input_path, true, err) != 0)
        return report(err);
    return exit_success;
}

bool no_word(const char*)
{
    return false;
}

// A job's step read as a command line is: its options, then its word. The table's options
// are the job's alone.
int read_job_step(int argc, const char* const* argv, step_line& step, error_record& err)
{
    job_options options;
    step.word = read_options(argc, argv, no_word, options);
    step.options = options.given;
    step.row = step.word < argc ? step_row(argv[step.word]) : nullptr;
    if (options.unknown)
        return fail(err, options.unknown, unknown_option());
    const char* table_option = options.reading_option  ? options.reading_option
                               : options.decimal_option ? options.decimal_option
                               : options.skip_option    ? options.skip_option
                               : options.comment_option ? options.comment_option
                               : options.prefix_option  ? options.prefix_option
                               : options.given.frame.header ? "--header"
                                                            : nullptr;
    if (table_option)
        return fail(err, table_option, say(app_msg::job_table_option));
    if (!step.row)
        return 0;
    return check_options(*step.row, options, err);
}

// A numbered command prints its banner first, before its list is split; only a standard
// stream that is its input is refused before, so not even the banner goes into the input.
// argv holds the command word and what follows it; all_argv is the whole command line.
int run_command(const command_row& c, const job_options& options, const char* const* argv,
                int all_argc, const char* const* all_argv)
{
    std::string entries[list_capacity];  // entries the list lacks are the empty text
    command_call call{argv, entries, options.given, nullptr, nullptr};
    warning_list warnings;
    error_record err;
    if (check_options(c, options, err) != 0)
        return report(err);
    warn_spaced_where(options.given.where, warnings);
    for (const where_option& more : options.given.more_where)
        warn_spaced_where(more, warnings);
    // A numbered command's list, or the parameters (or columns) after the two paths.
    bool numbered = c.banner != nullptr;
    bool listed = c.argc == 5 && c.paths_at == 2;  // INPUT OUTPUT and a list after them
    const char* list = numbered ? argv[2] : listed ? argv[4] : nullptr;
    if (list && refuse_cut_entry(list, numbered ? c.reads : 7, err) != 0)
        return report(err);
    if (numbered) {
        split_list(c, list, options.given.frame.header, entries, warnings);
        call.input_path = entries[0].c_str();
        call.output_path = entries[1].c_str();
        // The paths are opened by what the user typed, not the code page's look-alike.
        remember_typed_entry(call.input_path, list, 0, false);
        remember_typed_entry(call.output_path, list, 1, false);
    } else if (c.argc >= 4) {
        call.input_path = argv[c.paths_at];
        call.output_path = argv[c.paths_at + 1];
    }
    call.read_step = read_job_step;
    if (call.input_path && *call.input_path) {
        if (int refused = refuse_streams_as_input(call.input_path); refused != exit_success)
            return refused;
    }
    if (numbered) {
        if (echo_args)
            echo_arguments(all_argc, all_argv);
        if (write_console_line(c.banner, err) != 0)
            return report(err);
        if (refuse_empty_paths(call.input_path, call.output_path, err) != 0)
            return report(err);
    }
    int status = c.run(call, warnings, err);
    if (status != 0 && listed)
        name_swapped_arguments(c, argv, err);
    return finish(status, warnings, err);
}

int run_demo()
{
    const char* const argv[] = {"placetab", "rotation", "RB93MAIN2.txt", "off.txt",
                                "6,7,8,100.0,200.0,90.0"};
    return run_command(*find_command(5, argv[1]), job_options{}, argv, 5, argv);
}

// A command line of no command: "Command Error : [0000]", then the one diagnostic, even
// when the console line cannot be printed: the usage line, or what a known word takes.
int command_error(const command_row* known, int given)
{
    error_record ignored;
    write_console_line("Command Error : [0000]", ignored);
    say_on_stderr("placetab: " + (known ? wrong_arguments(*known, given) : say(app_msg::usage_line)));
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
    int first = argc >= 1 ? read_options(argc, argv, is_program_word, options) : 1;
    std::vector<const char*> words = {argc >= 1 ? argv[0] : "placetab"};
    words.insert(words.end(), argv + first, argv + (argc >= 1 ? argc : 1));
    int count = static_cast<int>(words.size());
    // Help for one command: placetab help WORD, --help WORD, -h WORD, WORD --help, WORD -h;
    // after "--" these are words like any other.
    if (!options.after_dashes && count == 3) {
        if (is_help_word(words[1]) || std::string_view(words[1]) == "help")
            return print_command_help(words[2]);
        if (is_help_word(words[2]) && known_command(words[1]))
            return print_command_help(words[1]);
        if (equal_ignoring_case(words[1], "--version"))
            return run_command(*find_command(2, "--version"), options, words.data(), argc, argv);
    }
    // A job's steps are words after its word, options and all.
    if (count >= 2 && !options.after_dashes && known_command(words[1]) && !known_command(words[1])->steps) {
        error_record err;
        if (refuse_late_options(argv, first, words, is_program_word, err) != 0)
            return report(err);
    }
    if (count >= 2 && (!options.after_dashes || known_command(words[1]))) {
        if (const command_row* c = find_command(count, words[1]))
            return run_command(*c, options, words.data(), argc, argv);
    }
    const command_row* known = count >= 2 ? known_command(words[1]) : nullptr;
    if (count == 3 || count == 5) {
        if (options.unknown)
            return report({options.unknown, unknown_option()});
        if (known) {
            say_on_stderr("placetab: " + wrong_arguments(*known, count - 2));
            return exit_failure;
        }
        return report({words[1], say(app_msg::unknown_command, {{"commands", command_words()}})});
    }
    return command_error(known, count - 2);
}

}  // namespace

int dispatch(int argc, const char* const* argv)
{
    remember_typed_arguments(argc, argv);
    use_message_locale(platform_message_locale());
    // The table passes name the line that ran out of memory; this is for what is left.
    try {
        return dispatch_command(argc, argv);
    } catch (const std::bad_alloc&) {
        return report({argc > 1 ? argv[1] : "placetab", say(table_msg::out_of_memory)});
    }
}
