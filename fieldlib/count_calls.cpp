// KELVO.DLL's row count calls (ordinals 3, 16, 17 and 18): the C surface over the "3001"
// pass of row_count.cpp, its files opened and its report filled.

#include "row_count.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "column_names.h"
#include "column_survey.h"
#include "error_record.h"
#include "fieldlib.h"
#include "file_policy.h"
#include "messages.h"

namespace {

// text into a fixed buffer of the C interface, cut to fit.
template <std::size_t N>
void copy_text(const std::string& text, char (&buffer)[N])
{
    // One byte is kept for the NUL: with N = 8, seven characters fit whole and an eighth is
    // dropped.
    std::size_t size = text.size() < N ? text.size() : N - 1;
    std::memcpy(buffer, text.data(), size);
    buffer[size] = '\0';
}

}  // namespace

extern "C" void fl_count_rows(const char* input_path, int column, const char* output_path,
                              int kind, int line_size)
{
    // A negative int cast to size_t would become a huge size, so anything below 1 is passed as 0.
    // This call returns nothing and asks for no error, so a failure does not reach its caller.
    fl_count_rows_report(input_path, column, output_path, kind,
                         line_size > 0 ? static_cast<size_t>(line_size) : 0, nullptr);
}

extern "C" int fl_count_rows_report(const char* input_path, int column, const char* output_path,
                                    int kind, size_t line_size, struct fl_error* err)
{
    fl_count_report report{};
    // A caller without err gets no report filled either. With one, the zeroed report is copied
    // back on success too, so err never keeps values from an earlier call.
    int status = fl_count_rows_job(input_path, column, output_path, kind, line_size, 0,
                                   err ? &report : nullptr);
    if (err)
        *err = report.error;
    return status;
}

extern "C" int fl_count_rows_job(const char* input_path, int column, const char* output_path,
                                 int kind, size_t /*line_size*/, int flags,
                                 struct fl_count_report* report)
{
    // The other flags are masked off, as the fields they would refer to are null here. The frame
    // is local: what the framed call writes back into it is dropped, and only the report reaches
    // the caller.
    fl_table_frame frame{flags & fl_count_header, 0, nullptr, nullptr, nullptr, 0, nullptr,
                         nullptr, 0, 0, 0, {}};
    return fl_count_rows_framed(input_path, column, output_path, kind, &frame, report);
}

namespace {

table_frame frame_of(const fl_table_frame* given)
{
    table_frame frame;
    frame.weighs_comment_header = true;
    frame.tab_fields = true;
    if (!given)
        return frame;
    frame.header = (given->flags & fl_count_header) != 0;
    frame.skip_lines = given->skip_lines;
    // Both the flag and a text are needed; a flag with a null skip_to is taken as not given.
    frame.skips_to = (given->flags & fl_frame_skip_to) != 0 && given->skip_to;
    if (frame.skips_to)
        frame.skip_to = given->skip_to;
    if (given->flags & fl_frame_comments) {
        frame.comments = comment_use::skipped;
        // A null or empty prefix leaves the default of table_frame in place.
        if (given->comment_prefix && *given->comment_prefix)
            frame.comment_prefix = given->comment_prefix;
    }
    return frame;
}

}  // namespace

extern "C" int fl_count_rows_framed(const char* input_path, int column, const char* output_path,
                                    int kind, struct fl_table_frame* given,
                                    struct fl_count_report* report)
{
    // Null becomes the empty path, since strings are built from these pointers below and a null
    // would be undefined behaviour there.
    const char* input = input_path ? input_path : "";
    const char* output = output_path ? output_path : "";
    // The library's words in the caller's language (KELVO.DLL has its own choice, English
    // until told).
    if (given)
        use_message_locale({given->flags & fl_frame_japanese ? message_language::japanese
                                                              : message_language::english,
                            given->flags & fl_frame_shift_jis ? message_encoding::shift_jis
                                                              : message_encoding::utf8});
    // These are declared outside the try because they are read after it, also when something was
    // thrown halfway.
    error_record reason;
    table_notes notes;
    column_survey survey(column);
    row_filter where_seen;
    warning_list warnings;
    std::uint64_t lines_before = 0;
    int status;
    // Nothing may be thrown across the C interface.
    try {
        table_job job{input, output, output_naming::compared_with_input, frame_of(given)};
        // A column named on the header is set in inputs once the header is read, before
        // the pass makes its first state.
        count_pass_inputs inputs{column, fl_separator_byte(kind)};
        // names will hold pointers into inputs, so inputs must stay in place until the pass has
        // returned.
        named_columns names(input, inputs.separator);
        if (given && given->column_name && job.frame.header)
            names.add(given->column_name, &inputs.column);
        if (given && (given->flags & fl_frame_where) && given->where_value) {
            inputs.where = row_filter(given->where_column, given->where_value,
                                      given->where_column_name ? given->where_column_name : "");
            // The pointer is taken after the filter has been assigned, from the one inside inputs
            // that the pass reads.
            if (given->where_column_name && job.frame.header)
                names.add(given->where_column_name, &inputs.where.column());
        }
        status = with_table_files(
            job,
            [&](pass_input& in, text_writer& out) {
                // The hook must be in place before the pass starts, as the pass reads the header
                // and needs the column numbers from it.
                in.on_header = names.hook();
                int counted =
                    count_rows_pass(in, out, inputs, notes, &survey, reason, &where_seen);
                lines_before = in.frame.lines_before;
                return counted;
            },
            warnings, reason);
    } catch (...) {
        // Whatever was thrown is reported as lack of memory, under the input's path, which makes
        // path_index 1 below.
        status = -1;
        reason.path = input;
        reason.reason = out_of_memory_reason;
    }
    if (given) {
        // Written on failure as well, with whatever the pass had noted by then; lines_before stays
        // 0 if the pass never returned.
        given->lines_before = lines_before;
        given->replaced_characters = notes.replaced_characters;
        given->first_replaced_line = notes.first_replaced_line;
        warning_list more;
        // A failed job has its own reason to show, so these warnings are gathered for finished
        // jobs only and more_warnings is otherwise set to the empty text.
        if (status == 0) {
            where_seen.add_warning(input, more);
            if (notes.skip_asked != 0)
                add_table_warnings({.skip_asked = notes.skip_asked, .skip_had = notes.skip_had},
                                   input, more);
        }
        std::string lines;
        for (const warning& w : more)
            lines += w.what + "\n";
        copy_text(lines, given->more_warnings);
    }
    if (!report)
        return status;
    fl_error& err = report->error;
    err.early_end_line = notes.early_end_line;
    err.early_end_unsure = notes.early_end_unsure;
    err.ctrl_z_line = notes.ctrl_z_line;
    err.nul_cut_lines = notes.nul_cut_lines;
    err.first_nul_cut_line = notes.first_nul_cut_line;
    // The report has room for one output warning, so only the first is passed on.
    copy_text(warnings.empty() ? std::string() : warnings.front().what, err.output_warning);
    report->looks_like_header = survey.looks_like_header();
    report->column_nowhere = survey.column_nowhere();
    report->widest_fields = survey.widest();
    if (status != 0) {
        // 1 stands for the input and 2 for any other path. When both paths are spelled alike, the
        // answer is 1.
        err.path_index = reason.path == input ? 1 : 2;
        copy_text(reason.reason, err.reason);
    }
    return status;
}
