#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Scans over a block of bytes, sixteen at a time where the processor allows.

// The first byte c in [first, last), or last. Inline, since most of the texts it scans
// (fields, lines) are a few dozen bytes, where a call costs more than the scan.
inline const char* find_byte(const char* first, const char* last, char c)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; last - first >= 16; first += 16) {
        __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
        int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(here, wanted));
        if (mask != 0)
            return first + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; first < last; ++first)
        if (*first == c)
            return first;
    return last;
}

// What the text-mode reader must know about a block before it hands out its lines.
struct block_traits {
    std::size_t end;   // the first Ctrl-Z, which ends the input, or the block's size
    bool has_nul;      // before end
    bool has_lone_cr;  // a CR before end not followed, before end, by LF
};
block_traits scan_block(const char* bytes, std::size_t size);

// Up to eight bytes to look for at once.
struct byte_set {
    unsigned char bytes[8];
    int count;
};

// Finds the bytes of a set in chunks of sixteen.
class byte_set_scanner {
public:
    explicit byte_set_scanner(const byte_set& set);
    // Bit i set when byte i of the sixteen at chunk is in the set.
    unsigned mask16(const char* chunk) const;

private:
    byte_set set_;
#if defined(__SSE2__)
    __m128i wanted_[8];
#endif
};
