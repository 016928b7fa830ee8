/*
 * Builds the phrases of warnings through say(), which is given a message and its named values.
 */
#include "warning.h"
#include "messages.h"

std::string counted(std::uint64_t count, std::string_view one, std::string_view many,
                    std::string_view first)
{
    if (count == 1)
        return say(msg::counted_one, {{"what", one}, {"first", first}});
    // Any other count, 0 included, takes the wording in many.
    return say(msg::counted_many, {{"count", std::to_string(count)}, {"what", many}, {"first", first}});
}

std::string line_text(std::uint64_t line) { return say(msg::line_number, {{"line", std::to_string(line)}}); }
