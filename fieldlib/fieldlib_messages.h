#pragma once

// The texts of the field library (KELVO.DLL) and its counting pass that placetab writes to
// a person, in English and Japanese side by side (fieldlib_messages.cpp), kept as
// base/messages.h keeps its own.

#include <span>

#include "messages.h"

enum class fieldlib_msg {
    and_word,
    values_counted,
    columns_named_alike,
    columns_named_alike_folded,
    columns_named_alike_unspaced,
    no_column_named,
    no_header_line,
    header_one_field,
    count_
};

// Its catalogue, for say() and say_in() (messages.h).
std::span<const message_entry<fieldlib_msg>> catalogue_of(fieldlib_msg);
