/*
 * Runs a step's header call into memory and hands back the first line it wrote, without its line
 * ending.
 */
#include "row_step.h"

#include "byte_buffer.h"
#include "text_writer.h"

bool header_after(row_step& step, std::string_view line, const line_place& at, std::string& made)
{
    byte_buffer store;
    text_writer out(store);
    step.header(line, at, out);
    error_record ignored;
    out.finish(ignored);
    std::string_view written = store.view();
    std::size_t end = written.find('\n');
    // With no newline written, made stays untouched; an empty line still returns true.
    if (end == std::string::npos)
        return false;
    made = std::string(written.substr(0, end));
    if (!made.empty() && made.back() == '\r')
        made.pop_back();
    return true;
}
