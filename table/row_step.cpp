#include "row_step.h"

#include "chunk_job.h"

bool header_after(row_step& step, std::string_view line, line_place at, std::string& made)
{
    std::string written;
    text_writer out({parallel_detail::append_output, &written}, "", 4096);
    step.header(line, at, out);
    error_record ignored;
    out.finish(ignored);
    std::size_t end = written.find('\n');
    if (end == std::string::npos)
        return false;
    made = written.substr(0, end);
    if (!made.empty() && made.back() == '\r')
        made.pop_back();
    return true;
}
