#include "select_rows.h"

#include <string>

#include "field_calls.h"
#include "table_pass.h"
#include "text_compare.h"

int select_rows(line_reader& in, text_writer& writer, const select_inputs& inputs,
                warning_list& warnings, error_record& err)
{
    const std::string_view value = inputs.value;
    const std::int32_t column = inputs.column;
    const text_reading value_reading = reading_of(value);
    line_field_reader fields(inputs.separator_kind);
    auto select = [&](std::string_view line, text_writer& out) {
        std::string_view text = fields.field(line, column);
        if (text.size() == value.size() &&
            equal_ignoring_case(text, reading_of(text), value, value_reading)) {
            out.write(line);
            out.end_line();
        }
    };
    return run_command_pass(in, writer, select, [](text_writer&) {}, warnings, err);
}

int select_rows_in_files(const select_inputs& inputs, warning_list& warnings,
                         error_record& err)
{
    return run_in_files(select_rows, inputs, true, false, warnings, err);
}
