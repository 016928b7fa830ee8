/*
 * Hands the whole count to the field library in one call, then turns what its error record holds
 * into warnings and, on a nonzero status, into err.
 */
#include "count_rows.h"

#include "field_calls.h"
#include "fieldlib.h"

int count_rows_in_files(const count_inputs& inputs, warning_list& warnings, error_record& err)
{
    // Zeroed, so a library that writes nothing here causes no output warning below.
    fl_error library_err{};
    const field_call_table& calls = field_calls();
    int status = calls.count_rows(inputs.input_path, inputs.column, inputs.output_path,
                                  fl_separator_tab, 2048, &library_err);
    if (!calls.reports)
        warnings.push_back({"KELVO.DLL", "it has only the six fixed operations, so 3001 "
                                         "reports no failure and no warning of its own"});
    add_table_warnings({library_err.early_end_line, library_err.early_end_unsure != 0,
                        library_err.ctrl_z_line, library_err.nul_cut_lines,
                        library_err.first_nul_cut_line},
                       inputs.input_path, warnings);
    if (library_err.output_warning[0] != '\0')
        warnings.push_back({inputs.output_path, library_err.output_warning});
    if (status == 0)
        return 0;
    // Index 1 names the input as the cause; any other value names the output.
    return fail(err, library_err.path_index == 1 ? inputs.input_path : inputs.output_path,
                library_err.reason);
}
