#pragma once

// The texts of the command line (options, lists, words) that placetab writes to a person,
// in English and Japanese side by side (app_messages.cpp), kept as base/messages.h keeps
// its own.

#include <span>

#include "messages.h"

enum class app_msg {
    usage_line,
    unknown_option,
    unknown_command,
    warning_word,
    skip_lines_takes,
    skip_lines_number,
    skip_to_takes,
    comment_prefix_takes,
    option_once,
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
    standard_error,
    write_error,
    options_first,
    arguments_swapped,
    view_too_wide,
    job_table_option,
    job_where,
    split_takes,
    only_write_splits,
    must_match_takes,
    only_join_matches,
    ref_takes,
    only_moves_ref,
    origin_takes,
    only_offset_origin,
    quantities_takes,
    only_count_quantities,
    count_
};

// Its catalogue, for say() and say_in() (messages.h).
std::span<const message_entry<app_msg>> catalogue_of(app_msg);
