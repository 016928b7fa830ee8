#include "fieldlib.h"

#include <cstring>
#include <functional>
#include <random>

#include "field_calls.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

namespace {

std::string list_field_of(const std::string& list, int n)
{
    char out[64];
    std::size_t length = fl_list_field_len(list.data(), list.size(), n, out, sizeof out);
    EXPECT_EQ(length, std::string(out).size()) << "list '" << list << "' field " << n;
    return out;
}

TEST(FieldLibrary, SplitsListsAndLines)
{
    struct row {
        std::string text;
        std::vector<std::string> fields;
    };
    // text, with ',' as the separator        fields
    const row rows[] = {
        {"", {}},
        {"a", {"a"}},
        {",", {"", ""}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"a,,b", {"a", "", "b"}},
        {" a , b ", {" a ", " b "}},
        {"6,7,8,100.0,200.0,90.0", {"6", "7", "8", "100.0", "200.0", "90.0"}},
        {"\"a,b\"", {"\"a", "b\""}},
    };
    for (const row& r : rows) {
        std::string line = r.text;
        for (char& c : line)
            if (c == ',')
                c = '\t';
        int want = static_cast<int>(r.fields.size());
        EXPECT_EQ(fl_list_count_len(r.text.data(), r.text.size()), want) << "list '" << r.text << "'";
        EXPECT_EQ(fl_line_count_len(line.data(), line.size(), fl_separator_tab), want)
            << "line '" << r.text << "'";
        EXPECT_EQ(fl_line_count_len(r.text.data(), r.text.size(), fl_separator_comma), want);
        for (int n = 1; n <= want; ++n) {
            EXPECT_EQ(list_field_of(r.text, n), r.fields[n - 1]) << "list '" << r.text << "' " << n;
            char out[64];
            fl_line_field_len(line.data(), line.size(), n, out, sizeof out);
            EXPECT_EQ(std::string(out), r.fields[n - 1]) << "line '" << r.text << "' " << n;
            fl_line_field_kind_len(line.data(), line.size(), n, out, sizeof out, fl_separator_tab);
            EXPECT_EQ(std::string(out), r.fields[n - 1]) << "line '" << r.text << "' " << n;
        }
    }
}

TEST(FieldLibrary, FieldOutsideTheCountIsEmptyAndAlwaysWritten)
{
    const std::string line = "a\tb\tc";
    for (int n : {0, -1, 4, 1000, -2147483647 - 1, 2147483647}) {
        char out[16] = "stale";
        EXPECT_EQ(fl_line_field_len(line.data(), line.size(), n, out, sizeof out), 0u) << n;
        EXPECT_STREQ(out, "") << "field " << n;
        char list_out[16] = "stale";
        fl_list_field_len("x,y", 3, n, list_out, sizeof list_out);
        EXPECT_STREQ(list_out, "") << "list field " << n;
    }
}

TEST(FieldLibrary, NeverWritesPastTheCapacity)
{
    const std::string line = "abcdefgh\tij";
    char out[8];
    std::memset(out, 'X', sizeof out);
    // Capacity 4: three bytes and the NUL; the whole length is given back.
    EXPECT_EQ(fl_line_field_len(line.data(), line.size(), 1, out, 4), 8u);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(out[4], 'X');
    EXPECT_EQ(fl_line_field_len(line.data(), line.size(), 1, out, 0), 8u);
    EXPECT_EQ(out[0], 'a');  // capacity 0 writes nothing
}

TEST(FieldLibrary, DoesNotStopAtTheLinesOwnTerminator)
{
    // Lines are passed with their length; the bytes after them are not read.
    const char bytes[] = "a\tb\tc";
    char out[8];
    EXPECT_EQ(fl_line_count_len(bytes, 3, fl_separator_tab), 2);
    fl_line_field_len(bytes, 3, 2, out, sizeof out);
    EXPECT_STREQ(out, "b");
}

TEST(FieldLibrary, GivesAllFieldEndsInOnePass)
{
    const std::string line = "ab\t\tcde\t";
    std::size_t ends[8];
    ASSERT_EQ(fl_line_fields(line.data(), line.size(), fl_separator_tab, ends, 8), 4);
    EXPECT_EQ(ends[0], 2u);
    EXPECT_EQ(ends[1], 3u);
    EXPECT_EQ(ends[2], 7u);
    EXPECT_EQ(ends[3], 8u);
    std::size_t two[2] = {99, 99};
    EXPECT_EQ(fl_line_fields(line.data(), line.size(), fl_separator_tab, two, 1), 4);
    EXPECT_EQ(two[1], 99u) << "wrote past the capacity";
    EXPECT_EQ(fl_line_fields("", 0, fl_separator_tab, ends, 8), 0);
}

TEST(FieldLibrary, TheFixedOperationsWriteNoMoreThanTheirCallersBuffers)
{
    // Each fixed operation cuts a field at the smallest buffer its callers pass; guard
    // bytes after that buffer stay as they were, and the text is not changed.
    const std::string long_field(3000, 'x');
    struct row {
        const char* name;
        std::function<void(const char*, char*)> call;
        std::size_t buffer;
    };
    const row rows[] = {
        {"list field", [](const char* t, char* out) { fl_list_field(t, 1, out); }, 256},
        {"line field", [](const char* t, char* out) { fl_line_field(t, 1, out); }, 257},
        {"line field of a kind",
         [](const char* t, char* out) { fl_line_field_kind(t, 1, out, fl_separator_tab); }, 2025},
    };
    for (const row& r : rows) {
        std::string text = long_field + "\t,y";
        const std::string before = text;
        std::string out(r.buffer + 16, '#');
        r.call(text.c_str(), out.data());
        EXPECT_EQ(std::strlen(out.c_str()), r.buffer - 1) << r.name;
        EXPECT_EQ(out.substr(r.buffer), std::string(16, '#')) << r.name;
        EXPECT_EQ(text, before) << r.name;
    }
    char out[256] = "left";
    fl_list_field("6,7,8,100.0,200.0,90.0", 4, out);
    EXPECT_STREQ(out, "100.0");
    EXPECT_EQ(fl_list_count("6,7,8,100.0,200.0,90.0"), 6);
    EXPECT_EQ(fl_list_count(""), 0);
    fl_list_field("a,,b", 2, out);
    EXPECT_STREQ(out, "");
    fl_line_field("a\tb", 7, out);
    EXPECT_STREQ(out, "") << "a number outside the count";
    EXPECT_EQ(fl_line_count("a\tb\t", fl_separator_tab), 3);
}

// A field cut at a fixed operation's limit is cut before a character that does not fit
// whole: a Shift-JIS pair or a UTF-8 sequence is never split.
TEST(FieldLibrary, TheFixedOperationsCutBetweenCharacters)
{
    struct row {
        const char* name;
        std::string field;
        std::string kept;  // of the 255 bytes fl_list_field may write
    };
    const std::string x254(254, 'x'), x253(253, 'x');
    const row rows[] = {
        {"a Shift-JIS pair across the limit", x254 + "\x95\x5c\x95\x5c", x254},
        {"a Shift-JIS pair ending at the limit", x253 + "\x95\x5c\x95\x5c", x253 + "\x95\x5c"},
        {"a 0x5C trail byte is no separator of its own", std::string(100, '\x95') + "\x5c" + std::string(200, 'x'),
         std::string(100, '\x95') + "\x5c" + std::string(154, 'x')},
        {"a UTF-8 sequence across the limit", x253 + "\xe8\xa1\xa8", x253},
        {"UTF-8 that fits", std::string(252, 'x') + "\xe8\xa1\xa8z", std::string(252, 'x') + "\xe8\xa1\xa8"},
        {"bytes alone", std::string(300, 'y'), std::string(255, 'y')},
    };
    for (const row& r : rows) {
        char out[256];
        fl_list_field(r.field.c_str(), 1, out);
        EXPECT_EQ(std::string(out), r.kept) << r.name;
    }
}

TEST(FieldLibrary, CallsThroughTheFixedOperationsSplitAsTheLibrarysOwn)
{
    // Random lines of fields within the fixed operations' limits: the program's calls done
    // through the six give what its own calls give.
    const field_call_table& own = field_calls();
    const field_call_table fixed = fixed_field_calls();
    std::mt19937 random(20);
    const char* pieces[] = {"a", "BB", "", ",", "\t", "\t", "1.5", "\x83\x5c", " "};
    for (int round = 0; round < 500; ++round) {
        std::string text;
        for (int k = static_cast<int>(random() % 12); k > 0; --k)
            text += pieces[random() % std::size(pieces)];
        EXPECT_EQ(fixed.list_count(text.data(), text.size()), own.list_count(text.data(), text.size()));
        std::size_t own_ends[16], fixed_ends[16];
        int count = own.line_fields(text.data(), text.size(), fl_separator_tab, own_ends, 16);
        ASSERT_EQ(fixed.line_fields(text.data(), text.size(), fl_separator_tab, fixed_ends, 16), count);
        for (int i = 0; i < count && i < 16; ++i)
            EXPECT_EQ(fixed_ends[i], own_ends[i]) << "'" << text << "', field " << i + 1;
        for (int n = 0; n <= count + 1; ++n) {
            char a[64], b[64];
            EXPECT_EQ(fixed.list_field(text.data(), text.size(), n, a, sizeof a),
                      own.list_field(text.data(), text.size(), n, b, sizeof b));
            EXPECT_STREQ(a, b);
            EXPECT_EQ(fixed.line_field_kind(text.data(), text.size(), n, a, 4, fl_separator_tab),
                      own.line_field_kind(text.data(), text.size(), n, b, 4, fl_separator_tab));
            EXPECT_STREQ(a, b) << "cut to a small buffer alike";
        }
    }
}

// A line split only through some field: those fields as the whole split finds them, and
// the rest of the line after them as one field, TABs and all; a line of no more fields
// than that split whole. Lines of every length around the sixteen-byte steps.
TEST(LineFields, SplitThroughAFieldAgreesWithTheWholeSplit)
{
    std::mt19937 random(26);
    const char* pieces[] = {"a", "-408.979479", "", "\t", "\t", "\t\t", "part-0782", "ok\r"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int k = static_cast<int>(random() % 16); k > 0; --k)
            text += pieces[random() % std::size(pieces)];
        line_fields whole, part;
        std::ptrdiff_t count = whole.split(text);
        for (std::ptrdiff_t through = 1; through <= 12; ++through) {
            std::ptrdiff_t n = part.split_through(text, through);
            ASSERT_EQ(n, std::min(count, through + 1)) << "'" << text << "' through " << through;
            for (std::ptrdiff_t i = 1; i <= n; ++i)
                EXPECT_EQ(part.field(i), i <= through ? whole.field(i) : whole.cells(i, count))
                    << "'" << text << "' through " << through << ", field " << i;
            EXPECT_EQ(part.field(n + 1), "");
        }
        // Through a field far past any line's: the whole split, with no room for the column.
        EXPECT_EQ(part.split_through(text, 1215752191), count);
    }
}

}  // namespace
