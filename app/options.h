#pragma once

// The options given before the command word, as typed.

#include <string>

#include "command.h"
#include "error_record.h"

struct job_options {
    command_options given;
    const char* reading_option = nullptr;  // "--csv" or "--aligned", as given
    const char* unknown = nullptr;         // the first option not known
    const char* conflict = nullptr;        // a second reading option
    const char* conflict_with = nullptr;   // ... and the one it cannot go with
    const char* bad = nullptr;             // the first option with a wrong value
    std::string bad_reason;                // ... and what is wrong with it
    // The options given, for the ones that go together with no other.
    const char* skip_option = nullptr;     // --skip-lines or --skip-to
    const char* comment_option = nullptr;  // --pass-comments or --skip-comments
    const char* prefix_option = nullptr;   // --comment-prefix, as typed
    const char* decimal_option = nullptr;  // --decimal-comma
    bool after_dashes = false;             // "--" ended them: what follows is words
};

// What an unknown option is told.
std::string unknown_option();

// Reads the leading arguments that begin with "-", up to the command word, into options;
// gives the index of the first argument after them. A lone "-" is a word, "--" ends the
// options, and a word is_word() knows (--help, --version) ends them too.
int read_options(int argc, const char* const* argv, bool (*is_word)(const char*),
                 job_options& options);

// Options the command cannot take, or that cannot go together: the failure to report.
int check_options(const command_row& c, const job_options& options, error_record& err);
