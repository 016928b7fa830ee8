#include "select_rows.h"

#include <string>

#include "field_calls.h"
#include "file_policy.h"
#include "parallel_pass.h"
#include "text_compare.h"

namespace {

// The lines whose field in the column equals the value; nothing kept from line to line
// but the field's buffer.
class selection {
public:
    explicit selection(const select_inputs& inputs)
        : value_(inputs.value),
          column_(inputs.column),
          value_reading_(reading_of(inputs.value)),
          fields_(inputs.separator_kind)
    {
    }

    void line(std::string_view line, std::uint64_t, text_writer& out)
    {
        std::string_view text = fields_.field(line, column_);
        if (text.size() == value_.size() &&
            equal_ignoring_case(text, reading_of(text), value_, value_reading_)) {
            out.write(line);
            out.end_line();
        }
    }
    void merge(selection&&, std::uint64_t) {}
    void after(text_writer&) {}

private:
    std::string_view value_;
    std::int32_t column_;
    text_reading value_reading_;
    line_field_reader fields_;
};

}  // namespace

int select_rows(pass_input& in, text_writer& out, const select_inputs& inputs,
                warning_list& warnings, error_record& err)
{
    return run_command_pass<selection>(
        in, out, [&] { return selection(inputs); }, warnings, err);
}

int select_rows_in_files(const select_inputs& inputs, warning_list& warnings,
                         error_record& err)
{
    return run_in_files(select_rows, inputs, true, false, warnings, err);
}
