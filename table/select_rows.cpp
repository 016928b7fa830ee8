/*
 * Copies the lines of a table whose field in one column equals a value, with the header line, if
 * there is one, passed through first. The pass hands each line to a selection state, which surveys
 * the column while it compares. States are joined with merge(), and after() adds the survey's
 * warnings. The same pass runs on an open input or on the files named in the inputs.
 */
#include "select_rows.h"

#include <string>

#include "column_survey.h"
#include "field_calls.h"
#include "file_policy.h"
#include "parallel_pass.h"
#include "text_compare.h"

namespace {

// The lines whose field in the column equals the value; nothing kept from line to line
// but the field's buffer and what the column's cells say about the table.
class selection {
public:
    // The value and path are kept as views, so their text must outlive the state. The value's
    // reading is worked out once here, not again for each line.
    selection(const select_inputs& inputs, std::string_view input_path, warning_list& warnings)
        : value_(inputs.value),
          column_(inputs.column),
          start_(inputs.header),
          value_reading_(reading_of(inputs.value)),
          fields_(inputs.separator_kind),
          column_cells_(inputs.column),
          input_path_(input_path),
          warnings_(&warnings)
    {
    }

    void starts_table() { start_.starts_table(); }

    void line(std::string_view line, std::uint64_t number, text_writer& out)
    {
        // Returns before the survey and the comparison, so a header is written even if its cell
        // differs from the value, and it is not counted among the column's cells.
        if (start_.is_header(number)) {
            out.write_line(line);
            return;
        }
        std::string_view text = fields_.field(line, column_);
        // Sees cells that do not match as well, as the warnings concern the whole column.
        column_cells_.see(text, start_.is_line_one(number), [&] { return fields_.count(line); });
        // Ignoring ASCII case never changes a length, so unequal sizes settle it cheaply: Bottom
        // and bottom (6 and 6) go on to be compared, while a cell of 7 bytes is dropped before
        // reading_of is called.
        if (text.size() == value_.size() &&
            equal_ignoring_case(text, reading_of(text), value_, value_reading_))
            out.write_line(line);
    }
    // The survey is the one thing gathered across lines, and it is joined without the line offset.
    void merge(selection&& later, std::uint64_t) { column_cells_.merge(later.column_cells_); }
    void after(text_writer&) { column_cells_.add_warnings(input_path_, *warnings_); }

private:
    std::string_view value_;
    std::int32_t column_;
    table_start start_;
    text_reading value_reading_;
    line_field_reader fields_;
    column_survey column_cells_;
    std::string_view input_path_;
    warning_list* warnings_;
};

}  // namespace

int select_rows(pass_input& in, text_writer& out, const select_inputs& inputs,
                warning_list& warnings, error_record& err)
{
    return run_command_pass<selection>(
        in, out, [&] { return selection(inputs, in.path, warnings); }, warnings, err);
}

int select_rows_in_files(const select_inputs& inputs, warning_list& warnings,
                         error_record& err)
{
    return run_in_files(select_rows, inputs, true, false, warnings, err);
}
