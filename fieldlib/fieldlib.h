#pragma once

// The field library: all splitting of text into fields, and the row count "3001". A C
// interface (the C calling convention, cdecl), built as KELVO.DLL on Windows and reached
// by ordinal; doc/kelvo.md states it for other programs.
//
// A list is split at commas, a data line at TABs (separator kind 2; kind 1 is the comma).
// The empty text has no field; otherwise the fields are the texts between separators,
// empty ones kept ("a,,b" has 3, "a," 2). Field numbers count from 1; a number outside 1
// to the count gives the empty text. No operation changes the text it is given.

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { fl_separator_comma = 1, fl_separator_tab = 2 };
// The byte that ends a field under a kind (any other kind is TAB's).
static inline char fl_separator_byte(int kind)
{
    return kind == fl_separator_comma ? ',' : '\t';
}

// The fixed interface, ordinals 3 to 9. Texts end at their NUL; a field is written with
// its NUL into the caller's buffer, cut to the smallest buffer its callers pass.
enum {
    fl_list_field_buffer = 256,        // fl_list_field writes at most 255 bytes and NUL
    fl_line_field_buffer = 257,        // fl_line_field: 256 and NUL
    fl_line_field_kind_buffer = 2025,  // fl_line_field_kind: 2024 and NUL
};
int fl_list_count(const char* list);                                     // ordinal 5
void fl_list_field(const char* list, int n, char* out);                  // ordinal 4
int fl_line_count(const char* line, int kind);                           // ordinal 7
void fl_line_field(const char* line, int n, char* out);                  // ordinal 9
void fl_line_field_kind(const char* line, int n, char* out, int kind);   // ordinal 6
// The whole row count "3001" over the two files; reports nothing back.   // ordinal 3
void fl_count_rows(const char* input_path, int column, const char* output_path, int kind,
                   int line_size);

// This program's own calls, ordinals 10 and up: texts as a pointer and a length, buffers
// with their capacity, and what fl_count_rows_report saw.

// What fl_count_rows_report reports: when it fails, which of its two paths (1 input, 2
// output) and the reason; in every case what its table pass saw besides the lines it
// counted, for the caller to warn about (line numbers from 1, 0 for none).
struct fl_error {
    int path_index;
    char reason[256];
    unsigned long long early_end_line;  // an empty line that ended the table before more lines
    int early_end_unsure;               // ... or before input not looked at
    unsigned long long ctrl_z_line;     // the line of a Ctrl-Z that ended the input before data
    unsigned long long nul_cut_lines;   // lines whose text was cut at a NUL byte
    unsigned long long first_nul_cut_line;
    char output_warning[256];  // what was passed over about the output path, or empty
};

// All fields of a data line in one pass: the end offset of each of the first capacity   //
// fields into ends (field i spans from the end of field i - 1 plus one, or 0, to          //
// ends[i - 1]). Gives the field count, which may exceed capacity.                 ordinal 10
int fl_line_fields(const char* line, size_t length, int kind, size_t* ends, int capacity);
// Fields of a comma-separated list ("6,7,8,100.0,200.0,90.0" gives 6).            ordinal 11
int fl_list_count_len(const char* list, size_t length);
// Field n of a list into out: at most capacity - 1 bytes, then NUL, and always written
// (capacity 0 writes nothing). Gives the field's whole length, so a caller whose buffer
// was too small can ask again with a larger one.                                  ordinal 12
size_t fl_list_field_len(const char* list, size_t length, int n, char* out, size_t capacity);
// Fields of a data line under a separator kind.                                   ordinal 13
int fl_line_count_len(const char* line, size_t length, int kind);
// Field n of a TAB-separated data line, written as fl_list_field_len writes.       ordinal 14
size_t fl_line_field_len(const char* line, size_t length, int n, char* out, size_t capacity);
// Field n of a data line under a separator kind, written so.                      ordinal 15
size_t fl_line_field_kind_len(const char* line, size_t length, int n, char* out,
                              size_t capacity, int kind);
// The row count "3001": reads the table at input_path up to its first empty line and
// writes, for each distinct value of field column (ASCII case ignored, first spelling
// kept, a missing field counting as the empty value), a line "value TAB count" in order
// of first appearance. Refuses equal paths. line_size is a hint: lines of any length are
// read whole. 0, or -1 with the reason in err; err (when not null) always gets the
// notes.                                                                          ordinal 16
int fl_count_rows_report(const char* input_path, int column, const char* output_path, int kind,
                         size_t line_size, struct fl_error* err);

// What fl_count_rows_job reports: fl_count_rows_report's notes, and what the column's
// cells say about the table.
struct fl_count_report {
    struct fl_error error;
    int looks_like_header;             // line 1's cell is a name, later ones numbers
    int column_nowhere;                // no line has the column...
    unsigned long long widest_fields;  // ... and the widest has this many fields
};
enum { fl_count_header = 1 };  // flag: line 1 names the columns and is not counted
// fl_count_rows_report with flags, and with the column's report into report (when not
// null).                                                                          ordinal 17
int fl_count_rows_job(const char* input_path, int column, const char* output_path, int kind,
                      size_t line_size, int flags, struct fl_count_report* report);

// How fl_count_rows_framed reads its table. Lines before the table are left out, and so
// are comment lines (the counts hold no line of the table's): the first skip_lines lines,
// or (fl_frame_skip_to) those before the first line that begins with skip_to; then, with
// fl_frame_comments, every line that begins with comment_prefix ("#" when NULL), and with
// fl_count_header too the last of those right before the first data line is the header,
// read without its prefix. With fl_count_header, column_name (when not NULL) names the
// column counted by the header's name instead of column.
// With fl_frame_where, only the lines whose field where_column (or, with a header, the
// one where_column_name names) equals where_value, ASCII case ignored, are counted.
// The reasons and warnings it writes are in English, or with fl_frame_japanese in
// Japanese, in UTF-8 or with fl_frame_shift_jis too in Shift-JIS.
enum {
    fl_frame_skip_to = 2,
    fl_frame_comments = 4,
    fl_frame_where = 8,
    fl_frame_japanese = 16,
    fl_frame_shift_jis = 32,
};
struct fl_table_frame {
    int flags;  // fl_count_header and the fl_frame_ flags
    unsigned long long skip_lines;
    const char* skip_to;
    const char* comment_prefix;
    const char* column_name;
    int where_column;
    const char* where_column_name;
    const char* where_value;
    unsigned long long lines_before;  // set by the call: the input's lines before the table
    // Set by the call: characters of a UTF-16 table that could not be read (written as
    // U+FFFD), and the line of the first.
    unsigned long long replaced_characters;
    unsigned long long first_replaced_line;
    // Set by the call: warnings of its own, each line ended by LF, or empty: that
    // fl_frame_where chose no line (the values the column holds named), that skip_lines
    // left out more lines than the input had.
    char more_warnings[1024];
};
// fl_count_rows_job over a table framed so.                                       ordinal 18
int fl_count_rows_framed(const char* input_path, int column, const char* output_path, int kind,
                         struct fl_table_frame* frame, struct fl_count_report* report);

#ifdef __cplusplus
}
#endif
