#pragma once

// A numbered command's list of entries ("IN,OUT,2,ARM") and the parameters after a
// command's paths, as typed: split, and what is amiss with them told before the job runs.

#include <string>
#include <string_view>

#include "command.h"
#include "error_record.h"
#include "warning.h"

// The most list entries any numbered command reads; later ones are never split.
constexpr int list_capacity = 4;

// The entries of a numbered command's list into entries (list_capacity of them), and
// what is amiss with them (too few, too many, a space at an end, COLUMN no column) into
// warnings. With a header, COLUMN may be a name.
void split_list(const command_row& c, const char* list, bool header, std::string* entries,
                warning_list& warnings);

// --where's VALUE with a space at an end: warned of, as a list entry is.
void warn_spaced_where(const where_option& where, warning_list& warnings);

// A list or parameter entry that a KELVO.DLL of only the six fixed operations would cut:
// refused, never cut. 0, or -1 with err filled.
int refuse_cut_entry(std::string_view list, int entries_read, error_record& err);

// What a known command word given the wrong arguments is told: what it takes, and what
// it got (given: the arguments after the word).
std::string wrong_arguments(const command_row& c, int given);
