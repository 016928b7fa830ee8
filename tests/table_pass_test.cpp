/*
 * Drives run_stream_pass from a memory_source through a line_reader and a line callback into a
 * text_writer and memory_sink. It checks that what the reader noticed reaches the notes, and that
 * running out of memory, in the reader or in the callback, becomes a status of -1 with the line
 * named.
 */
#include "table_pass.h"

#include <gtest/gtest.h>

#include <string>

#include "cases/text_mode.h"
#include "memory_streams.h"

namespace {

struct pass_result {
    int status;
    std::string out;
    table_notes notes;
    error_record err;
};

// The lines up to the first empty one, copied, over an input read in pieces of `piece`
// bytes into blocks of `block`, with the reader's buffer capped at `limit`.
pass_result copy_lines(const std::string& input, std::size_t piece, std::size_t block,
                       std::size_t limit = SIZE_MAX)
{
    memory_source source{input, piece};
    memory_sink sink;
    line_reader reader(source.source(), "in.txt", block, limit);
    text_writer writer(sink.sink(), "out.txt", 64);
    pass_result r{};
    r.status = run_stream_pass(
        reader, writer, true,
        [](std::string_view line, std::uint64_t, text_writer& out) {
            out.write(line);
            out.end_line();
        },
        [](text_writer&) {}, r.notes, r.err);
    // A record of its own, so that finishing the writer cannot change the error that the pass left
    // in r.err.
    error_record ignored;
    writer.finish(ignored);
    r.out = sink.bytes;
    return r;
}

TEST(TablePass, NotesWhatTheReaderSaw)
{
    for (const text_mode_case& c : text_mode_cases()) {
        std::string want;
        for (const std::string& line : c.lines)
            want += line + "\r\n";
        for (std::size_t piece : {1, 3, 1000}) {
            // Blocks of 4 bytes are smaller than most lines' worth of text, so line ends and
            // special bytes fall on both sides of block ends.
            pass_result got = copy_lines(c.bytes, piece, 4);
            std::string where = std::string(c.name) + ", pieces of " + std::to_string(piece);
            EXPECT_EQ(got.status, 0) << where;
            EXPECT_EQ(got.out, want) << where;
            EXPECT_EQ(got.notes.early_end_line, c.early_end) << where;
            EXPECT_FALSE(got.notes.early_end_unsure) << where;
            EXPECT_EQ(got.notes.ctrl_z_line, c.ctrl_z_line) << where;
            EXPECT_EQ(got.notes.nul_cut_lines, c.nul_lines) << where;
            EXPECT_EQ(got.notes.first_nul_cut_line, c.first_nul) << where;
        }
    }
}

TEST(TablePass, ALineTooLongForMemoryIsAFailure)
{
    // Buffers capped at 64 bytes stand for a memory that is full.
    const std::string input = "short\n" + std::string(200, 'x') + "\nafter\n";
    pass_result got = copy_lines(input, 16, 16, 64);
    EXPECT_EQ(got.status, -1);
    EXPECT_EQ(got.err.path, "in.txt");
    EXPECT_EQ(got.err.reason, "line 2 does not fit in memory");
    EXPECT_EQ(got.out, "short\r\n");

    // A line of 40 bytes spans more than two 16-byte blocks but stays under the cap: outgrowing a
    // block is no failure in itself.
    pass_result fits = copy_lines("short\n" + std::string(40, 'x') + "\n", 16, 16, 64);
    EXPECT_EQ(fits.status, 0) << fits.err.reason;
}

TEST(TablePass, OutOfMemoryWhileHandlingALine)
{
    memory_source source{"a\nb\nc\n", 100};
    memory_sink sink;
    line_reader reader(source.source(), "in.txt");
    text_writer writer(sink.sink(), "out.txt");
    table_notes notes;
    error_record err;
    int lines = 0;
    // The callback throws on its second call. The exception must not leave the pass, which reports
    // it in the same words as a line too long for the reader.
    int status = run_stream_pass(
        reader, writer, true,
        [&](std::string_view, std::uint64_t, text_writer&) {
            if (++lines == 2)
                throw std::bad_alloc();
        },
        [](text_writer&) {}, notes, err);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(err.reason, "line 2 does not fit in memory");
}

}  // namespace
