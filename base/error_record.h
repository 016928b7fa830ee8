#pragma once

#include <string>
#include <string_view>

// Why a step failed: the path (or other argument) it concerns and the reason. The
// dispatcher turns it into the one diagnostic line "placetab: PATH: reason".
struct error_record {
    std::string path;
    std::string reason;
};

// Fills err and gives -1, so a failing step can end with `return fail(err, path, why);`.
int fail(error_record& err, std::string_view path, std::string_view reason);

// The reason of a failure where memory ran out and nothing more precise can be said.
constexpr const char out_of_memory_reason[] = "out of memory";
