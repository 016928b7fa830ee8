#pragma once

#include <string>

// What --help prints: the commands, "-", the exit statuses and where to read more; in the
// messages' language and encoding.
std::string usage_text();
// What --version prints: "placetab X.Y.Z".
extern const char version_text[];
