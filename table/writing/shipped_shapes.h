#pragma once

// The shapes placetab ships, by name.

#include <span>
#include <string_view>

struct shipped_shape {
    const char* name;
    const char* what;  // what it is for, for help write
    const char* text;  // in the shape file's own settings
};

std::span<const shipped_shape> shipped_shapes();
// The shape of that name (ASCII case ignored), or null.
const shipped_shape* shipped_shape_named(std::string_view name);
