/*
 * Sends text through text_writer into an in-memory sink, with buffers smaller than the output so
 * that it crosses their edges. Each test ends with finish, which returns 0, or -1 with the error
 * record filled.
 */
#include "text_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "memory_streams.h"

namespace {

TEST(TextWriter, EndsLinesWithCrLfAcrossBufferBoundaries)
{
    memory_sink sink;
    text_writer out({memory_sink::write, &sink}, "out", 8);
    std::string longer_than_buffer(20, 'y');
    out.write("abc");
    out.end_line();
    out.write(longer_than_buffer);
    out.write('z');
    // Room for 12 bytes exceeds the 8-byte buffer, yet only the 8 committed bytes may appear in
    // the output.
    char* room = out.reserve(12);
    std::memcpy(room, "reserved", 8);
    out.commit(8);
    out.end_line();
    error_record err;
    ASSERT_EQ(out.finish(err), 0);
    EXPECT_EQ(sink.bytes, "abc\r\n" + longer_than_buffer + "zreserved\r\n");
}

TEST(TextWriter, KeepsAFailedWrite)
{
    memory_sink sink;
    sink.fail_after = 4;
    text_writer out({memory_sink::write, &sink}, "out.txt", 4);
    out.write("abcdefgh");
    // A later call must not clear the earlier failure.
    out.end_line();
    EXPECT_TRUE(out.failed());
    error_record err;
    EXPECT_EQ(out.finish(err), -1);
    EXPECT_EQ(err.path, "out.txt");
    EXPECT_NE(err.reason.find("write error"), std::string::npos) << err.reason;
}

TEST(TextWriter, WritesTextsOfEveryShortLength)
{
    // Short texts are copied in overlapping fixed-size pieces: every length up to past
    // the longest, at every place in a buffer that fills and drains.
    memory_sink sink;
    std::string want;
    {
        text_writer out(sink.sink(), "out", 1000);
        // These lengths total 45150 bytes, far beyond the 1000-byte buffer.
        for (std::size_t n = 0; n <= 300; ++n) {
            std::string text;
            // 7 and 26 share no factor, so any 26 adjacent letters differ and a misplaced piece
            // shows.
            for (std::size_t i = 0; i < n; ++i)
                text += static_cast<char>('a' + (i * 7 + n) % 26);
            out.write(text);
            want += text;
        }
        error_record err;
        ASSERT_EQ(out.finish(err), 0);
    }
    EXPECT_EQ(sink.bytes, want);
}

}  // namespace
