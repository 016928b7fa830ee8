#include "fieldlib.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

namespace {

std::string list_field_of(const std::string& list, int n)
{
    char out[64];
    std::size_t length = fl_list_field(list.data(), list.size(), n, out, sizeof out);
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
        EXPECT_EQ(fl_list_count(r.text.data(), r.text.size()), want) << "list '" << r.text << "'";
        EXPECT_EQ(fl_line_count(line.data(), line.size(), fl_separator_tab), want)
            << "line '" << r.text << "'";
        EXPECT_EQ(fl_line_count(r.text.data(), r.text.size(), fl_separator_comma), want);
        for (int n = 1; n <= want; ++n) {
            EXPECT_EQ(list_field_of(r.text, n), r.fields[n - 1]) << "list '" << r.text << "' " << n;
            char out[64];
            fl_line_field(line.data(), line.size(), n, out, sizeof out);
            EXPECT_EQ(std::string(out), r.fields[n - 1]) << "line '" << r.text << "' " << n;
            fl_line_field_kind(line.data(), line.size(), n, out, sizeof out, fl_separator_tab);
            EXPECT_EQ(std::string(out), r.fields[n - 1]) << "line '" << r.text << "' " << n;
        }
    }
}

TEST(FieldLibrary, FieldOutsideTheCountIsEmptyAndAlwaysWritten)
{
    const std::string line = "a\tb\tc";
    for (int n : {0, -1, 4, 1000, -2147483647 - 1, 2147483647}) {
        char out[16] = "stale";
        EXPECT_EQ(fl_line_field(line.data(), line.size(), n, out, sizeof out), 0u) << n;
        EXPECT_STREQ(out, "") << "field " << n;
        char list_out[16] = "stale";
        fl_list_field("x,y", 3, n, list_out, sizeof list_out);
        EXPECT_STREQ(list_out, "") << "list field " << n;
    }
}

TEST(FieldLibrary, NeverWritesPastTheCapacity)
{
    const std::string line = "abcdefgh\tij";
    char out[8];
    std::memset(out, 'X', sizeof out);
    // Capacity 4: three bytes and the NUL; the whole length is given back.
    EXPECT_EQ(fl_line_field(line.data(), line.size(), 1, out, 4), 8u);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(out[4], 'X');
    EXPECT_EQ(fl_line_field(line.data(), line.size(), 1, out, 0), 8u);
    EXPECT_EQ(out[0], 'a');  // capacity 0 writes nothing
}

TEST(FieldLibrary, DoesNotStopAtTheLinesOwnTerminator)
{
    // Lines are passed with their length; the bytes after them are not read.
    const char bytes[] = "a\tb\tc";
    char out[8];
    EXPECT_EQ(fl_line_count(bytes, 3, fl_separator_tab), 2);
    fl_line_field(bytes, 3, 2, out, sizeof out);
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

}  // namespace
