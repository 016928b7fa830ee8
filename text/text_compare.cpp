/*
 * Classifies text as UTF-8 or Shift-JIS and compares, hashes, folds and glob-matches it with only
 * the letters A to Z folded. Text that is all ASCII is folded where it stands, mostly a word at a
 * time; the rest goes through reading_of and a folding cursor, which leaves both bytes of a
 * Shift-JIS pair as they are. folded_hash and folds_to share that folding, so a text that folds to
 * a stored key also has the hash of that key's bytes. Folding never changes a length, which lets
 * the comparisons turn down unequal sizes first.
 */
#include "text_compare.h"

#include <cstdint>
#include <cstring>

namespace {

unsigned char lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Walks a text in its reading and gives each byte folded or, inside a two-byte
// character, as it stands.
class folding_cursor {
public:
    folding_cursor(std::string_view text, text_reading reading)
        : text_(text), shift_jis_(reading == text_reading::shift_jis)
    {
    }

    // Needs i to run from 0 upwards, one call a byte, because in_pair_ carries over from the lead
    // byte to the next call. In Shift-JIS, 0x83 0x41 is one character: the 0x41 comes back
    // unfolded, though alone it would be 'A' and become 'a'.
    unsigned char fold(std::size_t i)
    {
        auto c = static_cast<unsigned char>(text_[i]);
        if (in_pair_) {
            in_pair_ = false;
            return c;
        }
        if (shift_jis_ && is_shift_jis_pair(text_, i)) {
            in_pair_ = true;
            return c;
        }
        return lower(c);
    }

private:
    std::string_view text_;
    bool shift_jis_;
    bool in_pair_ = false;
};

}  // namespace

bool is_ascii(std::string_view text)
{
    const char* p = text.data();
    std::size_t n = text.size();
    std::uint64_t high = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        high |= word;
    }
    // The last bytes all land in the lowest byte of high, whose top bit the mask tests as well. An
    // empty text leaves high at 0 and counts as ASCII.
    for (; n > 0; ++p, --n)
        high |= static_cast<unsigned char>(*p);
    return (high & 0x8080808080808080u) == 0;
}

bool is_valid_utf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::size_t length;
        // The lead byte narrows only the second byte's range; the third and fourth are always 0x80
        // to 0xbf.
        unsigned char low = 0x80, high = 0xbf;  // range of the second byte
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            if (c == 0xe0)
                low = 0xa0;  // no overlong forms
            else if (c == 0xed)
                high = 0x9f;  // no surrogates
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            if (c == 0xf0)
                low = 0x90;
            else if (c == 0xf4)
                high = 0x8f;  // nothing above U+10FFFF
        } else {
            return false;
        }
        // The length test comes first, so that p[1] is not read past the end when a lead byte is
        // the last one.
        if (static_cast<std::size_t>(end - p) < length || p[1] < low || p[1] > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if (p[k] < 0x80 || p[k] > 0xbf)
                return false;
        p += length;
    }
    return true;
}

// UTF-8 wins where a text could be either. Shift-JIS is the fallback and is not itself checked, so
// bytes valid in neither reading get it too.
text_reading reading_of(std::string_view text)
{
    return is_ascii(text) || is_valid_utf8(text) ? text_reading::utf8 : text_reading::shift_jis;
}

// The bytes are compared, not the characters: the same word stored in two encodings is not equal.
bool equal_ignoring_case(std::string_view a, text_reading a_reading, std::string_view b,
                         text_reading b_reading)
{
    if (a.size() != b.size())
        return false;
    folding_cursor x(a, a_reading), y(b, b_reading);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (x.fold(i) != y.fold(i))
            return false;
    return true;
}

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    if (int ascii = ascii_equal_ignoring_case(a, b); ascii >= 0)
        return ascii == 1;
    return equal_ignoring_case(a, reading_of(a), b, reading_of(b));
}

namespace {

// A word of the machine's size: the 32-bit build makes each 64-bit operation of several.
#if UINTPTR_MAX > 0xffffffffu
using machine_word = std::uint64_t;
#else
using machine_word = std::uint32_t;
#endif
constexpr machine_word every_byte_of(unsigned char b)
{
    // All ones divided by 0xff is 0x01 in every byte, so the product repeats b: 0x80 gives
    // 0x80808080 in 32 bits.
    return ~machine_word{0} / 0xff * b;
}

}  // namespace

// Gives 1 for equal, 0 for different and -1 when a byte above 0x7f turns up before any difference,
// which leaves the answer to the reading-aware comparison. Both texts must have the same size, as
// only a's is looked at.
int ascii_equal_ignoring_case(std::string_view a, std::string_view b)
{
    constexpr std::size_t size = sizeof(machine_word);
    auto differ = [](machine_word x, machine_word y) {
        if ((x | y) & every_byte_of(0x80))
            return -1;
        return ascii_folded_word(x) == ascii_folded_word(y) ? 1 : 0;
    };
    const char* p = a.data();
    const char* q = b.data();
    std::size_t n = a.size();
    for (; n >= size; p += size, q += size, n -= size) {
        machine_word x, y;
        std::memcpy(&x, p, size);
        std::memcpy(&y, q, size);
        if (int same = differ(x, y); same != 1)
            return same;
    }
    // The last bytes, fewer than a word: leading_word's low bytes, the others 0.
    return n == 0 ? 1
                  : differ(static_cast<machine_word>(leading_word(p, n)),
                           static_cast<machine_word>(leading_word(q, n)));
}

void fold_case(std::string_view text, text_reading reading, std::string& out)
{
    out.resize(text.size());
    folding_cursor cursor(text, reading);
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(cursor.fold(i));
}

namespace {

char ascii_folded(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A hash of the bytes, eight at a time (the last word filled with zeros, the length mixed
// in first), ASCII letters folded where fold_ascii: the same as of the bytes folded first.
std::uint64_t mixed_hash(std::string_view bytes, bool fold_ascii)
{
    // With the length in the starting state, "a" and "a" followed by a NUL hash apart, though
    // their zero-filled words are the same.
    constexpr std::uint64_t k = 0x9e3779b97f4a7c15u;
    std::uint64_t h = 0xcbf29ce484222325u ^ (bytes.size() * k);
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    auto mix = [&](std::uint64_t word) {
        if (fold_ascii)
            word = ascii_folded_word(word);
        h = (h ^ word) * k;
        // A product carries bits only upwards; the shift brings the high ones down again for the
        // next word.
        h ^= h >> 29;
    };
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        mix(word);
    }
    if (n > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, n);
        mix(word);
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdu;
    h ^= h >> 33;
    return h;
}

}  // namespace

// Writes text.size() bytes to out, without a terminator, and gives true when a byte above 0x7f was
// met. The trail byte of a Shift-JIS pair is then folded like a letter, since no reading is
// considered here.
bool fold_ascii_letters(std::string_view text, char* out)
{
    constexpr std::uint64_t high_bits = 0x8080808080808080u;
    const char* p = text.data();
    std::size_t n = text.size();
    std::uint64_t high = 0;
    for (; n >= 8; p += 8, out += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        high |= word;
        if (word & high_bits) {
            for (int k = 0; k < 8; ++k)
                out[k] = ascii_folded(p[k]);
        } else {
            word = ascii_folded_word(word);
            std::memcpy(out, &word, 8);
        }
    }
    for (; n > 0; ++p, ++out, --n) {
        high |= static_cast<unsigned char>(*p);
        *out = ascii_folded(*p);
    }
    return (high & high_bits) != 0;
}

std::uint64_t folded_hash(std::string_view text, std::string& scratch)
{
    // An ASCII text stands alone in every reading: its letters fold where they are.
    if (is_ascii(text))
        return mixed_hash(text, true);
    fold_case(text, reading_of(text), scratch);
    return mixed_hash(scratch, false);
}

// folded must already be in folded form: "ABC" matches "abc", but nothing matches a folded of
// "ABC".
bool folds_to(std::string_view text, std::string_view folded, std::string& scratch)
{
    if (text.size() != folded.size())
        return false;
    if (is_ascii(text)) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (ascii_folded(text[i]) != folded[i])
                return false;
        return true;
    }
    fold_case(text, reading_of(text), scratch);
    return scratch == folded;
}

bool glob_matches(std::string_view pattern, std::string_view text)
{
    std::size_t p = 0, t = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        // A star first: a star in the text is one more byte it may take, not its match.
        if (p < pattern.size() && pattern[p] == '*') {
            if (p + 1 == pattern.size())
                return true;  // a last star takes the rest
            star = p++;
            resume = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || ascii_folded(pattern[p]) == ascii_folded(text[t]))) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // Goes back to the latest star and lets it take one more byte. For "*ab" on "aab", 'b'
            // fails at the second 'a', so resume becomes 1 and "ab" matches from there. Earlier
            // stars need no second try, as the latest can take whatever they would have.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up, and stars left over match nothing: "a*" matches "a". An empty pattern
    // matches only an empty text.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}
