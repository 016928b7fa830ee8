#pragma once

// The command line a user meant, told back when the one typed has its parts in another
// order: parameters before OUTPUT, options after the command word.

#include <vector>

#include "command.h"
#include "error_record.h"

// The parameters given as OUTPUT and OUTPUT as the parameters (placetab offset in.txt
// 2,3,4,10,5,0 out.txt): err, a failure already, says so and gives the line in its order.
void name_swapped_arguments(const command_row& c, const char* const* argv, error_record& err);

// An option after the command word is refused, with the line its options first. argv[1 ..
// first) are the options before the word; words, the program name, the word and what
// follows it; is_word, the program's own words. 0, or -1 with err filled.
int refuse_late_options(const char* const* argv, int first, const std::vector<const char*>& words,
                        bool (*is_word)(const char*), error_record& err);
