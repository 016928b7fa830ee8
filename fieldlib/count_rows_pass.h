#pragma once

// The row count "3001" inside the field library, over streams (fl_count_rows is the same
// over files). Not exported.

#include "error_record.h"
#include "parallel_pass.h"
#include "text_writer.h"
#include "warning.h"

// Writes, for each distinct value of field column (ASCII case ignored, first spelling
// kept, a missing field counting as the empty value), a line "value TAB count" in order of
// first appearance. 0, or -1 with err filled; what the pass saw goes to notes.
int count_rows_pass(pass_input& in, text_writer& out, int column, char separator,
                    table_notes& notes, error_record& err);
