#include "select_rows.h"

#include <string>

#include "fieldlib.h"
#include "table_pass.h"
#include "text_compare.h"

int select_rows(const char* input_path, const char* output_path, std::int32_t column,
                std::string_view value, int separator_kind, warning_list& warnings,
                error_record& err)
{
    const text_reading value_reading = reading_of(value);
    std::string field(256, '\0');
    auto select = [&](std::string_view line, text_writer& out) {
        std::size_t length = fl_line_field_kind(line.data(), line.size(), column, field.data(),
                                                field.size(), separator_kind);
        if (length >= field.size()) {
            field.resize(length + 1);
            fl_line_field_kind(line.data(), line.size(), column, field.data(), field.size(),
                               separator_kind);
        }
        std::string_view text(field.data(), length);
        if (text.size() == value.size() &&
            equal_ignoring_case(text, reading_of(text), value, value_reading)) {
            out.write(line);
            out.end_line();
        }
    };
    table_pass_options options{input_path, output_path, true, false};
    table_notes notes;
    int status = run_table_pass(options, select, notes, err);
    add_table_warnings(notes, input_path, warnings);
    return status;
}
