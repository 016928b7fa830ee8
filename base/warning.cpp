#include "warning.h"

std::string counted(std::uint64_t count, std::string_view one, std::string_view many,
                    std::string_view first)
{
    if (count == 1)
        return std::string(one) + ": " + std::string(first);
    return std::to_string(count) + " " + std::string(many) + "; first: " + std::string(first);
}
