/*
 * Checks that a stream wrapped to skip a byte order mark gives back its input less one leading
 * mark, whatever the sizes of the pieces coming in and the reads going out. A memory_source feeds
 * a bom_skipping_stream, whose byte_source is read either to its end through drain or once by
 * hand. The wrapped objects are locals that outlive the source made from them.
 */
#include "byte_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_streams.h"

namespace {

// All of a source, read with the given capacity per call.
std::string drain(byte_source source, std::size_t capacity)
{
    std::string got;
    // capacity must not exceed these 64 bytes; the callers pass 1, 2 and 64.
    char buffer[64];
    // Both 0 and a negative result stop the loop, so a failure looks like the end here.
    for (std::ptrdiff_t n; (n = source.read(source.context, buffer, capacity)) > 0;)
        got.append(buffer, static_cast<std::size_t>(n));
    return got;
}

TEST(ByteOrderMark, IsDroppedOnlyWholeAndOnlyAtTheStart)
{
    const std::string mark = "\xEF\xBB\xBF";
    struct row {
        const char* name;
        std::string input;
        std::string want;
    };
    const row rows[] = {
        {"a mark, then text", mark + "Ref\tX\n", "Ref\tX\n"},
        {"the mark alone", mark, ""},
        {"two marks: the second is text", mark + mark + "a", mark + "a"},
        {"a mark after the start is text", "a" + mark, "a" + mark},
        {"a cut mark is text", "\xEF\xBB", "\xEF\xBB"},
        {"a mark's start, then other bytes", "\xEF\xBBx\n", "\xEF\xBBx\n"},
        {"no mark", "k\t1\n", "k\t1\n"},
        {"nothing", "", ""},
    };
    for (const row& r : rows) {
        // Pieces of 1 and 2 split the three-byte mark across reads of the source.
        for (std::size_t piece : {1, 2, 3, 64}) {
            for (std::size_t capacity : {1, 2, 64}) {
                memory_source in{r.input, piece};
                bom_skipping_stream skipping{in.source()};
                EXPECT_EQ(drain(bom_skipping_source(skipping), capacity), r.want)
                    << r.name << ", pieces of " << piece << ", reads of " << capacity;
            }
        }
    }
}

TEST(ByteOrderMark, ReadsNoFurtherThanItMustToTell)
{
    // A pipe that sent one short line and stays open: the first read gives it at once.
    memory_source in{"\n", 1};
    bom_skipping_stream skipping{in.source()};
    byte_source source = bom_skipping_source(skipping);
    char buffer[16];
    EXPECT_EQ(source.read(source.context, buffer, sizeof buffer), 1);
    EXPECT_EQ(in.at, 1u);

    // 0xEF may begin a mark, so one byte cannot settle it.
    memory_source failing{"\xEF", 1, 0, true};
    bom_skipping_stream on_error{failing.source()};
    source = bom_skipping_source(on_error);
    EXPECT_EQ(source.read(source.context, buffer, sizeof buffer), -1);
}

}  // namespace
