#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The first min(n, 8) bytes at p as a little-endian word, with zero bytes after them. Loads
// that overlap rather than a loop over the bytes: texts of a column are mostly of one
// length, so the branch on n is taken alike from row to row.
[[gnu::always_inline]] inline std::uint64_t leading_word(const char* p, std::size_t n)
{
    std::uint64_t word = 0;
    if (n >= 8) {
        std::memcpy(&word, p, 8);
    } else if (n >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        word = first | std::uint64_t{last} << (8 * (n - 4));
    } else if (n > 0) {
        word = static_cast<unsigned char>(p[0]) |
               std::uint64_t{static_cast<unsigned char>(p[n / 2])} << (8 * (n / 2)) |
               std::uint64_t{static_cast<unsigned char>(p[n - 1])} << (8 * (n - 1));
    }
    return word;
}

// The same of the n bytes at p where the bytes from start to p are readable too: for a
// short text with at least eight bytes before its end, one load that ends where it does,
// with no branch on n, which the values of a column change from row to row.
[[gnu::always_inline]] inline std::uint64_t leading_word(const char* start, const char* p,
                                                         std::size_t n)
{
    if (n - 1 < 8 && p + n - start >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p + n - 8, 8);
        return word >> (8 * (8 - n));
    }
    return leading_word(p, n);
}

// word with every ASCII capital letter made small, for a word of ASCII bytes: a byte's
// top bit says whether it is at least 'A', and whether it is past 'Z', without carries
// between bytes, as every byte is below 0x80. (Of 64 bits, or of 32 on the 32-bit build.)
template <class Word>
inline Word ascii_folded_word(Word word)
{
    constexpr Word ones = ~Word{0} / 0xff;
    Word from_a = word + ones * (0x80 - 'A');
    Word past_z = word + ones * (0x80 - 'Z' - 1);
    Word capitals = (from_a ^ past_z) & ones * 0x80;
    return word | capitals >> 2;
}

// How a text's bytes form characters. A text that is valid UTF-8 (plain ASCII included)
// is read as UTF-8, where every byte stands alone for folding; any other text is read as
// Shift-JIS, where a lead byte and the trail byte after it form one character.
enum class text_reading { utf8, shift_jis };

inline bool is_shift_jis_lead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc);
}

inline bool is_shift_jis_trail(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7e) || (c >= 0x80 && c <= 0xfc);
}

// Whether text[i] and text[i + 1] form one two-byte Shift-JIS character.
inline bool is_shift_jis_pair(std::string_view text, std::size_t i)
{
    return i + 1 < text.size() && is_shift_jis_lead(static_cast<unsigned char>(text[i])) &&
           is_shift_jis_trail(static_cast<unsigned char>(text[i + 1]));
}

bool is_ascii(std::string_view text);
// text with its ASCII capital letters made small, into out (room for text.size() bytes),
// eight bytes at a time; whether any byte is not ASCII, when the text is to be folded again
// in its own reading.
bool fold_ascii_letters(std::string_view text, char* out);
bool is_valid_utf8(std::string_view text);
text_reading reading_of(std::string_view text);

// Equal ignoring case: same length, and the same bytes once every ASCII letter that
// stands alone in its text's reading is folded to lower case.
bool equal_ignoring_case(std::string_view a, text_reading a_reading, std::string_view b,
                         text_reading b_reading);
// As above, each text in its own reading.
bool equal_ignoring_case(std::string_view a, std::string_view b);
// The same of two texts of one size, a word at a time, as far as ASCII decides it: 1 when
// they are equal, 0 when not, -1 when a byte that is not ASCII leaves it to the readings.
// (An ASCII letter folds alike in any reading where it stands alone, and two ASCII bytes
// that differ once folded differ in every reading.)
int ascii_equal_ignoring_case(std::string_view a, std::string_view b);

// Whether text matches a glob of * (any run of bytes) and ? (any one byte), ASCII case
// ignored: turn's rules, and --where's patterns.
bool glob_matches(std::string_view pattern, std::string_view text);

// text with its lone ASCII letters folded, into out: a key under which texts equal
// ignoring case meet.
void fold_case(std::string_view text, text_reading reading, std::string& out);

// A 64-bit hash of text folded in its own reading: texts equal ignoring case hash alike.
// scratch holds a folded copy where the text is not ASCII.
std::uint64_t folded_hash(std::string_view text, std::string& scratch);
// Whether text, folded in its own reading, is folded (a text fold_case made). scratch as
// above.
bool folds_to(std::string_view text, std::string_view folded, std::string& scratch);
