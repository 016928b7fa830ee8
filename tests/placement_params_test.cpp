/*
 * Checks how a comma-separated text becomes three column numbers and three doubles. The tests hand
 * text to parse_placement_params, which returns 0 or -1 and fills a params struct, a warning list
 * and an error record. A wrong field count is the one cause of rejection tried here; a bad field
 * among six is still read and only warned of. The last test pins the bytes of the rejection
 * message.
 */
#include "placement_params.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(PlacementParams, ParsesSixFields)
{
    struct row {
        std::string text;
        placement_params want;
    };
    // A field gives its leading number, or 0 without one: "8mm" reads as 8, "abc" and an empty
    // field as 0, and "1e" as 1, since no exponent digits follow.
    const row rows[] = {
        {"6,7,8,100.0,200.0,90.0", {6, 7, 8, 100.0, 200.0, 90.0}},
        {"x,7,8,1,2,3", {0, 7, 8, 1, 2, 3}},
        {"6,7,8,-1.5e1,2,3", {6, 7, 8, -15.0, 2, 3}},
        {"8mm,0,-3,,abc,1e", {8, 0, -3, 0, 0, 1}},
        {" 1, 2, 3, 4, 5, 6", {1, 2, 3, 4, 5, 6}},
        {std::string(300, '0') + "9,1,2," + std::string(400, '0') + "1.5,0,0",
         {9, 1, 2, 1.5, 0, 0}},  // fields longer than 255 characters are read whole
    };
    for (const row& r : rows) {
        placement_params got;
        warning_list warnings;
        error_record err;
        // ASSERT leaves the test at the first failed parse, so the fields below are compared only
        // after a parse that returned 0.
        ASSERT_EQ(parse_placement_params(r.text.c_str(), got, warnings, err), 0) << r.text;
        EXPECT_EQ(got.column_x, r.want.column_x) << r.text;
        EXPECT_EQ(got.column_y, r.want.column_y) << r.text;
        EXPECT_EQ(got.column_a, r.want.column_a) << r.text;
        EXPECT_EQ(got.dx, r.want.dx) << r.text;
        EXPECT_EQ(got.dy, r.want.dy) << r.text;
        EXPECT_EQ(got.da, r.want.da) << r.text;
    }
}

TEST(PlacementParams, RejectsAnyOtherFieldCount)
{
    // Only commas separate, so the semicolon text is a single field, and a trailing comma opens
    // one more, empty field: "1,2,3,4,5,6," counts seven.
    for (const char* text : {"", "6,7,8,100,200", "6,7,8,1,2,3,4", "6;7;8;1;2;3", "1,2,3,4,5,6,"}) {
        placement_params got;
        warning_list warnings;
        error_record err;
        EXPECT_EQ(parse_placement_params(text, got, warnings, err), -1) << "'" << text << "'";
        EXPECT_EQ(err.path, "\"" + std::string(text) + "\"");
        EXPECT_TRUE(warnings.empty());
    }
}

TEST(PlacementParams, WarnsOfFieldsThatAreNotWhatTheyName)
{
    struct row {
        std::string text;
        std::vector<std::string> want;  // the warnings' WHAT, in order
    };
    // Each kind of mistake gives at most one warning, in the order column numbers, non-numbers,
    // non-finite values. Two or more of a kind become a count with the first, so inf and 1e400,
    // which overflows to inf, share one.
    const row rows[] = {
        {"3,4,5,100.0,200.0,90.0", {}},
        {" 3 , +4 ,5, -1.5e1 ,2.,.5 ", {}},  // white space around a field is no mistake
        {"3,4,5,a,b,c", {"3 values are not numbers; first: dx \"a\", read as 0"}},
        {"3,4,5,1.5mm,0,0", {"dx \"1.5mm\" is not a number; read as 1.5"}},
        {"3,4,5,0,0x10,0", {"dy \"0x10\" is not a number; read as 0"}},
        {"3,4,5,1,2,", {"da \"\" is not a number; read as 0"}},
        {"3,4,5,0,0,nan", {"da \"nan\" is not finite; read as nan"}},
        {"3,4,5,inf,1e400,0", {"2 values are not finite; first: dx \"inf\", read as inf"}},
        {"x,4,5,0,0,0", {"column_x \"x\" is not a whole number from 1; read as 0, which names no column; give --header to name columns by the header"}},
        {"3,0,5,0,0,0", {"column_y \"0\" is not a whole number from 1; read as 0, which names no column"}},
        {"3,4,3.5,0,0,0", {"column_a \"3.5\" is not a whole number from 1; read as 3"}},
        {"3abc,-2,5,0,0,0",
         {"2 column numbers are not whole numbers from 1; first: column_x \"3abc\", read as 3"}},
        {"3,4,,x,0,-inf",
         {"column_a \"\" is not a whole number from 1; read as 0, which names no column",
          "dx \"x\" is not a number; read as 0", "da \"-inf\" is not finite; read as -inf"}},
    };
    for (const row& r : rows) {
        placement_params got;
        warning_list warnings;
        error_record err;
        ASSERT_EQ(parse_placement_params(r.text.c_str(), got, warnings, err), 0) << r.text;
        std::vector<std::string> whats;
        for (const warning& w : warnings) {
            EXPECT_EQ(w.where, r.text);
            whats.push_back(w.what);
        }
        // Comparing whole vectors also catches an extra, missing or reordered warning; an empty
        // want demands silence.
        EXPECT_EQ(whats, r.want) << r.text;
    }
}

TEST(PlacementParams, RejectionMessageIsTheShiftJisLine)
{
    const std::string message = rejection_message;
    EXPECT_EQ(message.size(), 61u);  // 62 with its line feed
    EXPECT_EQ(message.substr(0, 4), "\x83\x70\x83\x89");
    // The 24 bytes before the bracket and the 37 from it on make up the 61.
    EXPECT_EQ(message.substr(24), "[column_x=dx,column_y=dy,column_a=da]");
}

}  // namespace
