#pragma once

// The texts of reading, framing and writing a table that placetab writes to a person, in
// English and Japanese side by side (pass_messages.cpp), kept as base/messages.h keeps its
// own.

#include <span>

#include "messages.h"

enum class pass_msg {
    no_file_name_given,
    same_file,
    cannot_tell_same_file,
    standard_output,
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
    utf16_without_mark,
    output_is_other_input,
    cannot_tell_other_input,
    skip_past_end,
    where_chose_none,
    where_column_nowhere,
    where_matched_none,
    where_all_matched,
    where_among_chosen,
    count_
};

// Its catalogue, for say() and say_in() (messages.h).
std::span<const message_entry<pass_msg>> catalogue_of(pass_msg);
