/*
 * Words the failures of a pass that ran out of memory, naming what was gathered, the line, or the
 * whole table.
 */
#include "table_pass.h"
#include "messages.h"
#include "pass_messages.h"

#include <string>

int fail_gathered(std::string_view path, const gathered_out_of_memory& gathered, error_record& err)
{
    return fail(err, path, say(pass_msg::gathered_no_room, {{"what", gathered.what()}}));
}

int fail_run_out_of_memory(std::string_view path, const line_run& run, std::uint64_t line_offset,
                           error_record& err)
{
    // Null unless gathered_out_of_memory was caught, so a plain bad_alloc is told by its line.
    if (run.gathered.what)
        return fail_gathered(path, run.gathered, err);
    return fail_out_of_memory(path, line_offset + run.failing_line, err);
}

int fail_out_of_memory(std::string_view path, std::uint64_t line_number, error_record& err)
{
    if (line_number == 0)
        return fail(err, path, say(pass_msg::table_no_room));
    return fail(err, path, say(pass_msg::line_no_room, {{"line", std::to_string(line_number)}}));
}

