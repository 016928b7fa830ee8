// The head of a table, read before its lines: lines before the table, comment lines, the
// header, and the line numbers said of what follows, over every block size and thread plan.
#include "table_head.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "column_names.h"
#include "memory_streams.h"
#include "run_pass.h"
#include "stream_run.h"

namespace {

using namespace std::string_literals;

// Writes each data line as it stands, the header too, and after the last the data lines'
// numbers as the pass says them ("lines: 3 4"), merged across chunks.
class numbered_lines {
public:
    static constexpr header_use header_line = header_use::copied;

    void line(std::string_view line, const line_place& at, text_writer& out)
    {
        out.write_line(line);
        numbers_.push_back(at.number);
    }
    // A later chunk numbers its lines from its own start, so each number is moved up by
    // line_offset: number 1 with an offset of 2 becomes 3. The later chunk's numbers go at the
    // end, so merges must come in input order for the list to rise.
    void merge(numbered_lines&& later, std::uint64_t line_offset)
    {
        for (std::uint64_t n : later.numbers_)
            numbers_.push_back(n + line_offset);
    }
    // The list is written even when no data line came, as a bare "lines:", so an empty table still
    // leaves a trace in the output.
    void after(text_writer& out)
    {
        std::string text = "lines:";
        for (std::uint64_t n : numbers_)
            text += " " + std::to_string(n);
        out.write_line(text);
    }

private:
    std::vector<std::uint64_t> numbers_;
};

// What one run gave. The header stays empty when the hook was not called, which differs from
// "(none)|0", a call without a header line.
struct head_run {
    int status;
    std::string out;
    table_notes notes;
    std::string header;  // what the hook was given, and "|" and its indent
};

// The context is the string to fill. A null header means that the input had no header line; the
// indent is the number of bytes before the header's text on its line, so "# Ref X" gives "Ref
// X|2".
int note_header(void* context, const std::string_view* header, std::size_t indent, error_record&)
{
    *static_cast<std::string*>(context) =
        (header ? std::string(*header) : "(none)") + "|" + std::to_string(indent);
    return 0;
}

// Runs numbered_lines over the input under one frame and one plan. The frame comes by value, since
// a setting common to all rows is added to it here.
head_run run_head(const std::string& input, table_frame frame, pass_plan plan, std::size_t piece)
{
    memory_source source{input, piece};
    memory_sink sink;
    head_run r{};
    {
        frame.weighs_comment_header = true;
        pass_input in{source.source(), "in.txt", plan, true, frame};
        // The hook writes straight into r, which is declared outside the block and so outlives the
        // pass.
        in.on_header = {note_header, &r.header};
        text_writer writer(sink.sink(), "out.txt", 32);
        error_record err;
        // The lambda gives a fresh numbered_lines each time it is called, so chunks gather their
        // numbers apart until merge() joins them.
        r.status = run_pass<numbered_lines>(in, writer, [] { return numbered_lines(); }, r.notes, err);
        writer.finish(err);
    }
    // The bytes are taken only after finish() and the end of the writer's scope, when nothing more
    // can be written to the sink.
    r.out = sink.bytes;
    return r;
}

table_frame skipping(std::uint64_t lines)
{
    table_frame f;
    f.skip_lines = lines;
    return f;
}

// The text and the skips_to flag are set together: the flag is what says that a text is to be
// looked for.
table_frame skipping_to(std::string_view text, bool header = false)
{
    table_frame f;
    f.skip_to = text;
    f.skips_to = true;
    f.header = header;
    return f;
}

table_frame comments(comment_use use, bool header = false, std::string_view prefix = "#")
{
    table_frame f;
    f.comments = use;
    f.header = header;
    f.comment_prefix = prefix;
    return f;
}

// The same, for a table whose fields end at TABs.
table_frame tabbed(table_frame f)
{
    f.tab_fields = true;
    return f;
}

// Each row runs nine times, under three plans and three piece sizes, and must give the same
// output, header and notes each time. A row that fails under some of them only points at a block,
// chunk or read boundary.
TEST(TableHead, LinesBeforeTheTableCommentsAndTheHeader)
{
    // Far longer than the 16-byte blocks, the 64-byte chunks and the largest piece, so skipping
    // one line has to go on across many reads.
    const std::string long_line(70000, 'p');
    struct row {
        const char* name;
        std::string input;
        table_frame frame;
        std::string want;            // LF-ended here
        std::string header = "";     // the hook's view, with a header
        // The number of the empty line that ended the table, or 0. In "x\nRefs\n\nRef\n1\n",
        // skipping to "Refs", it is 3, and the later lines are not read as data. Empty lines
        // before the table do not count as its end.
        std::uint64_t early_end = 0;
        // The number of the line that holds the Ctrl-Z, or 0. It ends the input even among skipped
        // lines, so a "Ref" after it is not found.
        std::uint64_t ctrl_z = 0;
    };
    const row rows[] = {
        {"two lines skipped, an empty one among them", "pre\n\nA\nB\n", skipping(2), "A\nB\nlines: 3 4\n"},
        {"more lines skipped than there are", "a\nb\n", skipping(5), "lines:\n"},
        {"a line longer than any block skipped", long_line + "\nA\n", skipping(1), "A\nlines: 2\n"},
        {"CR LF before the table", "x\r\n\r\nRef\r\n1\r\n", skipping_to("Ref"), "Ref\n1\nlines: 3 4\n"},
        {"to the first line that begins so", "x\nRefs\n\nRef\n1\n", skipping_to("Refs"),
         "Refs\nlines: 2\n", "", 3},
        {"to a header, which the hook reads", "Date: x\n\nRef\tX\n1\t2\n", skipping_to("Ref", true),
         "Ref\tX\n1\t2\nlines: 4\n", "Ref\tX|0"},
        {"a Ctrl-Z before the table ends the input", "x\x1a\nRef\n"s, skipping_to("Ref"), "lines:\n", "", 0, 1},
        {"comments passed at their place", "# a\n# b\nX\n# c\nY\n", comments(comment_use::passed),
         "# a\n# b\nX\n# c\nY\nlines: 3 5\n"},
        {"comments left out", "# a\nX\n#c\nY\n", comments(comment_use::skipped), "X\nY\nlines: 2 4\n"},
        {"the comment right before the data is the header", "## Unit\n#  Ref X\nR1 1\n# c\nR2 2\n",
         comments(comment_use::skipped, true), "Ref X\nR1 1\nR2 2\nlines: 3 5\n", "Ref X|3"},
        {"... and passed comments before it are written first", "## Unit\n# Ref X\nR1 1\n",
         comments(comment_use::passed, true), "## Unit\nRef X\nR1 1\nlines: 3\n", "Ref X|2"},
        {"a comment of another shape than the line under it is no header",
         "## made by a tool\nRef X\nR1 1\n", comments(comment_use::skipped, true),
         "Ref X\nR1 1\nlines: 3\n", "Ref X|0"},
        {"a prefix of two bytes", "//a\nX\n/x\n", comments(comment_use::skipped, false, "//"),
         "X\n/x\nlines: 2 3\n"},
        {"an empty line after the comments ends the table", "# a\n\nX\n",
         comments(comment_use::skipped), "lines:\n", "", 2},
        {"a header alone, from a comment", "# Ref X\n", comments(comment_use::skipped, true),
         "Ref X\nlines:\n", "Ref X|2"},
        {"no header line for the hook", "", comments(comment_use::skipped, true), "lines:\n", "(none)|0"},
        // The comment that names the columns, never a note or a ruler near it.
        {"a note after the header comment, and no data (a .pos without parts)",
         "### made\n## Side : bottom\n# Ref X\n## End\n", comments(comment_use::skipped, true),
         "Ref X\nlines:\n", "Ref X|2"},
        {"a ruler between the header comment and the data", "#----\n# refdes x\n#----\nU1 1\n",
         comments(comment_use::skipped, true), "refdes x\nU1 1\nlines: 4\n", "refdes x|2"},
        {"... and passed comments keep their order", "## Unit\n# Ref X\n#====\nR1 1\n",
         comments(comment_use::passed, true), "## Unit\n#====\nRef X\nR1 1\nlines: 4\n", "Ref X|2"},
        {"more names than a row whose first columns are empty", "# Ref Val X Y\n   10k 1 2\n",
         comments(comment_use::skipped, true), "Ref Val X Y\n   10k 1 2\nlines: 2\n", "Ref Val X Y|2"},
        {"more words than a header line under them: a comment", "# made by a tool today\nRef X\nR1 1\n",
         comments(comment_use::skipped, true), "Ref X\nR1 1\nlines: 3\n", "Ref X|0"},
        {"a TAB table: a TAB after the prefix is no empty name", "#\tRef\tX\nR1\t1\n",
         tabbed(comments(comment_use::skipped, true)), "Ref\tX\nR1\t1\nlines: 2\n", "Ref\tX|2"},
        {"a TAB table: names written with spaces become its fields", "#  Ref  X \nR1\t\n",
         tabbed(comments(comment_use::skipped, true)), "Ref\tX\nR1\t\nlines: 2\n", "Ref\tX|3"},
        {"a TAB table: counted by its TABs, not its spaces", "# Ref X\nR 1\tA B\n",
         tabbed(comments(comment_use::skipped, true)), "Ref\tX\nR 1\tA B\nlines: 2\n", "Ref\tX|2"},
        {"a TAB table: a comment of fewer names is no header", "# Ref X\nR1\t1\t2\n",
         tabbed(comments(comment_use::skipped, true)), "R1\t1\t2\nlines:\n", "R1\t1\t2|0"},
    };
    for (const row& r : rows) {
        // A chunk size of 1 puts chunk ends as close together as the pass allows, so the numbers
        // come out right only if merging adds the right offsets.
        for (pass_plan plan : {small_blocks(), chunks_of(1, 3), chunks_of(64, 2)}) {
            // Pieces of one byte split each CR LF and each two-byte comment prefix between reads;
            // 4096 holds every input but the long one whole.
            for (std::size_t piece : {1, 7, 4096}) {
                head_run got = run_head(r.input, r.frame, plan, piece);
                std::string where = std::string(r.name) + ", " + std::to_string(plan.threads) +
                                    " threads, pieces of " + std::to_string(piece);
                EXPECT_EQ(got.status, 0) << where;
                // The writer ends lines with CR LF whatever the input had, so the LF-ended want is
                // converted before comparing.
                EXPECT_EQ(got.out, crlf(r.want)) << where;
                EXPECT_EQ(got.header, r.header) << where;
                EXPECT_EQ(got.notes.early_end_line, r.early_end) << where;
                EXPECT_EQ(got.notes.ctrl_z_line, r.ctrl_z) << where;
            }
        }
    }
}

// Each way of matching is tried over the whole header before a looser one, and the first that
// finds something decides. So "x" in "X\tx" is column 2, though both match without case, while "q"
// in "Q\tQ" has no exact match and is refused as ambiguous.
TEST(ColumnNames, FoundExactlyThenIgnoringCaseThenSpaces)
{
    struct row {
        const char* header;
        const char* name;
        int column;  // 0: not found
        // The whole message, or empty when the column is found. It names the looseness at which
        // the names clashed, such as "ignoring case and spaces".
        const char* reason = "";
    };
    const row rows[] = {
        {"Ref\tMid X\tMid Y", "Mid Y", 3},
        {"Ref\tmid x\tMid X", "Mid X", 3},  // exact before ignoring case
        {"Ref\tMID X", "mid x", 2},
        {"\x83\x70\tx", "\x83\x50", 0,
         "no column is named \"\x83\x50\"; the header's names: \"\x83\x70\", \"x\""},  // Shift-JIS: no fold
        {"X\tx", "x", 2},
        {"X\tX\tY", "X", 0, "columns 1 and 2 are all named \"X\"; give the column's number instead"},
        {"a\tB\tb", "A", 1},
        {"x\tB\tb", "b", 3},
        {"x\tY\ty\tZ", "z", 4},
        {"a\tb", "c", 0, "no column is named \"c\"; the header's names: \"a\", \"b\""},
        {"Q\tQ", "q", 0, "columns 1 and 2 are all named \"q\", ignoring case; give the column's number instead"},
        // Then ignoring spaces too: what a user types for a header's "Mid X".
        {"Designator\tMid X\tMid Y", "MidX", 2},
        {"Designator\tMid X\tMid Y", "mid  y", 3},
        {"Ref\tCenter X (mm)", "CenterX(mm)", 2},
        {"MidX\tMid X", "Mid X", 2},  // exact first
        {"midx\tMid X", "MIDX", 1},   // ignoring case before ignoring spaces
        {"A B\tAB\tX", "ab ", 0,
         "columns 1 and 2 are all named \"ab \", ignoring case and spaces; give the column's number instead"},
        {"Mid X", "Mid-X", 0, "no column is named \"Mid-X\"; the header's names: \"Mid X\""},
    };
    for (const row& r : rows) {
        std::int32_t column = 0;
        std::string reason;
        int status = find_named_column(r.header, '\t', r.name, column, reason);
        // A missing name and an ambiguous one both give -1; only the reason tells them apart.
        EXPECT_EQ(status, r.column == 0 ? -1 : 0) << r.header << " / " << r.name;
        // The column is checked only on success, so the test asks nothing of its value after a
        // failure.
        if (r.column != 0) {
            EXPECT_EQ(column, r.column) << r.header << " / " << r.name;
        }
        EXPECT_EQ(reason, r.reason) << r.header << " / " << r.name;
    }
    // A column number stays a number; only with a header is a text a name.
    EXPECT_FALSE(is_column_name("3", true));
    // A leading space and a plus sign still make a number, so such a text is not looked up among
    // the names.
    EXPECT_FALSE(is_column_name(" +2", true));
    EXPECT_FALSE(is_column_name("", true));
    EXPECT_TRUE(is_column_name("Mid X", true));
    EXPECT_FALSE(is_column_name("Mid X", false));
    // Spaces, commas, semicolons and TABs all part fields, a run of spaces parts only once, and
    // the "#" counts as a field: #, Ref, Val, Package, X and Y make 6.
    EXPECT_EQ(shown_fields("# Ref  Val,Package;X\tY"), 6u);
    EXPECT_EQ(shown_fields("  "), 0u);
}

}  // namespace
