#include "byte_scan.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Both builds: the 32-bit one's functions that spill 32-byte vectors realign their stack.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define PLACETAB_AVX2_SCAN 1
#endif

namespace {

#if defined(__SSE2__)
__m128i load16(const char* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// Bit i set when byte i of the sixteen at chunk equals c.
unsigned equal_mask16(const char* chunk, __m128i wanted)
{
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(load16(chunk), wanted)));
}

int lowest_bit(unsigned mask)
{
    return __builtin_ctz(mask);
}

#else

bool in_set(unsigned char c, const byte_set& set)
{
    for (int i = 0; i < set.count; ++i)
        if (set.bytes[i] == c)
            return true;
    return false;
}
#endif

#if PLACETAB_AVX2_SCAN
// Asked as the program starts, the processor's features read first (this runs among the
// constructors, in any order with the one that reads them otherwise).
const bool has_avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

// Bit i set when byte i of the thirty-two at at equals c.
[[gnu::target("avx2")]] inline std::uint32_t equal_mask32(const char* at, char c)
{
    __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c))));
}

// find_byte thirty-two bytes a step, over at least thirty-two: the last few in one load
// that ends at last, those seen masked off.
[[gnu::target("avx2")]] const char* find_byte_avx2(const char* first, const char* last, char c)
{
    for (; last - first >= 32; first += 32) {
        std::uint32_t mask = equal_mask32(first, c);
        if (mask != 0)
            return first + __builtin_ctz(mask);
    }
    if (first == last)
        return last;
    std::uint32_t mask = equal_mask32(last - 32, c) >> (32 - (last - first));
    return mask != 0 ? first + __builtin_ctz(mask) : last;
}
#endif

}  // namespace

const char* find_byte(const char* first, const char* last, char c)
{
#if PLACETAB_AVX2_SCAN
    // A line's end is most often what is looked for: some dozens of bytes on.
    if (last - first >= 32 && has_avx2)
        return find_byte_avx2(first, last, c);
#endif
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    if (last - first >= 16) {
        for (; last - first >= 16; first += 16) {
            unsigned mask = equal_mask16(first, wanted);
            if (mask != 0)
                return first + lowest_bit(mask);
        }
        if (first == last)
            return last;
        // The last few bytes in one load that ends at last, those seen masked off.
        unsigned mask = equal_mask16(last - 16, wanted) >> (16 - (last - first));
        return mask != 0 ? first + lowest_bit(mask) : last;
    }
#endif
    for (; first < last; ++first)
        if (*first == c)
            return first;
    return last;
}

const char* find_byte_in_block(const char* first, const char* last, char c)
{
#if defined(_WIN32)
    return find_byte(first, last, c);
#else
    const void* at = std::memchr(first, c, static_cast<std::size_t>(last - first));
    return at ? static_cast<const char*>(at) : last;
#endif
}

namespace {

bool ends_a_line_before_blank(const char* lf, const char* last)
{
    return lf + 1 == last || lf[1] == '\n' || lf[1] == '\r' || lf[1] == '\0';
}

#if PLACETAB_AVX2_SCAN
// Bit i set when byte i of the thirty-two at bytes is an LF followed by LF, CR or NUL.
[[gnu::target("avx2")]] inline std::uint32_t lfs_before_blank32(const char* bytes)
{
    const __m256i lf = _mm256_set1_epi8('\n');
    __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 1));
    __m256i ends = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(next, lf), _mm256_cmpeq_epi8(next, _mm256_set1_epi8('\r'))),
        _mm256_cmpeq_epi8(next, _mm256_setzero_si256()));
    __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(here, lf), ends)));
}

// Sixty-four bytes a step, each LF against the byte after it (a load one byte on).
[[gnu::target("avx2")]] const char* find_lf_before_blank_avx2(const char* first, const char* last)
{
    for (; last - first > 64; first += 64) {
        std::uint64_t found = lfs_before_blank32(first) | std::uint64_t{lfs_before_blank32(first + 32)} << 32;
        if (found != 0)
            return first + __builtin_ctzll(found);
    }
    for (; first < last; ++first)
        if (*first == '\n' && ends_a_line_before_blank(first, last))
            return first;
    return last;
}
#endif

}  // namespace

const char* find_lf_before_blank(const char* first, const char* last)
{
#if PLACETAB_AVX2_SCAN
    if (has_avx2)
        return find_lf_before_blank_avx2(first, last);
#endif
    for (;; ++first) {
        first = find_byte(first, last, '\n');
        if (first == last || ends_a_line_before_blank(first, last))
            return first;
    }
}

byte_span span_after_nth_byte(const char* first, const char* last, char c, std::size_t nth)
{
    // More c's than bytes are never there.
    if (nth > static_cast<std::size_t>(last - first))
        return {nullptr, nullptr};
    std::size_t k = nth;
#if defined(__SSE2__)
    if (last - first >= 16) {
        // Sixteen bytes a step, each c a bit: the c's still to pass are cleared off one
        // bit at a time (a field is mostly a few c's in, so this beats counting the bits,
        // which neither build's baseline has an instruction for), and the span's two ends
        // are mostly in one step.
        const __m128i wanted = _mm_set1_epi8(c);
        const char* begin = k == 0 ? first : nullptr;
        for (const char* step = first; step < last; step += 16) {
            unsigned mask;
            if (last - step >= 16) {
                mask = equal_mask16(step, wanted);
            } else {
                // The last few bytes in one load that ends at last, those seen masked off.
                mask = equal_mask16(last - 16, wanted) >> (16 - (last - step));
            }
            if (begin == nullptr) {
                for (; k > 1 && mask != 0; --k)
                    mask &= mask - 1;
                if (mask == 0)
                    continue;
                begin = step + lowest_bit(mask) + 1;
                mask &= mask - 1;
            }
            if (mask != 0)
                return {begin, step + lowest_bit(mask)};
        }
        return {begin, begin ? last : nullptr};
    }
#endif
    for (; k > 0; --k, ++first) {
        first = find_byte(first, last, c);
        if (first == last)
            return {nullptr, nullptr};
    }
    return {first, find_byte(first, last, c)};
}

const char* find_last_byte(const char* first, const char* last, char c)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; last - first >= 16; last -= 16) {
        unsigned mask = equal_mask16(last - 16, wanted);
        if (mask != 0)
            return last - 16 + (31 - __builtin_clz(mask));
    }
#endif
    while (last > first)
        if (*--last == c)
            return last;
    return nullptr;
}

std::size_t count_byte(const char* text, std::size_t size, char c)
{
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Each lane counts its matches (an equal byte is -1), summed before a lane can wrap.
    const __m128i wanted = _mm_set1_epi8(c);
    while (size - i >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (int steps = 0; steps < 255 && size - i >= 16; ++steps, i += 16)
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(load16(text + i), wanted));
        __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
    if (i < size && size >= 16) {
        // The last few bytes in one load that ends where the text does, those seen masked off.
        unsigned seen = static_cast<unsigned>(i - (size - 16));
        unsigned mask = equal_mask16(text + size - 16, wanted) >> seen;
        return count + static_cast<std::size_t>(__builtin_popcount(mask));
    }
#endif
    for (; i < size; ++i)
        count += text[i] == c;
    return count;
}

std::size_t find_every_byte(const char* text, std::size_t size, char c, std::size_t* offsets,
                            std::size_t capacity)
{
    std::size_t count = 0;
    auto add = [&](std::size_t at) {
        if (count < capacity)
            offsets[count] = at;
        ++count;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    // Each byte found by its bit in a mask of a machine word's bits (sixty-four bytes, or
    // thirty-two on the 32-bit build), so that a line's few separators take one loop, not
    // one for each sixteen bytes.
    const __m128i wanted = _mm_set1_epi8(c);
#if UINTPTR_MAX > 0xffffffffu
    for (; i + 64 <= size; i += 64) {
        std::uint64_t mask = equal_mask16(text + i, wanted) |
                             std::uint64_t{equal_mask16(text + i + 16, wanted)} << 16 |
                             std::uint64_t{equal_mask16(text + i + 32, wanted)} << 32 |
                             std::uint64_t{equal_mask16(text + i + 48, wanted)} << 48;
        if (count <= capacity && capacity - count >= 64) {
            // Room for every byte the step could hold: stored without a check for each.
            for (; mask != 0; mask &= mask - 1)
                offsets[count++] = i + static_cast<std::size_t>(__builtin_ctzll(mask));
            continue;
        }
        for (; mask != 0; mask &= mask - 1)
            add(i + static_cast<std::size_t>(__builtin_ctzll(mask)));
    }
#else
    for (; i + 32 <= size; i += 32) {
        std::uint32_t mask = equal_mask16(text + i, wanted) | equal_mask16(text + i + 16, wanted) << 16;
        for (; mask != 0; mask &= mask - 1)
            add(i + static_cast<std::size_t>(__builtin_ctz(mask)));
    }
#endif
    for (; i + 16 <= size; i += 16)
        for (unsigned mask = equal_mask16(text + i, wanted); mask != 0; mask &= mask - 1)
            add(i + lowest_bit(mask));
    if (i < size && size >= 16) {
        // The last few bytes in one load that ends where the text does, those seen masked off.
        std::size_t from = size - 16;
        unsigned seen = static_cast<unsigned>(i - from);
        for (unsigned mask = equal_mask16(text + from, wanted) >> seen << seen; mask != 0;
             mask &= mask - 1)
            add(from + lowest_bit(mask));
        i = size;
    }
#endif
    for (; i < size; ++i)
        if (text[i] == c)
            add(i);
    return count;
}

std::size_t find_first_bytes(const char* text, std::size_t size, char c, std::size_t* offsets,
                             std::size_t most)
{
    std::size_t count = 0;
    if (most == 0)
        return 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; i + 16 <= size; i += 16)
        for (unsigned mask = equal_mask16(text + i, wanted); mask != 0; mask &= mask - 1) {
            offsets[count] = i + lowest_bit(mask);
            if (++count == most)
                return count;
        }
    if (i < size && size >= 16) {
        // The last few bytes in one load that ends where the text does, those seen masked off.
        std::size_t from = size - 16;
        unsigned seen = static_cast<unsigned>(i - from);
        for (unsigned mask = equal_mask16(text + from, wanted) >> seen << seen; mask != 0;
             mask &= mask - 1) {
            offsets[count] = from + lowest_bit(mask);
            if (++count == most)
                return count;
        }
        return count;
    }
#endif
    for (; i < size; ++i)
        if (text[i] == c) {
            offsets[count] = i;
            if (++count == most)
                return count;
        }
    return count;
}

namespace {

// The byte loop of scan_block from i: the block's last bytes, or a step that holds a Ctrl-Z.
void scan_block_bytes(const char* bytes, std::size_t size, std::size_t i, block_traits& traits)
{
    for (; i < size; ++i) {
        if (bytes[i] == '\x1a') {
            traits.end = i;
            break;
        }
        if (bytes[i] == '\0')
            traits.has_nul = true;
        else if (bytes[i] == '\r' && (i + 1 == size || bytes[i + 1] != '\n'))
            traits.has_lone_cr = true;
    }
}

#if PLACETAB_AVX2_SCAN
// The same sixty-four bytes a step in two 32-byte vectors.
[[gnu::target("avx2")]] block_traits scan_block_avx2(const char* bytes, std::size_t size)
{
    block_traits traits{size, false, false};
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
    const __m256i ctrl_z = _mm256_set1_epi8('\x1a'), nul = _mm256_setzero_si256();
    __m256i nuls = _mm256_setzero_si256(), lone = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 65 <= size; i += 64) {
        const auto* at = reinterpret_cast<const __m256i*>(bytes + i);
        __m256i here0 = _mm256_loadu_si256(at), here1 = _mm256_loadu_si256(at + 1);
        if (!_mm256_testz_si256(_mm256_or_si256(_mm256_cmpeq_epi8(here0, ctrl_z), _mm256_cmpeq_epi8(here1, ctrl_z)),
                                _mm256_set1_epi8(-1)))
            break;
        nuls = _mm256_or_si256(nuls, _mm256_or_si256(_mm256_cmpeq_epi8(here0, nul), _mm256_cmpeq_epi8(here1, nul)));
        __m256i cr0 = _mm256_cmpeq_epi8(here0, cr), cr1 = _mm256_cmpeq_epi8(here1, cr);
        if (_mm256_testz_si256(_mm256_or_si256(cr0, cr1), _mm256_set1_epi8(-1)))
            continue;  // no CR: nothing to look ahead for
        const auto* next = reinterpret_cast<const __m256i*>(bytes + i + 1);
        lone = _mm256_or_si256(lone, _mm256_andnot_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(next), lf), cr0));
        lone = _mm256_or_si256(lone, _mm256_andnot_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(next + 1), lf), cr1));
    }
    traits.has_nul = !_mm256_testz_si256(nuls, nuls);
    traits.has_lone_cr = !_mm256_testz_si256(lone, lone);
    scan_block_bytes(bytes, size, i, traits);
    return traits;
}
#endif

}  // namespace

block_traits scan_block(const char* bytes, std::size_t size)
{
#if PLACETAB_AVX2_SCAN
    if (has_avx2)
        return scan_block_avx2(bytes, size);
#endif
    block_traits traits{size, false, false};
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i nul = _mm_setzero_si128();
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i ctrl_z = _mm_set1_epi8('\x1a');
    __m128i nuls = _mm_setzero_si128();
    __m128i lone = _mm_setzero_si128();
    // Each CR is checked against the byte after it, hence one byte of look-ahead, taken only
    // in a step that holds a CR (none in a table of LF line ends). Sixty-four bytes a step,
    // so one branch asks for a Ctrl-Z; a step holding one is left to the byte loop below,
    // which stops there. Thirty-two on the 32-bit build, whose eight vector registers would
    // not hold a longer step's bytes and sums.
#if UINTPTR_MAX > 0xffffffffu
    constexpr int step = 4;
#else
    constexpr int step = 2;
#endif
    for (; i + 16 * step + 1 <= size; i += 16 * step) {
        __m128i here[step], crs[step];
        __m128i stops = _mm_setzero_si128(), any_cr = _mm_setzero_si128();
        for (int k = 0; k < step; ++k) {
            here[k] = load16(bytes + i + 16 * k);
            stops = _mm_or_si128(stops, _mm_cmpeq_epi8(here[k], ctrl_z));
        }
        if (_mm_movemask_epi8(stops) != 0)
            break;
        for (int k = 0; k < step; ++k) {
            nuls = _mm_or_si128(nuls, _mm_cmpeq_epi8(here[k], nul));
            crs[k] = _mm_cmpeq_epi8(here[k], cr);
            any_cr = _mm_or_si128(any_cr, crs[k]);
        }
        if (_mm_movemask_epi8(any_cr) == 0)
            continue;
        for (int k = 0; k < step; ++k)
            lone = _mm_or_si128(lone, _mm_andnot_si128(_mm_cmpeq_epi8(load16(bytes + i + 16 * k + 1), lf), crs[k]));
    }
    traits.has_nul = _mm_movemask_epi8(nuls) != 0;
    traits.has_lone_cr = _mm_movemask_epi8(lone) != 0;
#endif
    scan_block_bytes(bytes, size, i, traits);
    return traits;
}

unsigned set_mask16(const byte_set& set, const char* chunk)
{
#if defined(__SSE2__)
    __m128i here = load16(chunk);
    __m128i hits = _mm_setzero_si128();
    for (int k = 0; k < set.count; ++k)
        hits = _mm_or_si128(hits, _mm_cmpeq_epi8(here, load16(reinterpret_cast<const char*>(set.lanes[k]))));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
#else
    unsigned mask = 0;
    for (int i = 0; i < 16; ++i)
        if (in_set(static_cast<unsigned char>(chunk[i]), set))
            mask |= 1u << i;
    return mask;
#endif
}
