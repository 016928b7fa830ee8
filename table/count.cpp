#include <cstdint>
#include <string>

#include "column_survey.h"
#include "commands.h"
#include "field_calls.h"
#include "fieldlib.h"
#include "table_notes.h"
#include "text_values.h"

// placetab 3001 INPUT,OUTPUT,COLUMN: the field library counts, whole (fl_count_rows_job);
// its failure becomes err, what its pass saw becomes warnings.

namespace {

struct count_inputs {
    const char* input_path;
    const char* output_path;
    std::int32_t column;
    bool header;  // line 1 names the columns: not counted
};

int count_rows_in_files(const count_inputs& inputs, warning_list& warnings, error_record& err)
{
    fl_count_report report{};
    const fl_error& library_err = report.error;
    const field_call_table& calls = field_calls();
    if (!calls.reports && inputs.header)
        return fail(err, "KELVO.DLL", "it has only the six fixed operations, so 3001 cannot "
                                      "leave out a header line (--header)");
    int status = calls.count_rows(inputs.input_path, inputs.column, inputs.output_path,
                                  fl_separator_tab, 2048, inputs.header ? fl_count_header : 0,
                                  &report);
    if (!calls.reports)
        warnings.push_back({"KELVO.DLL", "it has only the six fixed operations, so 3001 "
                                         "reports no failure and no warning of its own"});
    if (report.looks_like_header)
        warnings.push_back({inputs.input_path, looks_like_header_warning});
    if (report.column_nowhere)
        warnings.push_back({inputs.input_path, no_line_has(std::to_string(inputs.column),
                                                           report.widest_fields)});
    add_table_warnings({library_err.early_end_line, library_err.early_end_unsure != 0,
                        library_err.ctrl_z_line, library_err.nul_cut_lines,
                        library_err.first_nul_cut_line},
                       inputs.input_path, warnings);
    if (library_err.output_warning[0] != '\0')
        warnings.push_back({inputs.output_path, library_err.output_warning});
    if (status == 0)
        return 0;
    return fail(err, library_err.path_index == 1 ? inputs.input_path : inputs.output_path,
                library_err.reason);
}

int run_count(const command_call& call, warning_list& warnings, error_record& err)
{
    return count_rows_in_files({call.input_path, call.output_path, integer_value(call.entries[2]),
                                call.options.frame.header},
                               warnings, err);
}

}  // namespace

const command_row count_command = {
    .argc = 3, .word = "3001", .banner = "[3001] : Count Rowt", .entries = "INPUT,OUTPUT,COLUMN",
    .reads = 3, .least = 3, .column_entry = 2, .run = run_count};
