#pragma once

#include <cstddef>

// Scans over blocks of bytes, sixteen at a time where the processor allows. The only code
// that uses the processor's vector instructions; callers see plain functions.

// The first byte c in [first, last), or last. (The C library's memchr is a byte at a time
// in some runtimes the Windows build meets.)
const char* find_byte(const char* first, const char* last, char c);
inline char* find_byte(char* first, char* last, char c)
{
    return const_cast<char*>(find_byte(static_cast<const char*>(first), last, c));
}
// The same over a long run of bytes (a block read): the C library's memchr where it is
// faster than sixteen bytes at a time (glibc's), this scan where it is a byte at a time.
const char* find_byte_in_block(const char* first, const char* last, char c);
inline char* find_byte_in_block(char* first, char* last, char c)
{
    return const_cast<char*>(find_byte_in_block(static_cast<const char*>(first), last, c));
}
// Whether c is among the size bytes at text.
inline bool holds_byte(const char* text, std::size_t size, char c)
{
    return find_byte(text, text + size, c) != text + size;
}
// The first LF in [first, last) that the next line may be empty after: one followed by LF,
// CR or NUL, or the last byte; last if there is none. Every other LF starts a line with
// something in it, which a search for an empty line passes over: with 32-byte vectors
// where the processor has them, without a look at each line.
const char* find_lf_before_blank(const char* first, const char* last);
// The bytes from after the nth c in [first, last) (from first for nth 0) to the next c or
// last: one scan for both ends, where field nth + 1 of a line is read. begin is null where
// there are fewer than nth.
struct byte_span {
    const char* begin;
    const char* end;
};
byte_span span_after_nth_byte(const char* first, const char* last, char c, std::size_t nth);
// The last byte c in [first, last), or null.
const char* find_last_byte(const char* first, const char* last, char c);
// How many of the size bytes at text are c.
std::size_t count_byte(const char* text, std::size_t size, char c);

// The offset of every byte c of [text, text + size) into offsets, the first capacity of
// them; gives how many there are in all.
std::size_t find_every_byte(const char* text, std::size_t size, char c, std::size_t* offsets,
                            std::size_t capacity);

// The offsets of the first most bytes c of [text, text + size) into offsets, found no
// further than the last of them; gives how many there are, most at the most.
std::size_t find_first_bytes(const char* text, std::size_t size, char c, std::size_t* offsets,
                             std::size_t most);

// What the text-mode reader must know about a block before it hands out its lines.
struct block_traits {
    std::size_t end;   // the first Ctrl-Z, which ends the input, or the block's size
    bool has_nul;      // before end
    bool has_lone_cr;  // a CR before end not followed, before end, by LF
};
block_traits scan_block(const char* bytes, std::size_t size);

// Up to eight bytes to look for at once, each also in all sixteen lanes of a vector, so
// that a scan loads them rather than spreading each byte again at every step. (Loaded as
// unaligned: a set inside a heap object has only malloc's alignment, 8 on 32-bit Windows.)
struct byte_set {
    unsigned char bytes[8];
    int count = 0;
    unsigned char lanes[8][16];

    // False, the set as it was, when it is full.
    bool add(unsigned char c)
    {
        if (count == 8)
            return false;
        bytes[count] = c;
        for (unsigned char& lane : lanes[count])
            lane = c;
        ++count;
        return true;
    }
};

// Bit i set when byte i of the sixteen at chunk is in the set.
unsigned set_mask16(const byte_set& set, const char* chunk);
