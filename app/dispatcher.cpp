#include "dispatcher.h"

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "column_names.h"
#include "command.h"
#include "commands.h"
#include "diagnostic_text.h"
#include "error_record.h"
#include "exit_status.h"
#include "field_calls.h"
#include "file_policy.h"
#include "message_locale.h"
#include "messages.h"
#include "options.h"
#include "platform.h"
#include "text_compare.h"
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

// Build-time switches: print the arguments; run one fixed rotation job instead of the
// command line.
constexpr bool echo_args = PLACETAB_ECHO_ARGS;
constexpr bool demo_run = PLACETAB_DEMO_RUN;

// The most list entries any numbered command reads; later ones are never split.
constexpr int list_capacity = 4;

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
        say_on_stderr("placetab: " + escape_controls(w.where) + ": " + say(msg::warning_word) +
                      ": " + w.what);
    return exit_success;
}

void echo_arguments(int argc, const char* const* argv)
{
    error_record ignored;
    for (int i = 0; i < argc; ++i)
        write_console_line("argv[" + std::to_string(i) + "] : " + argv[i], ignored);
}

// A text for a reader, its lines ended as the platform ends them.
int print_console_text(std::string_view text)
{
    error_record err;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (write_text_line(text.substr(0, end), err) != 0)
            return -1;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return 0;
}

int print_usage(const command_call&, warning_list&, error_record& err)
{
    return print_console_text(usage_text()) == 0
               ? 0
               : fail(err, say(msg::standard_output), say(msg::write_error));
}

int print_version(const command_call&, warning_list&, error_record& err)
{
    return print_console_text(version_text) == 0
               ? 0
               : fail(err, say(msg::standard_output), say(msg::write_error));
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

std::string unknown_command();

// placetab help WORD, and its other spellings: that command's own help.
int print_command_help(const char* word)
{
    const command_row* c = known_command(word);
    if (!c)
        return report({word, unknown_command()});
    if (print_console_text(in_chosen_language(c->help, c->help_ja)) != 0)
        return report({say(msg::standard_output), say(msg::write_error)});
    return exit_success;
}

// What a known command word given the wrong arguments is told: what it takes, and what
// it got (given: the arguments after the word).
std::string wrong_arguments(const command_row& c, int given)
{
    std::string got = given == 0 ? say(msg::none_given) : std::to_string(given);
    if (c.banner)
        return say(given > 1 ? msg::takes_one_argument_join : msg::takes_one_argument,
                   {{"command", c.word}, {"entries", c.entries}, {"got", got}});
    return say(msg::takes_three_arguments, {{"command", c.word}, {"usage", c.usage}, {"got", got}});
}

// "unknown command (offset, rotation, ...)": the table commands in their order.
std::string unknown_command()
{
    std::string words;
    for (const command_row* c : table_commands())
        words += std::string(c == table_commands().front() ? "" : ", ") + c->word;
    return say(msg::unknown_command, {{"commands", words}});
}

// The name the usage gives entry i of a command's list ("OUTPUT").
std::string entry_name(const command_row& c, int i)
{
    std::string_view names = c.entries;
    for (; i > 0; --i)
        names.remove_prefix(names.find(',') + 1);
    return std::string(names.substr(0, names.find(',')));
}

// That an entry (named name) begins or ends with a space, which is part of it; "" when
// neither.
std::string spaced_entry(std::string_view name, std::string_view text)
{
    if (text.empty())
        return "";
    bool begins = text.front() == ' ', ends = text.back() == ' ';
    if (!begins && !ends)
        return "";
    return say(begins && ends ? msg::entry_spaced_both
               : begins      ? msg::entry_spaced_first
                             : msg::entry_spaced_last,
               {{"entry", name}, {"text", quoted_text(text)}});
}

// The entries of a numbered command's list, and what is amiss with them.
void split_list(const command_row& c, const char* list, bool header, std::string* entries,
                warning_list& warnings)
{
    int count = list_count(list);
    for (int i = 1; i <= count && i <= list_capacity; ++i)
        entries[i - 1] = list_field(list, i);
    std::string entries_count = std::to_string(count), reads = std::to_string(c.reads);
    std::initializer_list<message_value> values = {
        {"count", entries_count}, {"command", c.word}, {"reads", reads}, {"entries", c.entries}};
    if (count < c.least)
        warnings.push_back({shortened(list), say(count == 1 ? msg::list_short_one : msg::list_short,
                                                 values)});
    else if (count > c.reads)
        warnings.push_back({shortened(list), say(msg::list_long, values)});
    // Entries are taken as they stand; a space at an end is most often one typed after a
    // comma. A space among the separators is meant, and a column number skips it anyway.
    for (int i = 0; i < count && i < c.reads; ++i) {
        const std::string& entry = entries[i];
        if (i == c.column_entry || i == c.separators_entry || entry.empty())
            continue;
        if (std::string spaced = spaced_entry(entry_name(c, i), entry); !spaced.empty())
            warnings.push_back({shortened(list), spaced});
    }
    // With a header, COLUMN may be a name: the job finds it on the header line.
    if (c.column_entry >= 0 && c.column_entry < count &&
        !is_column_name(entries[c.column_entry], header))
        read_column_number("COLUMN", entries[c.column_entry], shortened(list), warnings);
}

// --where's value is taken as it stands, as list entries are; a space at an end is most
// often one typed after the "=".
void warn_spaced_where(const where_option& where, warning_list& warnings)
{
    if (!where.given || where.value.empty())
        return;
    if (std::string spaced = spaced_entry("VALUE", where.value); !spaced.empty())
        warnings.push_back({"--where", spaced});
}

// A list or parameter entry that a KELVO.DLL of only the six fixed operations would cut
// names another file or value than the one given: refused, never cut.
int refuse_cut_entry(std::string_view list, int entries_read, error_record& err)
{
    int cut = first_cut_entry(list, entries_read);
    if (cut == 0)
        return 0;
    return fail(err, shortened(list),
                say(msg::entry_too_long, {{"entry", std::to_string(cut)},
                                          {"limit", std::to_string(fixed_list_entry_limit)}}));
}

// Standard output or error that is the job's input would take a banner, a rejection or a
// warning into it: refused before anything is written, and nothing said on that stream.
int refuse_streams_as_input(const char* input_path)
{
    error_record err;
    if (refuse_stream_as_input(stderr, say(msg::standard_error), input_path, false, err) != 0)
        return exit_failure;
    if (refuse_stream_as_input(stdout, say(msg::standard_output), input_path, true, err) != 0)
        return report(err);
    return exit_success;
}

// A word of the command line as a shell would take it back.
std::string typed_word(std::string_view word)
{
    if (!word.empty() && word.find_first_of(" \t\"'&|;<>()$`\\*?") == std::string_view::npos)
        return std::string(word);
    std::string quoted = "'";
    for (char ch : word)
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// "placetab W1 W2 ...": a command line to type.
std::string typed_line(const std::vector<std::string_view>& words)
{
    std::string line = "placetab";
    for (std::string_view word : words)
        line += " " + typed_word(word);
    return line;
}

// The parameters given as OUTPUT and OUTPUT as the parameters (placetab offset in.txt
// 2,3,4,10,5,0 out.txt): the failure says so, and gives the line in its order.
void name_swapped_arguments(const command_row& c, const char* const* argv, error_record& err)
{
    if (list_count(argv[4]) != 1 || list_count(argv[3]) < 3)
        return;
    std::string line = typed_line({argv[1], argv[2], argv[4], argv[3]});
    err = {shortened(argv[3]), say(msg::arguments_swapped, {{"given", quoted_text(argv[4])},
                                                            {"command", c.word},
                                                            {"usage", c.usage},
                                                            {"line", line}})};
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
    // A numbered command's list, or the parameters (or columns) after the two paths.
    bool numbered = c.banner != nullptr;
    const char* list = numbered ? argv[2] : c.argc == 5 ? argv[4] : nullptr;
    if (list && refuse_cut_entry(list, numbered ? c.reads : 7, err) != 0)
        return report(err);
    if (numbered) {
        split_list(c, list, options.given.frame.header, entries, warnings);
        call.input_path = entries[0].c_str();
        call.output_path = entries[1].c_str();
        // The paths are opened by what the user typed, not the code page's look-alike.
        remember_typed_entry(call.input_path, list, 0, false);
        remember_typed_entry(call.output_path, list, 1, false);
    } else if (c.argc == 5) {
        call.input_path = argv[2];
        call.output_path = argv[3];
    }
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
    if (status != 0 && c.argc == 5 && !numbered)
        name_swapped_arguments(c, argv, err);
    return finish(status, warnings, err);
}

int run_demo()
{
    const char* const argv[] = {"placetab", "rotation", "RB93MAIN2.txt", "off.txt",
                                "6,7,8,100.0,200.0,90.0"};
    return run_command(*find_command(5, argv[1]), job_options{}, argv, 5, argv);
}

int command_error()
{
    // The usage line is the one diagnostic, even when the console line cannot be printed.
    error_record err;
    write_console_line("Command Error : [0000]", err);
    say_on_stderr("placetab: " + say(msg::usage_line));
    return exit_command_error;
}

// An option after the command word (placetab offset --header ...) is no option there: the
// job is refused, and told the line with its options first. argv[1 .. first) are the
// options before the word; words, the program name, the word and what follows it.
int refuse_late_options(const char* const* argv, int first,
                        const std::vector<const char*>& words, error_record& err)
{
    std::vector<std::string_view> options(argv + 1, argv + first), rest;
    const char* late = nullptr;
    for (std::size_t k = 2; k < words.size(); ++k) {
        std::string_view word = words[k];
        if (word.size() >= 2 && word[0] == '-' && word != "--") {
            // Read as the only option of a command line: known when it is taken whole.
            const char* probe[] = {"placetab", words[k], k + 1 < words.size() ? words[k + 1] : ""};
            int probe_count = k + 1 < words.size() ? 3 : 2;
            job_options read;
            int next = read_options(probe_count, probe, is_program_word, read);
            if (!read.unknown && !read.after_dashes && next > 1) {
                if (!late)
                    late = words[k];
                for (int i = 1; i < next; ++i)
                    options.push_back(words[k + static_cast<std::size_t>(i) - 1]);
                k += static_cast<std::size_t>(next - 2);
                continue;
            }
        }
        rest.push_back(word);
    }
    if (!late)
        return 0;
    options.push_back(words[1]);
    options.insert(options.end(), rest.begin(), rest.end());
    return fail(err, late, say(msg::options_first, {{"line", typed_line(options)}}));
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
    if (count >= 2 && !options.after_dashes && known_command(words[1])) {
        error_record err;
        if (refuse_late_options(argv, first, words, err) != 0)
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
        return report({words[1], unknown_command()});
    }
    if (known) {
        error_record ignored;
        write_console_line("Command Error : [0000]", ignored);
        say_on_stderr("placetab: " + wrong_arguments(*known, count - 2));
        return exit_command_error;
    }
    return command_error();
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
        return report({argc > 1 ? argv[1] : "placetab", say(msg::out_of_memory)});
    }
}
