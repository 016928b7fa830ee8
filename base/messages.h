#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "message_locale.h"

// Every text placetab writes to a person, in English and Japanese side by side
// (messages.cpp). A text names its parameters, {path}, {line}; a text without its
// Japanese, or whose two languages name other parameters, does not build.
enum class msg {
    no_file_name_given,
    out_of_memory,
    same_file,
    cannot_tell_same_file,
    usage_line,
    unknown_option,
    unknown_command,
    warning_word,
    skip_lines_takes,
    skip_lines_number,
    skip_to_takes,
    comment_prefix_takes,
    where_once,
    where_takes,
    about_takes,
    view_takes,
    color_by_takes,
    compare_takes,
    scale_takes,
    comment_prefix_alone,
    layout_conflict,
    reading_conflict,
    no_where_converts,
    no_where_writes,
    only_plot_view,
    only_plot_colours,
    only_plot_compare,
    only_rotation_about,
    only_placement_scale,
    only_1001_reads,
    none_given,
    takes_one_argument,
    takes_one_argument_join,
    takes_three_arguments,
    list_short_one,
    list_short,
    list_long,
    entry_spaced_both,
    entry_spaced_first,
    entry_spaced_last,
    entry_too_long,
    standard_output,
    standard_error,
    write_error,
    counted_one,
    counted_many,
    line_number,
    no_such_file,
    permission_denied,
    no_space,
    is_a_folder_reason,
    not_a_folder,
    read_only,
    not_permitted,
    too_many_open,
    name_too_long,
    io_error,
    broken_pipe,
    file_too_large,
    busy,
    exists,
    invalid_argument,
    other_link,
    other_links,
    is_a_folder,
    written_in_place,
    no_new_file,
    permissions_not_given,
    another_users,
    link_target_missing,
    no_open_descriptor,
    is_closed,
    input_file,
    output_file,
    empty_line_ends,
    empty_line_ends_maybe,
    ctrl_z_ends,
    nul_cut_one,
    nul_cut_many,
    utf16_replaced_one,
    utf16_replaced_many,
    gathered_no_room,
    table_no_room,
    line_no_room,
    write_error_because,
    read_error_because,
    skip_to_not_found,
    looks_like_header,
    no_line_has_column_one,
    no_line_has_column,
    count_  // the number of messages
};

// A parameter's value: the user's bytes (a path, a cell), written as they are.
struct message_value {
    std::string_view name;
    std::string_view value;
};

// The language and encoding the messages are written in, chosen once at the start.
void use_message_locale(message_locale locale);
message_locale current_message_locale();

// The message in the chosen language, in its encoding, each {name} replaced by its value.
std::string say(msg id, std::initializer_list<message_value> values = {});
// The same in a given language, in UTF-8: for the catalogue's own checks.
std::string say_in(message_language language, msg id,
                   std::initializer_list<message_value> values = {});
