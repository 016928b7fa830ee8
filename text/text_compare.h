#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
