#include "text_values.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>
#include <cstring>
#include <string>

namespace {

TEST(IntegerValue, FollowsTheRules)
{
    struct row {
        const char* text;
        std::int32_t want;
    };
    const row rows[] = {
        {"6", 6},
        {"8mm", 8},
        {"x", 0},
        {"", 0},
        {"  \t\n\v\f\r42", 42},
        {"+7", 7},
        {"-7", -7},
        {"- 7", 0},
        {"+-7", 0},
        {"--7", 0},
        {"0012", 12},
        {"1.9", 1},
        {"2147483647", 2147483647},
        {"2147483648", -2147483647 - 1},  // 32-bit wrap, no overflow test
        {"4294967297", 1},
        {"-2147483649", 2147483647},
        {"99999999999999999999", static_cast<std::int32_t>(1661992959u)},
    };
    for (const row& r : rows)
        EXPECT_EQ(integer_value(r.text), r.want) << "text '" << r.text << "'";
}

TEST(RealValue, FollowsTheRules)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct row {
        const char* text;
        double want;
    };
    const row rows[] = {
        {"100.0", 100.0},
        {"-1.5e1", -15.0},
        {"  \t1.5", 1.5},
        {"+2", 2.0},
        {"-.5", -0.5},
        {"5.", 5.0},
        {".", 0.0},
        {"--5", 0.0},
        {"+-5", 0.0},
        {"x", 0.0},
        {"", 0.0},
        {"8mm", 8.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1E-", 1.0},
        {"2e3x", 2000.0},
        {"0x10", 0.0},
        {"inf", inf},
        {"-INFINITY", -inf},
        {"+Inf", inf},
        {"infx", inf},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0.0},
        {"0.000000000000000000001e-310", 0.0},
        {"1000000000000000000000e300", inf},
        {"1e-320", 9.99988671826831e-321},
        {"0.1", 0.1},
        {"1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const row& r : rows)
        EXPECT_EQ(real_value(r.text), r.want) << "text '" << r.text << "'";
    EXPECT_TRUE(std::isnan(real_value("nan")));
    EXPECT_TRUE(std::isnan(real_value("-NaN")));
    EXPECT_TRUE(std::signbit(real_value("-0")));
    EXPECT_TRUE(std::signbit(real_value("-1e-400")));
    for (const char* no_number : {"-", "-x", "- 1", "-.", "+"})
        EXPECT_FALSE(std::signbit(real_value(no_number))) << "text '" << no_number << "'";
}

TEST(RealValue, AgreesWithStrtodInTheCLocale)
{
    std::setlocale(LC_NUMERIC, "C");
    const char* texts[] = {"3.14159265358979323846", "2.2250738585072011e-308",
                           "4.9406564584124654e-324", "123456789012345678901234567890",
                           "0.30000000000000004", "1e23", "8.5e-5", "  -77.125abc"};
    for (const char* text : texts)
        EXPECT_EQ(real_value(text), std::strtod(text, nullptr)) << "text '" << text << "'";
}

TEST(FormatFixed, PrintsAsPrintfDoes)
{
    struct row {
        double value;
        const char* want;
    };
    const row rows[] = {
        {101.5, "101.500000"},
        {-2.0, "-2.000000"},
        {0.0, "0.000000"},
        {-0.0, "-0.000000"},
        {0.0000004, "0.000000"},
        {0.0000005, "0.000000"},  // nearest double is below the half
        {0.0000015, "0.000002"},
        {1e20, "100000000000000000000.000000"},
        {6.123233995736766e-15, "0.000000"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const row& r : rows) {
        char out[fixed_text_capacity];
        std::string got(out, format_fixed(r.value, out));
        EXPECT_EQ(got, r.want) << "value " << r.value;
        if (std::isfinite(r.value)) {
            char printed[fixed_text_capacity];
            std::snprintf(printed, sizeof printed, "%f", r.value);
            EXPECT_EQ(got, printed) << "value " << r.value;
        }
    }
    char out[fixed_text_capacity];
    std::size_t length = format_fixed(-std::numeric_limits<double>::max(), out);
    EXPECT_EQ(length, 1 + 309 + 7u);
    // Every whole below 1000 (printed from a table) and about it, with each sign, and the
    // fractions that carry into the next whole.
    for (int whole = 0; whole <= 1000; ++whole)
        for (double fraction : {0.0, 0.25, 0.9999996, 0.9999994})
            for (double value : {whole + fraction, -(whole + fraction)}) {
                char printed[fixed_text_capacity];
                std::snprintf(printed, sizeof printed, "%f", value);
                ASSERT_EQ(std::string(out, format_fixed(value, out)), printed) << "value " << value;
            }
}

TEST(FormatFixed, MatchesPrintfOverManyValues)
{
    // Random values of every magnitude the exact path takes and beyond, and the ties at the
    // sixth decimal (odd multiples of 2^-k), where rounding goes to even.
    std::mt19937_64 random(20261222);
    std::vector<double> values;
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t bits = random();
        int exponent = static_cast<int>(random() % 150) - 80 + 1023;  // 2^-80 to 2^69
        bits = (bits & 0x800fffffffffffffu) | (static_cast<std::uint64_t>(exponent) << 52);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
    }
    for (int k = 1; k <= 30; ++k)
        for (std::uint64_t odd = 1; odd < 4000; odd += 2)
            values.push_back(std::ldexp(static_cast<double>(odd), -k));
    // Values near the ties of the sixth decimal, a few ulps either side, small and large.
    for (int i = 0; i < 100000; ++i) {
        double whole = static_cast<double>(random() % (i % 2 ? 4 : std::uint64_t{1} << 31));
        double tie = whole + (static_cast<double>(random() % 1000000) + 0.5) / 1e6;
        for (int step = -3; step <= 3; ++step) {
            double v = tie;
            for (int k = 0; k < std::abs(step); ++k)
                v = std::nextafter(v, step < 0 ? 0.0 : 1e300);
            values.push_back(random() % 2 ? v : -v);
        }
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 84)));
    }
    values.push_back(5e-324);
    values.push_back(-5e-324);
    values.push_back(std::ldexp(1.0, 44) - 1);
    values.push_back(std::ldexp(1.0, 44));
    // About 2^31, where the product in doubles ends, and the fractions that carry a unit.
    for (double v : {std::ldexp(1.0, 31), 2147483647.9999995, 2147483647.9999996, 0.9999995,
                     0.99999949999999997, 999999999.9999995, 12.9999999})
        for (int step = -4; step <= 4; ++step) {
            double near = v;
            for (int k = 0; k < std::abs(step); ++k)
                near = std::nextafter(near, step < 0 ? 0.0 : 1e300);
            values.push_back(near);
            values.push_back(-near);
        }
    for (double v : values) {
        char out[fixed_text_capacity];
        char printed[fixed_text_capacity];
        std::snprintf(printed, sizeof printed, "%f", v);
        ASSERT_EQ(std::string(out, format_fixed(v, out)), printed) << "value " << v;
    }
}

TEST(FormatDecimals, PrintsAsPrintfDoesWithThoseDecimals)
{
    std::mt19937_64 random(48);
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -0.005, 0.125, 1e15, -123.4565, 5e-324};
    for (int i = 0; i < 100000; ++i) {
        double whole = static_cast<double>(random() % 100000);
        double tie = whole + (static_cast<double>(random() % 10000) + 0.5) / 1e4;
        values.push_back(random() % 2 ? tie : -std::nextafter(tie, random() % 2 ? 0.0 : 1e9));
        // Every magnitude about the fast path's reach (2^44) and far below a unit.
        std::uint64_t bits = random();
        int exponent = static_cast<int>(random() % 90) - 45 + 1023;  // 2^-45 to 2^45
        bits = (bits & 0x800fffffffffffffu) | (static_cast<std::uint64_t>(exponent) << 52);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
    }
    for (double v : values)
        for (int decimals = 0; decimals <= 9; ++decimals) {
            char out[fixed_text_capacity];
            char printed[fixed_text_capacity];
            std::snprintf(printed, sizeof printed, "%.*f", decimals, v);
            ASSERT_EQ(std::string(out, format_decimals(v, decimals, out)), printed)
                << "value " << v << ", " << decimals << " decimals";
        }
}

TEST(PrintedValue, IsWhatTheReaderReadsOfThePrintedText)
{
    // Values of every magnitude, about the 10^9 and the 2^53 / 10^6 where the shortcuts end,
    // at and near the sixth decimal's ties, and those that are no numbers: bit for bit.
    std::mt19937_64 random(47);
    std::vector<double> values = {0.0, -0.0, 5e-324, -5e-324, 1e-7, -4e-7, 5e-7, 9007199254.740991,
                                  9007199254.740992, 9007199254.740993, 1e15, -1e300, 1e308,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (int i = 0; i < 300000; ++i) {
        std::uint64_t bits = random();
        int exponent = static_cast<int>(random() % 120) - 70 + 1023;  // 2^-70 to 2^49
        bits = (bits & 0x800fffffffffffffu) | (static_cast<std::uint64_t>(exponent) << 52);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
        double near_limit = 9007199254.740992 * (1 + (static_cast<double>(random() % 2001) - 1000) * 1e-12);
        values.push_back(random() % 2 ? near_limit : -near_limit);
        double tie = static_cast<double>(random() % 100000) + (static_cast<double>(random() % 1000000) + 0.5) / 1e6;
        values.push_back(std::nextafter(tie, random() % 2 ? 0.0 : 1e300));
        values.push_back(random() % 2 ? tie : -tie);
        // Coordinates as tables hold them, about the 10^9 where the product's shortcut ends.
        values.push_back((static_cast<double>(random() % 2000000001) - 1e9) / 1e6);
        values.push_back(1e9 * (1 + (static_cast<double>(random() % 2001) - 1000) * 1e-15));
    }
    for (double v : values) {
        char out[fixed_text_capacity];
        double read = real_value(std::string_view(out, format_fixed(v, out)));
        double shortcut = printed_value(v);
        ASSERT_EQ(std::memcmp(&read, &shortcut, sizeof read) == 0 || (std::isnan(read) && std::isnan(shortcut)), true)
            << "value " << v << ": read " << read << ", shortcut " << shortcut;
    }
}

TEST(RealValue, MatchesStrtodOverManyDecimals)
{
    std::mt19937_64 random(1222);
    for (int i = 0; i < 200000; ++i) {
        std::string digits = std::to_string(random() % 100000000000ull);
        std::size_t point = random() % (digits.size() + 1);
        std::string text(random() % 2 ? "-" : "");
        text.append(digits, 0, point).append(".").append(digits, point, std::string::npos);
        ASSERT_EQ(real_value(text), std::strtod(text.c_str(), nullptr)) << "text " << text;
    }
}

// The reader takes eight bytes at a time where it can: texts of every length around the
// word's edges, digit runs that end at each byte, points, exponents and other bytes, all
// read as strtod reads them (the value and how far), but for the hexadecimal and
// "nan(...)" forms strtod alone takes, which this alphabet cannot make.
TEST(RealValue, ReadsAsStrtodOverRandomTexts)
{
    std::setlocale(LC_NUMERIC, "C");
    std::mt19937_64 random(20261226);
    const std::string pieces[] = {"0", "1", "5", "9", "00", "12345678", "999999999", ".",
                                  "-", "+", "e", "E", "e-", "e+3", "e400", "e-400", " ", "\t",
                                  "mm", "inf", "nan", "/", ":", std::string(1, '\0')};
    const std::size_t count = sizeof pieces / sizeof pieces[0];
    for (int i = 0; i < 3000000; ++i) {
        std::string text;
        // Mostly numbers as tables write them, then anything of the pieces.
        if (random() % 2) {
            if (random() % 2)
                text += '-';
            text += std::to_string(random() >> (random() % 64));
            if (random() % 4) {
                text += '.';
                std::string digits = std::to_string(random());
                text.append(digits, 0, random() % (digits.size() + 1));
            }
        }
        for (int k = static_cast<int>(random() % 4); k > 0; --k)
            text += pieces[random() % count];
        std::string c_text = text.substr(0, text.find('\0'));
        char* end = nullptr;
        double want = std::strtod(c_text.c_str(), &end);
        std::size_t used;
        double got = real_value(text, used);
        ASSERT_EQ(used, static_cast<std::size_t>(end - c_text.c_str())) << "text '" << c_text << "'";
        // Where no number starts the text, the value is 0 (the Windows C library gives -0
        // for "-e": the sign alone is no number here).
        if (used == 0)
            want = 0.0;
        ASSERT_TRUE(std::isnan(want) ? std::isnan(got) : std::memcmp(&want, &got, sizeof want) == 0)
            << "text '" << c_text << "': " << got << " for " << want;
    }
}

// A text at offset `at` of a line of other bytes, as cells lie in lines: the reader loads
// words that end where the text does, reaching back into the line.
struct placed_text {
    std::string line;
    std::string_view text;
    placed_text(const std::string& t, std::size_t at) : line(std::string(at, '\t') + t)
    {
        text = std::string_view(line).substr(at);
    }
};

TEST(ExactDecimal, ReadsTheTextsItTakesAsRealValueDoes)
{
    struct {
        const char* text;
        bool taken;
    } const cases[] = {
        {"-408.979479", true}, {"0", true}, {"-0", true}, {"-0.000", true}, {".5", true},
        {"5.", true}, {"+1.000001", true}, {"9999999.999999", true}, {"-1234567", true},
        {"12.5mm", true}, {"3.25\t", true}, {"7,5", true},
        {"12345678", false}, {"1.1234567", false}, {"1e3", false}, {"2.5E-1", false},
        {"1.5e", false}, {" 1", false}, {"-", false}, {".", false}, {"", false}, {"+-5", false},
        {"inf", false}, {"nan", false}, {"0x10", true}, {"--1", false},
    };
    for (const auto& c : cases) {
        for (std::size_t at : {0, 3, 16}) {
            placed_text placed(c.text, at);
            exact_decimal d;
            std::size_t used = 0, real_used = 0;
            bool taken = read_exact_decimal(placed.line.data(), placed.text, d, used);
            ASSERT_EQ(taken, c.taken) << "text '" << c.text << "' at " << at;
            if (!taken)
                continue;
            double want = real_value(placed.text, real_used);
            double got = decimal_double(d);
            EXPECT_EQ(used, real_used) << "text '" << c.text << "'";
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "text '" << c.text << "'";
        }
    }
}

// Over many texts as tables write them and others near them: what the exact reader takes
// reads as real_value reads it (value and length, -0 too), and prints as format_fixed
// prints that value.
TEST(ExactDecimal, AgreesWithTheDoublesOverRandomTexts)
{
    std::mt19937_64 random(20261227);
    const std::string tails[] = {"", "", "", "mm", " ", "e5", "E", ".", "7", "-", "\t"};
    std::size_t taken = 0;
    for (int i = 0; i < 2000000; ++i) {
        std::string text;
        if (random() % 3 == 0)
            text += random() % 2 ? '-' : '+';
        if (random() % 8)
            text += std::to_string(random() % (random() % 2 ? 100000000ull : 1000ull));
        if (random() % 8) {
            text += '.';
            std::string digits = std::to_string(random());
            text.append(digits, 0, random() % 9);
        }
        text += tails[random() % (sizeof tails / sizeof tails[0])];
        placed_text placed(text, random() % 12);
        exact_decimal d;
        std::size_t used = 0, real_used = 0;
        if (!read_exact_decimal(placed.line.data(), placed.text, d, used))
            continue;
        ++taken;
        double want = real_value(placed.text, real_used);
        double got = decimal_double(d);
        ASSERT_EQ(used, real_used) << "text '" << text << "'";
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "text '" << text << "'";
        char ours[fixed_text_capacity], theirs[fixed_text_capacity];
        ASSERT_EQ(std::string_view(ours, format_exact_decimal(d, ours)),
                  std::string_view(theirs, format_fixed(want, theirs)))
            << "text '" << text << "'";
    }
    EXPECT_GT(taken, 500000u);  // the texts reached the exact path, not only the refusals
}

// The reader of whole cells, sixteen bytes at once where as many end with the cell in its
// line and byte by byte where fewer do: it takes a text exactly where the exact reader
// takes all of it, with the same decimal.
TEST(ExactDecimal, PlainReaderTakesWhatTheExactReaderTakesWhole)
{
    std::mt19937_64 random(77);
    const std::string pieces[] = {"0", "7", "12", "345", "9999999", "12345678", ".", ".",
                                  "-", "+", "e", "x", " ", "\t", "/", ":", "00"};
    std::size_t whole = 0;
    for (int i = 0; i < 2000000; ++i) {
        std::string text;
        for (int k = 1 + static_cast<int>(random() % 5); k > 0; --k)
            text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        placed_text placed(text, random() % 24);
        exact_decimal want{}, got{};
        std::size_t used = 0;
        bool exact = read_exact_decimal(placed.line.data(), placed.text, want, used) &&
                     used == text.size();
        ASSERT_EQ(read_plain_decimal(placed.line.data(), placed.text, got), exact)
            << "text '" << text << "' after " << placed.line.size() - text.size() << " bytes";
        if (!exact)
            continue;
        ++whole;
        ASSERT_EQ(got.whole, want.whole) << "text '" << text << "'";
        ASSERT_EQ(got.millionths, want.millionths) << "text '" << text << "'";
        ASSERT_EQ(got.negative, want.negative) << "text '" << text << "'";
    }
    EXPECT_GT(whole, 100000u);
}

// Sums and differences of exact decimals print as those of their doubles: signs either
// way, carries and borrows across the point, and the zeros, whose sign doubles keep.
TEST(ExactDecimal, AddsAndSubtractsAsDoublesDo)
{
    std::mt19937_64 random(1226);
    auto text_of = [&] {
        static const char* const edges[] = {"0", "-0", "0.000001", "-0.000001", "0.999999",
                                            "-0.999999", "9999999.999999", "-9999999.999999",
                                            "1", "-1", "0.5", "-0.5"};
        if (random() % 4 == 0)
            return std::string(edges[random() % (sizeof edges / sizeof edges[0])]);
        std::string t = random() % 2 ? "-" : "";
        t += std::to_string(random() % (random() % 2 ? 10000000ull : 10ull));
        std::string digits = std::to_string(random());
        return t + "." + digits.substr(0, random() % 7);
    };
    for (int i = 0; i < 1000000; ++i) {
        std::string ta = text_of(), tb = text_of();
        exact_decimal a, b;
        std::size_t used;
        ASSERT_TRUE(read_exact_decimal(ta.data(), ta, a, used));
        ASSERT_TRUE(read_exact_decimal(tb.data(), tb, b, used));
        double da = real_value(ta), db = real_value(tb);
        char ours[fixed_text_capacity], theirs[fixed_text_capacity];
        ASSERT_EQ(std::string_view(ours, format_exact_decimal(decimal_sum(a, b), ours)),
                  std::string_view(theirs, format_fixed(da + db, theirs)))
            << ta << " + " << tb;
        ASSERT_EQ(std::string_view(ours, format_exact_decimal(decimal_sum(a, negated(b)), ours)),
                  std::string_view(theirs, format_fixed(da - db, theirs)))
            << ta << " - " << tb;
    }
}

// Every six digits after the point, as printf writes them, with wholes of each length the
// printer takes apart (from its table, by the library) and both signs.
TEST(ExactDecimal, PrintsEveryFractionAsPrintfDoes)
{
    for (std::int32_t whole : {0, 7, 42, 999, 1000, 9999999})
        for (std::int32_t millionths = 0; millionths < 1000000; ++millionths) {
            bool negative = (millionths & 1) != 0;
            exact_decimal d{negative ? -whole : whole, negative ? -millionths : millionths, negative};
            char out[fixed_text_capacity];
            std::string got(out, format_exact_decimal(d, out));
            char want[32];
            std::snprintf(want, sizeof want, "%s%d.%06d", negative ? "-" : "", whole, millionths);
            ASSERT_EQ(got, want);
        }
}

TEST(ExactDecimal, OfADoubleOnlyWhereTheDoubleIsOne)
{
    struct {
        double value;
        bool exact;
    } const cases[] = {
        {100, true}, {-50.25, true}, {0.1, true}, {-0.0, true}, {0.0, true},
        {9999999.999999, true}, {0.1 + 0.2, false}, {1e-7, false}, {1e7, false},
        {-12345678.5, false}, {std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& c : cases) {
        exact_decimal d;
        ASSERT_EQ(exact_decimal_of(c.value, d), c.exact) << c.value;
        if (!c.exact)
            continue;
        double back = decimal_double(d);
        EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << c.value;
    }
}

}  // namespace
