/* kelvo_client.exe: a program written against KELVO.DLL's fixed interface alone, its six
   operations imported by ordinal with the prototypes of kelvo.h, cdecl. It runs
   their cases and says "ok", or each failure on a line of its own; exit status 0 or 1.
   Run in a folder holding points.txt (the example table), for the row count. */
#include <stdio.h>
#include <string.h>

#include "kelvo.h"

static int failures = 0;

static void expect_text(const char* what, const char* got, const char* want)
{
    if (strcmp(got, want) != 0) {
        printf("FAIL: %s: got \"%s\", want \"%s\"\n", what, got, want);
        ++failures;
    }
}

static void expect_int(const char* what, int got, int want)
{
    if (got != want) {
        printf("FAIL: %s: got %d, want %d\n", what, got, want);
        ++failures;
    }
}

/* A field longer than the buffer: cut at buffer - 1 bytes, the guard bytes after the
   buffer untouched, the text unchanged. */
static void expect_cut(const char* what, int which, size_t buffer)
{
    static char text[4000], before[4000], out[4100];
    memset(text, 'x', 3000);
    strcpy(text + 3000, "\t,y");
    strcpy(before, text);
    memset(out, '#', sizeof out);
    if (which == 4)
        fl_list_field(text, 1, out);
    else if (which == 9)
        fl_line_field(text, 1, out);
    else
        fl_line_field_kind(text, 1, out, 2);
    expect_int(what, (int)strlen(out), (int)buffer - 1);
    for (size_t i = buffer; i < buffer + 64; ++i)
        if (out[i] != '#') {
            printf("FAIL: %s: wrote past its buffer at %u\n", what, (unsigned)i);
            ++failures;
            break;
        }
    expect_text(what, strcmp(text, before) == 0 ? "unchanged" : "changed", "unchanged");
}

int main(void)
{
    const char* params = "6,7,8,100.0,200.0,90.0";
    const char* want[] = {"6", "7", "8", "100.0", "200.0", "90.0"};
    char field[2100];
    int n;
    expect_int("list count", fl_list_count(params), 6);
    for (n = 1; n <= 6; ++n) {
        fl_list_field(params, n, field);
        expect_text("list field", field, want[n - 1]);
    }
    expect_text("the list after the calls", params, "6,7,8,100.0,200.0,90.0");
    expect_int("empty list", fl_list_count(""), 0);
    expect_int("empty fields", fl_list_count("a,,b,"), 4);
    fl_list_field("a,,b,", 2, field);
    expect_text("an empty field", field, "");
    fl_list_field("a,b", 9, field);
    expect_text("a field number beyond the count", field, "");
    fl_list_field("a,b", 0, field);
    expect_text("field number 0", field, "");

    expect_int("line count", fl_line_count("P001\tBASE\t1.5\t-2\t90\tok", 2), 6);
    expect_int("line count by commas", fl_line_count("a,b\tc", 1), 2);
    fl_line_field("P001\tBASE\t1.5\t-2\t90\tok", 3, field);
    expect_text("line field", field, "1.5");
    fl_line_field_kind("P001\tBASE\t1.5\t-2\t90\tok", 6, field, 2);
    expect_text("line field of a kind", field, "ok");
    fl_line_field("a\t\tb", 2, field);
    expect_text("an empty line field", field, "");
    fl_line_field("a\tb", -1, field);
    expect_text("a negative field number", field, "");

    expect_cut("a list field of 3000 bytes", 4, 256);
    expect_cut("a line field of 3000 bytes", 9, 257);
    expect_cut("a line field of a kind of 3000 bytes", 6, 2025);

    /* The whole row count, with nothing reported back. */
    remove("counts.txt");
    fl_count_rows("points.txt", 2, "counts.txt", 2, 2048);
    {
        FILE* counts = fopen("counts.txt", "rb");
        char got[256] = "";
        size_t size = counts ? fread(got, 1, sizeof got - 1, counts) : 0;
        got[size] = '\0';
        if (counts)
            fclose(counts);
        expect_text("3001 through ordinal 3", got, "BASE\t1\r\nARM\t2\r\n");
    }

    if (failures == 0)
        printf("ok\n");
    return failures == 0 ? 0 : 1;
}
