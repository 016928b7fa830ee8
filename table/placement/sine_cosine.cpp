#include "sine_cosine.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

// Every step is a plain double operation, rounded to nearest as IEEE 754 says, so x86-64
// and 32-bit SSE2 builds compute the same bits (the build forbids contraction into FMA).

// The exact paths here round every operation to double once: a build whose arithmetic
// keeps extended precision (x87 without -mfpmath=sse) would round twice.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must not keep extended precision");

namespace {

// A double-double: hi + lo, with |lo| at most half an ulp of hi.
struct dd {
    double hi;
    double lo;
};

dd two_sum(double a, double b)
{
    double s = a + b;
    double v = s - a;
    double e = (a - (s - v)) + (b - v);
    return {s, e};
}

dd quick_two_sum(double a, double b)  // |a| >= |b|
{
    double s = a + b;
    return {s, b - (s - a)};
}

// The exact product as a double-double, by Dekker's splitting: no FMA needed.
dd two_prod(double a, double b)
{
    constexpr double splitter = 134217729.0;  // 2^27 + 1
    double p = a * b;
    double ta = splitter * a, tb = splitter * b;
    double ah = ta - (ta - a), bh = tb - (tb - b);
    double al = a - ah, bl = b - bh;
    double e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    return {p, e};
}

dd add(dd a, dd b)
{
    dd s = two_sum(a.hi, b.hi);
    dd t = two_sum(a.lo, b.lo);
    s.lo += t.hi;
    s = quick_two_sum(s.hi, s.lo);
    s.lo += t.lo;
    return quick_two_sum(s.hi, s.lo);
}

dd mul(dd a, dd b)
{
    dd p = two_prod(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return quick_two_sum(p.hi, p.lo);
}

dd negate(dd a)
{
    return {-a.hi, -a.lo};
}

// 2/pi in binary, 32 bits a word from the point on: enough for the exponent of any double
// and 320 bits below it.
constexpr std::uint32_t two_over_pi[] = {
    0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599, 0x3c439041,
    0xfe5163ab, 0xdebbc561, 0xb7246e3a, 0x424dd2e0, 0x06492eea, 0x09d1921c,
    0xfe1deb1c, 0xb129a73e, 0xe88235f5, 0x2ebb4484, 0xe99c7026, 0xb45f7e41,
    0x3991d639, 0x835339f4, 0x9c845f8b, 0xbdf9283b, 0x1ff897ff, 0xde05980f,
    0xef2f118b, 0x5a0a6d1f, 0x6d367ecf, 0x27cb09b7, 0x4f463f66, 0x9e5fea2d,
    0x7527bac7, 0xebe5f17b, 0x3d0739f7, 0x8a5292ea, 0x6bfb5fb1, 0x1f8d5d08,
    0x56033046, 0xfc7b6bab, 0xf0cfbc20, 0x9af4361d, 0xa9e39161, 0x5ee61b08,
    0x6599855f, 0x14a06840, 0x8dffd880, 0x4d732731, 0x06061556, 0xca73a8c9,
    0x60e27bc0, 0x8c6b47c4};

constexpr dd half_pi = {1.5707963267948966, 6.123233995736766e-17};

// Taylor coefficients (-1)^k / n!, highest first: for |r| <= pi/4 the first term left out
// is below 2^-110 of the sum.
constexpr dd sine_terms[] = {
    {-9.183689863795546e-29, -1.4303150396787322e-45},
    {6.446950284384474e-26, -1.9330404233703465e-42},
    {-3.868170170630684e-23, 8.843177655482344e-40},
    {1.9572941063391263e-20, -1.3643503830087908e-36},
    {-8.22063524662433e-18, -2.2141894119604265e-34},
    {2.8114572543455206e-15, 1.6508842730861433e-31},
    {-7.647163731819816e-13, -7.03872877733453e-30},
    {1.6059043836821613e-10, 1.2585294588752098e-26},
    {-2.505210838544172e-08, 1.448814070935912e-24},
    {2.7557319223985893e-06, -1.858393274046472e-22},
    {-0.0001984126984126984, -1.7209558293420705e-22},
    {0.008333333333333333, 1.1564823173178714e-19},
    {-0.16666666666666666, -9.25185853854297e-18},
    {1.0, 0.0}};
constexpr dd cosine_terms[] = {
    {3.279889237069838e-30, 1.5117542744029879e-46},
    {-2.4795962632247976e-27, 1.2953730964765229e-43},
    {1.6117375710961184e-24, -3.6846573564509766e-41},
    {-8.896791392450574e-22, 7.911402614872376e-38},
    {4.110317623312165e-19, 1.4412973378659527e-36},
    {-1.5619206968586225e-16, -1.1910679660273754e-32},
    {4.779477332387385e-14, 4.399205485834081e-31},
    {-1.1470745597729725e-11, -2.0655512752830745e-28},
    {2.08767569878681e-09, -1.20734505911326e-25},
    {-2.755731922398589e-07, -2.3767714622250297e-23},
    {2.48015873015873e-05, 2.1511947866775882e-23},
    {-0.001388888888888889, 5.300543954373577e-20},
    {0.041666666666666664, 2.3129646346357427e-18},
    {-0.5, 0.0},
    {1.0, 0.0}};

// x reduced by multiples of pi/2: x = (4n + quadrant) pi/2 + r, |r| <= pi/4 or a hair more.
struct reduced {
    int quadrant;
    dd r;
};

// Payne and Hanek's reduction, exact for every finite x > pi/4: x = m 2^e with m a 53-bit
// integer, so x 2/pi mod 4 needs only the bits of 2/pi from about e on; those above give
// multiples of 4. m times a window of ten words of them, in 32-bit limbs, leaves at least
// 220 bits below the point, of which the first 192 are taken.
reduced reduce(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    int e = static_cast<int>((bits >> 52) & 0x7ff) - 1075;
    std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);

    constexpr int window = 10;
    int first = e >= 2 ? (e - 2) / 32 : 0;
    std::uint32_t product[window + 2] = {};  // m times the window, most significant first
    const std::uint32_t m_limbs[2] = {static_cast<std::uint32_t>(m >> 32),
                                      static_cast<std::uint32_t>(m)};
    for (int j = 1; j >= 0; --j) {
        std::uint64_t carry = 0;
        for (int i = window - 1; i >= 0; --i) {
            std::uint64_t t = std::uint64_t{two_over_pi[first + i]} * m_limbs[j] +
                              product[i + j + 1] + carry;
            product[i + j + 1] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        std::uint64_t t = std::uint64_t{product[j]} + carry;
        product[j] = static_cast<std::uint32_t>(t);
    }
    // The product's bit k (from the least significant, 0) weighs 2^(k + e - 32(first +
    // window)): the point sits below bit `point`.
    int point = 32 * (first + window) - e;
    auto bit_word = [&](int k) -> std::uint32_t {  // the 32 bits from k up, k may be < 0
        std::uint64_t word = 0;
        for (int b = 0; b < 32; ++b) {
            int at = k + b;
            if (at < 0 || at >= 32 * (window + 2))
                continue;
            std::uint32_t limb = product[window + 1 - at / 32];
            word |= std::uint64_t{(limb >> (at % 32)) & 1u} << b;
        }
        return static_cast<std::uint32_t>(word);
    };
    int quadrant = static_cast<int>(bit_word(point) & 3u);
    std::uint32_t fraction[6];
    for (int i = 0; i < 6; ++i)
        fraction[i] = bit_word(point - 32 * (i + 1));
    // A fraction of a half or more is taken from the next quadrant, as a negative r.
    bool negative = fraction[0] >> 31;
    if (negative) {
        quadrant = (quadrant + 1) & 3;
        std::uint64_t borrow = 0;
        for (int i = 5; i >= 0; --i) {
            std::uint64_t t = 0 - std::uint64_t{fraction[i]} - borrow;
            fraction[i] = static_cast<std::uint32_t>(t);
            borrow = (t >> 32) ? 1 : 0;
        }
    }
    // Each word times its power of two is exact; their double-double sum keeps 106 bits.
    dd f = {0, 0};
    for (int i = 5; i >= 0; --i)
        f = add(f, {std::ldexp(static_cast<double>(fraction[i]), -32 * (i + 1)), 0});
    dd r = mul(f, half_pi);
    return {quadrant, negative ? negate(r) : r};
}

dd series(const dd* terms, int count, dd r2)
{
    dd sum = terms[0];
    for (int i = 1; i < count; ++i)
        sum = add(mul(sum, r2), terms[i]);
    return sum;
}

}  // namespace

sine_cosine sin_cos(double x)
{
    if (!std::isfinite(x))
        return {std::nan(""), std::nan("")};
    double magnitude = std::fabs(x);
    if (magnitude < 0x1p-27)
        return {x, 1.0};  // sin x = x and cos x = 1 to the last bit
    reduced red = magnitude <= 0.785398163397448 ? reduced{0, {magnitude, 0}} : reduce(magnitude);
    dd r2 = mul(red.r, red.r);
    dd s = mul(series(sine_terms, static_cast<int>(std::size(sine_terms)), r2), red.r);
    dd c = series(cosine_terms, static_cast<int>(std::size(cosine_terms)), r2);
    double sine, cosine;
    switch (red.quadrant) {
    case 0: sine = s.hi; cosine = c.hi; break;
    case 1: sine = c.hi; cosine = -s.hi; break;
    case 2: sine = -s.hi; cosine = -c.hi; break;
    default: sine = -c.hi; cosine = s.hi; break;
    }
    return {x < 0 ? -sine : sine, cosine};
}
