#pragma once

// The row count "3001" inside the field library, over streams (fl_count_rows is the same
// over files). Not exported.

#include "column_survey.h"
#include "error_record.h"
#include "pass_input.h"
#include "row_filter.h"
#include "table_notes.h"
#include "text_writer.h"
#include "warning.h"

// Writes, for each distinct value of field column (ASCII case ignored, first spelling
// kept, a missing field counting as the empty value), a line "value TAB count" in order of
// first appearance. 0, or -1 with err filled; what the pass saw goes to notes.
// A header line (in.frame) is not counted.
struct count_pass_inputs {
    int column;
    char separator;
    row_filter where = {};  // only the lines it chooses are counted
};
// survey (when not null) gets what the column's cells say about the table, and where_seen
// (when not null) the --where filter as it saw the rows.
int count_rows_pass(pass_input& in, text_writer& out, const count_pass_inputs& inputs,
                    table_notes& notes, column_survey* survey, error_record& err,
                    row_filter* where_seen = nullptr);
