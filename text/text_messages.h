#pragma once

// The texts of values and diagnostics that placetab writes to a person, in English and
// Japanese side by side (text_messages.cpp), kept as base/messages.h keeps its own.

#include <span>

#include "messages.h"

enum class text_msg {
    column_not_whole,
    column_wraps,
    give_header,
    count_
};

// Its catalogue, for say() and say_in() (messages.h).
std::span<const message_entry<text_msg>> catalogue_of(text_msg);
