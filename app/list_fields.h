#pragma once

#include <cstddef>
#include <string>

// Field n of a comma-separated list, whole however long it is; empty when missing.
std::string list_field(const char* list, std::size_t length, int n);
