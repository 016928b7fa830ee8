// sin_cos against MPFR's correctly rounded sine and cosine, over millions of angles, and
// beside the C library's. Prints how many results are not correctly rounded.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "sine_cosine.h"

namespace {

// Counts for one worker, later added up for the whole family. An angle counts once as wrong even
// if both its sine and cosine differ; first_wrong means something only when ours_wrong is not 0.
struct tally {
    std::uint64_t angles = 0;
    std::uint64_t ours_wrong = 0;
    std::uint64_t library_wrong = 0;
    double first_wrong = 0;
};

// Compares bits rather than values, so 0.0 and -0.0 differ and a result one unit off in the last
// place is caught.
bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Runs check(angle) for angles first to last of a family, split over the cores.
tally over_angles(std::uint64_t count, const std::function<double(std::uint64_t)>& angle)
{
    // hardware_concurrency may return 0; without the lower limit no worker would start, and a
    // tally of no angles would pass.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    // One tally per worker needs no lock. The vector has its full size before the threads start,
    // so their references into it stay valid.
    std::vector<tally> parts(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        // t is copied because the loop goes on changing it; the rest is captured by reference and
        // outlives the workers, which are joined below.
        workers.emplace_back([&, t] {
            mpfr_t x, s, c;
            // 53 bits is the precision of a double, so a result in the normal range is rounded
            // once and not again by mpfr_get_d. The null pointer ends the argument list.
            mpfr_inits2(53, x, s, c, static_cast<mpfr_ptr>(nullptr));
            tally& part = parts[t];
            // Workers take every threads-th index: of four, worker 1 takes 1, 5, 9 and so on.
            for (std::uint64_t i = t; i < count; i += threads) {
                double theta = angle(i);
                mpfr_set_d(x, theta, MPFR_RNDN);
                mpfr_sin_cos(s, c, x, MPFR_RNDN);
                double want_sin = mpfr_get_d(s, MPFR_RNDN), want_cos = mpfr_get_d(c, MPFR_RNDN);
                sine_cosine got = sin_cos(theta);
                ++part.angles;
                if (!same_bits(got.sin, want_sin) || !same_bits(got.cos, want_cos)) {
                    if (part.ours_wrong++ == 0)
                        part.first_wrong = theta;
                }
                if (!same_bits(std::sin(theta), want_sin) || !same_bits(std::cos(theta), want_cos))
                    ++part.library_wrong;
            }
            mpfr_clears(x, s, c, static_cast<mpfr_ptr>(nullptr));
            mpfr_free_cache();  // this thread's constants, or leak checkers see them
        });
    }
    for (std::thread& w : workers)
        w.join();
    tally all;
    for (const tally& p : parts) {
        // Takes the first wrong angle of the lowest-numbered worker that has one, which need not
        // be the lowest index overall.
        if (all.ours_wrong == 0 && p.ours_wrong != 0)
            all.first_wrong = p.first_wrong;
        all.angles += p.angles;
        all.ours_wrong += p.ours_wrong;
        all.library_wrong += p.library_wrong;
    }
    return all;
}

void expect_correctly_rounded(const char* family, const tally& t)
{
    std::printf("%s: %llu angles, %llu not correctly rounded here, %llu by the C library\n",
                family, static_cast<unsigned long long>(t.angles),
                static_cast<unsigned long long>(t.ours_wrong),
                static_cast<unsigned long long>(t.library_wrong));
    // Only our own results can fail the test; the C library's count is printed for comparison.
    EXPECT_EQ(t.ours_wrong, 0u) << family << ": first at " << t.first_wrong;
}

double radians_of_degrees(double da)
{
    // As the rotation converts its angle.
    return (da * 3.141592653589793) * (1.0 / 180.0);
}

TEST(SineCosineMpfr, EveryTenthDegreeToAMillion)
{
    constexpr std::int64_t last = 10'000'000;  // tenths of a degree
    tally t = over_angles(2 * last + 1, [](std::uint64_t i) {
        // The index is made signed before last is taken off, as unsigned arithmetic would wrap
        // below zero. Index 0 gives -1000000 degrees, last gives 0 and 2 * last gives 1000000.
        return radians_of_degrees(static_cast<double>(static_cast<std::int64_t>(i) - last) / 10.0);
    });
    expect_correctly_rounded("whole and tenth degrees in [-1e6, 1e6]", t);
}

TEST(SineCosineMpfr, RandomAnglesOfEveryMagnitude)
{
    // Random bits for the significand, an exponent from the tiny to the largest.
    tally t = over_angles(1'000'000, [](std::uint64_t i) {
        // Workers call this at the same time, so each index seeds a generator of its own instead
        // of sharing one.
        std::mt19937_64 random(i);
        // The biased exponent runs from 963 to 2046; 2047 would mean infinity or NaN.
        std::uint64_t exponent = 1023 - 60 + random() % (60 + 1024);  // 2^-60 to 2^1023
        std::uint64_t bits = (random() >> 12) | (std::min<std::uint64_t>(exponent, 2046) << 52) |
                             (random() & (std::uint64_t{1} << 63));
        double x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    });
    expect_correctly_rounded("random angles from 2^-60 to 2^1023", t);
}

TEST(SineCosineMpfr, RandomDegreesAndHardCases)
{
    tally t = over_angles(1'000'000, [](std::uint64_t i) {
        std::mt19937_64 random(i + 7);
        return radians_of_degrees(std::uniform_real_distribution<double>(-1000, 1000)(random));
    });
    expect_correctly_rounded("random degrees in [-1000, 1000]", t);
    // The doubles nearest a multiple of pi/2 and the ends of the range.
    const double hard[] = {6381956970095103.0 * 0x1p797, 5.319372648326541e+255, 1e300,
                           1.7976931348623157e308, 1e22, 1.5707963267948966, 3.141592653589793,
                           0.7853981633974483, 0x1p-26, 0x1p-1022, 4.9e-324, 355.0, 1e15};
    tally h = over_angles(std::size(hard) * 2, [&](std::uint64_t i) {
        // Each value is used twice, even indices as it stands and odd ones negated: 0 and 1 give
        // plus and minus hard[0].
        return i % 2 ? -hard[i / 2] : hard[i / 2];
    });
    expect_correctly_rounded("hard cases", h);
}

}  // namespace
