#pragma once

// The texts of the table commands that placetab writes to a person, in English and
// Japanese side by side (table_messages.cpp), kept as base/messages.h keeps its own.

#include <span>

#include "messages.h"

enum class table_msg {
    out_of_memory,
    cell_missing,
    cell_text,
    cells_not_numbers_one,
    cells_not_numbers_many,
    or_word,
    words_and,  // the last join of a list of command words
    not_a_rule,
    no_rule_one,
    no_rule_many,
    line_and_key,
    turn_takes,
    panel_takes,
    panel_counts,
    panel_too_many,
    panel_pitches,
    fixed_library_header,
    fixed_library_head,
    fixed_library_where,
    fixed_library_silent,
    quote_not_closed,
    quote_split_one,
    quote_split_many,
    quoted_tab_one,
    quoted_tab_many,
    shape_one_header,
    shape_one_header_field,
    shape_one_most,
    shape_one_most_field,
    shape_many_header,
    shape_many_header_field,
    shape_many_most,
    shape_many_most_field,
    da_too_large,
    not_a_column,
    points_gathered,
    rows_held,
    not_drawn_one,
    not_drawn_many,
    outside_view_one,
    outside_view_many,
    plot_takes,
    far_one,
    far_many,
    too_many_labels,
    field_read_as,
    fields_read_as,
    not_whole_one,
    not_whole_many,
    wraps_one,
    wraps_many,
    not_number_one,
    not_number_many,
    not_finite_one,
    not_finite_many,
    six_fields,
    names_no_column,
    line_and_cell,
    rule_nul,
    panel_no_ref,
    panel_ref_is_point,
    empty_record_one,
    empty_record_many,
    aligned_unclosed_one,
    aligned_unclosed_many,
    count_
};

// Its catalogue, for say() and say_in() (messages.h).
std::span<const message_entry<table_msg>> catalogue_of(table_msg);
