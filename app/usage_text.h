#pragma once

#include <string>
#include <string_view>

#include "command.h"
#include "warning.h"

// What --help prints: the commands, "-", the exit statuses and where to read more; in the
// messages' language and encoding.
std::string usage_text();
// What --version prints: "placetab X.Y.Z".
extern const char version_text[];

// A text for a reader on standard output, its lines ended as the platform ends them: 0,
// or -1 when it cannot be written.
int print_text(std::string_view text);
// The runs of --help and --version.
int print_usage(const command_call&, warning_list&, error_record& err);
int print_version(const command_call&, warning_list&, error_record& err);
