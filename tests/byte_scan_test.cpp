/*
 * Checks the byte-scanning functions against answers worked out with string_view searches and
 * simple loops. Each round builds a 200-byte block, then runs every function over many windows of
 * it. The offsets gathered in plain serve as the reference for the functions that list, count or
 * divide by a byte; the block traits and the blank-line search have references of their own.
 */
#include "byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Blocks of random bytes from a few values, so every byte sought turns up often, scanned
// from every offset and to every end around the 16-, 32- and 64-byte steps, against
// a loop that takes one byte at a time.
TEST(ByteScan, AgreesWithAPlainLoop)
{
    // A fixed seed gives the same blocks on each run, so the round and window in a failure message
    // are enough to find the case again.
    std::mt19937 random(22);
    const char values[] = {'\n', '\r', '\0', '\x1a', '\t', 'a', ',', '\xff'};
    for (int round = 0; round < 40; ++round) {
        std::string block(200, 'a');
        // One byte in density, on average, is drawn from values: at 1 every byte is, at 20 about
        // ten of the 200. Crowded and sparse blocks both occur.
        int density = 1 + static_cast<int>(random() % 20);
        for (char& c : block)
            c = random() % density == 0 ? values[random() % std::size(values)] : 'a';
        if (round % 2 == 1) {
            // No Ctrl-Z and a single CR, alone or before an LF: most steps hold no CR, and
            // the one that does is looked into.
            for (char& c : block)
                if (c == '\x1a' || c == '\r')
                    c = 'a';
            // Stops at 198 so that at + 1 is still inside the block.
            std::size_t at = random() % (block.size() - 1);
            block[at] = '\r';
            if (random() % 2)
                block[at + 1] = '\n';
        }
        // 70 starts in a row cover every remainder modulo 64, however the string's memory happens
        // to be aligned.
        for (std::size_t first = 0; first < 70; ++first) {
            // Lengths run from empty, through one byte either side of 16, 32 and 64, to the rest
            // of the block. The furthest fixed end is 69 + 95 = 164, so real bytes follow it, and
            // a scan that runs past its end can meet a match there and give a wrong answer.
            for (std::size_t last : {first, first + 1, first + 15, first + 16, first + 17,
                                     first + 31, first + 32, first + 33, first + 63,
                                     first + 64, first + 65, first + 66, first + 95,
                                     std::size_t{200}}) {
                if (last > block.size())
                    continue;
                const char* b = block.data();
                std::string_view text(b + first, last - first);
                for (char c : {'\n', '\t', '\0'}) {
                    std::size_t want = text.find(c);
                    const char* got = find_byte(b + first, b + last, c);
                    // The two directions report a miss differently: find_byte returns the end of
                    // the window, find_last_byte returns null.
                    EXPECT_EQ(got, want == std::string_view::npos ? b + last : b + first + want)
                        << "round " << round << ", [" << first << ", " << last << ")";
                    EXPECT_EQ(find_byte_in_block(b + first, b + last, c), got);
                    std::size_t last_want = text.rfind(c);
                    EXPECT_EQ(find_last_byte(b + first, b + last, c),
                              last_want == std::string_view::npos ? nullptr : b + first + last_want)
                        << "round " << round << ", [" << first << ", " << last << ")";
                    // Offsets of c counted from the window's start, in rising order.
                    std::vector<std::size_t> plain;
                    for (std::size_t i = 0; i < text.size(); ++i)
                        if (text[i] == c)
                            plain.push_back(i);
                    // 999 cannot be an offset in a 200-byte block, so a slot left unwritten shows
                    // up in the comparison. The count is asserted first because the comparison
                    // depends on it.
                    std::vector<std::size_t> offsets(plain.size() + 1, 999);
                    ASSERT_EQ(find_every_byte(text.data(), text.size(), c, offsets.data(),
                                              offsets.size()),
                              plain.size());
                    offsets.resize(plain.size());
                    EXPECT_EQ(offsets, plain) << "round " << round << ", at " << first;
                    // With room for every step's bytes, and with room for a few only.
                    for (std::size_t room : {std::size_t{256}, std::size_t{3}}) {
                        // With room for 3 the function must still return the count of all matches,
                        // while only the first 3 offsets are stored and compared.
                        std::vector<std::size_t> roomy(room, 999);
                        ASSERT_EQ(find_every_byte(text.data(), text.size(), c, roomy.data(), room),
                                  plain.size());
                        roomy.resize(std::min(room, plain.size()));
                        EXPECT_EQ(roomy, std::vector<std::size_t>(plain.begin(), plain.begin() + roomy.size()))
                            << "round " << round << ", at " << first << ", room " << room;
                    }
                    EXPECT_EQ(count_byte(text.data(), text.size(), c), plain.size())
                        << "round " << round << ", [" << first << ", " << last << ")";
                    // The first few of them, and more than there are.
                    for (std::size_t most : {std::size_t{0}, std::size_t{1}, std::size_t{3}, plain.size() + 1}) {
                        // One slot more than most, so that the slot after the last stored offset
                        // exists and can be checked. It must still hold 999 even when fewer than
                        // most were found. This got hides the pointer of the same name above.
                        std::vector<std::size_t> got(most + 1, 999);
                        std::size_t found = find_first_bytes(text.data(), text.size(), c, got.data(), most);
                        // Unlike find_every_byte, the result here stops at most.
                        ASSERT_EQ(found, std::min(most, plain.size()));
                        EXPECT_EQ(got[found], 999u) << "wrote past the first " << most;
                        got.resize(found);
                        EXPECT_EQ(got, std::vector<std::size_t>(plain.begin(), plain.begin() + found))
                            << "round " << round << ", at " << first << ", most " << most;
                    }
                    // The span after each c, and past the last one: none.
                    for (std::size_t k = 0; k <= plain.size() + 2; ++k) {
                        byte_span span = span_after_nth_byte(b + first, b + last, c, k);
                        const char* begin = k == 0 ? b + first
                                            : k <= plain.size() ? b + first + plain[k - 1] + 1
                                                                : nullptr;
                        const char* end = k < plain.size() ? b + first + plain[k]
                                          : k == plain.size() ? b + last
                                                              : nullptr;
                        EXPECT_EQ(span.begin, begin) << "round " << round << ", [" << first
                                                     << ", " << last << "), k " << k;
                        EXPECT_EQ(span.end, end) << "round " << round << ", [" << first << ", "
                                                 << last << "), k " << k;
                    }
                }
                block_traits traits = scan_block(text.data(), text.size());
                // The first Ctrl-Z ends the block's text, so a NUL or a lone CR after it must not
                // be reported.
                std::size_t end = text.find('\x1a');
                if (end == std::string_view::npos)
                    end = text.size();
                std::string_view before = text.substr(0, end);
                bool lone_cr = false;
                // A CR is lone when no LF follows it before that end. One that is the last byte
                // counts too, even if the LF lies just outside the window.
                for (std::size_t i = 0; i < before.size(); ++i)
                    lone_cr = lone_cr || (before[i] == '\r' && (i + 1 == before.size() || before[i + 1] != '\n'));
                EXPECT_EQ(traits.end, end) << "round " << round << ", at " << first;
                EXPECT_EQ(traits.has_nul, before.find('\0') != std::string_view::npos);
                EXPECT_EQ(traits.has_lone_cr, lone_cr) << "round " << round << ", at " << first;
                // The LF sought is followed by another LF, a CR, a NUL or the window's end. In a,
                // LF, b, LF, LF, c the one at 1 is passed over and the one at 3 is the answer.
                // With none, blank stops at text.size(), which is the window's end.
                std::size_t blank = 0;
                while (blank < text.size() &&
                       !(text[blank] == '\n' &&
                         (blank + 1 == text.size() || text[blank + 1] == '\n' ||
                          text[blank + 1] == '\r' || text[blank + 1] == '\0')))
                    ++blank;
                EXPECT_EQ(find_lf_before_blank(b + first, b + last), b + first + blank)
                    << "round " << round << ", [" << first << ", " << last << ")";
            }
        }
    }
}

}  // namespace
