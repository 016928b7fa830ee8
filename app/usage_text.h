#pragma once

// What --help prints: the commands, "-", the exit statuses and where to read more.
extern const char usage_text[];
// What --version prints: "placetab X.Y.Z".
extern const char version_text[];
