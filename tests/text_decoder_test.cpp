/*
 * Reads byte sources through a text_decoder and checks what comes out. A UTF-8 mark is dropped,
 * UTF-16 with a mark becomes UTF-8, UTF-16 without one is refused, and other bytes pass unchanged.
 * Most tests vary both the pieces the inner source gives and the capacity the caller asks with,
 * since the decoder must give the same bytes however a mark or character is split.
 */
#include "text_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "memory_streams.h"

namespace {

// All of a source, read with the given capacity per call.
std::string drain(byte_source source, std::size_t capacity)
{
    // The capacity must not exceed the 64 bytes of the buffer. The loop stops at 0 and at -1
    // alike, so a caller that must tell a failure from the end needs its own loop.
    std::string got;
    char buffer[64];
    for (std::ptrdiff_t n; (n = source.read(source.context, buffer, capacity)) > 0;)
        got.append(buffer, static_cast<std::size_t>(n));
    return got;
}

// Bytes held back while a mark is still possible must be handed on once it is not: EF BB followed
// by "x" comes out as all three bytes, and EF BB at the end of the input as both.
TEST(TextDecoder, DropsAUtf8MarkOnlyWholeAndOnlyAtTheStart)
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
        for (std::size_t piece : {1, 2, 3, 64}) {
            // With a capacity of 1, bytes that were held back have to go out over several reads
            // without loss or change of order.
            for (std::size_t capacity : {1, 2, 64}) {
                memory_source in{r.input, piece};
                text_decoder skipping{in.source()};
                EXPECT_EQ(drain(skipping.source(), capacity), r.want)
                    << r.name << ", pieces of " << piece << ", reads of " << capacity;
            }
        }
    }
}

TEST(TextDecoder, ReadsNoFurtherThanItMustToTell)
{
    // A pipe that sent one short line and stays open: the first read gives it at once.
    memory_source in{"\n", 1};
    text_decoder skipping{in.source()};
    byte_source source = skipping.source();
    char buffer[16];
    // No mark begins with a line feed, so this one byte settles the matter and must be returned
    // without waiting for another.
    EXPECT_EQ(source.read(source.context, buffer, sizeof buffer), 1);
    EXPECT_EQ(in.at, 1u);

    // EF may begin a mark, so the decoder has to ask for more and meets the source's failure. The
    // read gives -1, not the held byte and not an end of input.
    memory_source failing{"\xEF", 1, 0, true};
    text_decoder on_error{failing.source()};
    source = on_error.source();
    EXPECT_EQ(source.read(source.context, buffer, sizeof buffer), -1);
}

TEST(TextDecoder, ReadsUtf16ByItsMarkAsUtf8)
{
    using namespace std::string_literals;
    struct row {
        const char* name;
        std::string input;
        std::string want;
        // How many U+FFFD stand in for broken units, and the line of the first, or 0 for none. A
        // lone surrogate after "z\n" gives 1 and 2.
        std::uint64_t replaced = 0;
        std::uint64_t first_line = 0;
    };
    // The units D83D DE00 join to U+1F600, four bytes in UTF-8. A high surrogate without its
    // partner is replaced alone: the "A" after it is kept.
    const row rows[] = {
        {"little-endian, CR LF kept", "\xFF\xFE" "R\0e\0f\0\r\0\n\0x\0"s, "Ref\r\nx"},
        {"big-endian", "\xFE\xFF\0R\0\n"s, "R\n"},
        {"a Japanese character", "\xFF\xFE\x42\x30"s, "\xE3\x81\x82"},
        {"a pair of surrogates", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
        {"a lone high surrogate at the end", "\xFF\xFEz\0\n\0\x3D\xD8"s, "z\n\xEF\xBF\xBD", 1, 2},
        {"a lone low surrogate", "\xFF\xFE\x00\xDC" "A\0\x00\xDC"s, "\xEF\xBF\xBD" "A\xEF\xBF\xBD", 2, 1},
        {"a high surrogate before a letter", "\xFF\xFE\x3D\xD8" "A\0"s, "\xEF\xBF\xBD" "A", 1, 1},
        {"an odd last byte", "\xFF\xFE" "A\0B"s, "A\xEF\xBF\xBD", 1, 1},
        {"the mark alone", "\xFF\xFE"s, ""},
        {"a lone FF is a byte", "\xFF"s, "\xFF"},
        {"FE then a letter is bytes", "\xFEx"s, "\xFEx"},
    };
    for (const row& r : rows) {
        for (std::size_t piece : {1, 3, 64}) {
            for (std::size_t capacity : {1, 2, 64}) {
                memory_source in{r.input, piece};
                text_decoder decoder{in.source()};
                EXPECT_EQ(drain(decoder.source(), capacity), r.want)
                    << r.name << ", pieces of " << piece << ", reads of " << capacity;
                // Asked only after draining, when the whole input has been decoded and the count
                // is final.
                EXPECT_EQ(decoder.replaced(), r.replaced) << r.name;
                EXPECT_EQ(decoder.first_replaced_line(), r.first_line) << r.name;
            }
        }
    }
}

TEST(TextDecoder, RefusesUtf16WithoutItsMarkBeforeItsFirstLine)
{
    using namespace std::string_literals;
    struct row {
        const char* name;
        std::string bytes;
    };
    // The last row starts with 200 bytes without a NUL, more than three full reads of 64, so the
    // decoder must hold back a long first line before it can tell.
    const row rows[] = {
        {"little-endian, Latin", "R\0e\0f\0\r\0\n\0x\0"s},
        {"big-endian, Latin", "\0A\0\t\0" "1\0\r\0\nB\0\t\0" "4\0\r\0\n"s},
        // 部品 is E8 90 C1 54 little-endian, 90 E8 54 C1 big-endian: no NUL in its bytes.
        {"little-endian, CJK first", "\xe8\x90\xc1\x54\t\0X\0\t\0Y\0\r\0\n\0" "1\0\t\0" "2\0\r\0\n\0"s},
        {"big-endian, CJK first", "\x90\xe8\x54\xc1\0\t\0X\0\t\0Y\0\r\0\n\0" "1\0\t\0" "2\0\r\0\n"s},
        {"a long CJK header", std::string(200, '\x90') + "\t\0X\0\r\0\n\0"s},
    };
    for (const row& r : rows)
        for (std::size_t piece : {1, 5, 64}) {
            memory_source in{r.bytes, piece};
            text_decoder decoder{in.source()};
            byte_source source = decoder.source();
            char buffer[64];
            std::string handed_on;
            std::ptrdiff_t got;
            while ((got = source.read(source.context, buffer, sizeof buffer)) > 0)
                handed_on.append(buffer, static_cast<std::size_t>(got));
            // The end must be a failure, not 0, and no byte may come before it, or a caller would
            // take part of the text for a whole table.
            EXPECT_EQ(got, -1) << r.name << ", " << piece;
            EXPECT_EQ(handed_on, "") << r.name << ", " << piece;
            EXPECT_NE(decoder.refusal(), "") << r.name << ", " << piece;
        }
    // Text whose lines were cut at a NUL is no UTF-16, however the NULs fall.
    for (std::string text : {"\0x\na\tb\nc\td\n"s, "R1\0junk\t1\t2\nR2\t3\t4\n"s,
                             "a\0b\0\n"s, std::string(3000, '\0')}) {
        // These come through whole, NULs included. "a\0b\0\n" begins like little-endian UTF-16,
        // but its line feed has no NUL after it.
        memory_source plain{text, 64};
        text_decoder decoder{plain.source()};
        EXPECT_EQ(drain(decoder.source(), 64), text);
    }
}

}  // namespace
