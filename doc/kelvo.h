/* kelvo.h: KELVO.DLL's six fixed operations, for C programs that call it. Link with
   libkelvo.a (MinGW) or an import library made from kelvo.def: the operations are
   exported by ordinal only, cdecl. README.txt ("KELVO.DLL for C programs") says what
   each does and how large a buffer each writes (256, 257 and 2025 bytes). placetab's own
   operations (ordinals 10 and up) are looked up at run time and change with placetab:
   their records are not part of this interface. */
#ifndef KELVO_H
#define KELVO_H

#ifdef __cplusplus
extern "C" {
#endif

/* Separator kinds of fl_line_count and fl_line_field_kind. */
enum { fl_separator_comma = 1, fl_separator_tab = 2 };

/* The row count "3001" over files: for each distinct value of field column, a line
   "value TAB count", in order of first appearance.                        ordinal 3 */
void fl_count_rows(const char* input_path, int column, const char* output_path, int kind,
                   int line_size);
/* Field n (from 1) of a comma-separated list into out, NUL-ended.           ordinal 4 */
void fl_list_field(const char* list, int n, char* out);
/* Fields of a comma-separated list.                                         ordinal 5 */
int fl_list_count(const char* list);
/* Field n of a line under a separator kind into out.                        ordinal 6 */
void fl_line_field_kind(const char* line, int n, char* out, int kind);
/* Fields of a line under a separator kind.                                  ordinal 7 */
int fl_line_count(const char* line, int kind);
/* Field n of a TAB-separated line into out.                                 ordinal 9 */
void fl_line_field(const char* line, int n, char* out);

#ifdef __cplusplus
}
#endif

#endif
