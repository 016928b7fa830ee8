#include "placement_params.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(PlacementParams, ParsesSixFields)
{
    struct row {
        std::string text;
        placement_params want;
    };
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
        error_record err;
        ASSERT_EQ(parse_placement_params(r.text.c_str(), got, err), 0) << r.text;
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
    for (const char* text : {"", "6,7,8,100,200", "6,7,8,1,2,3,4", "6;7;8;1;2;3", "1,2,3,4,5,6,"}) {
        placement_params got;
        error_record err;
        EXPECT_EQ(parse_placement_params(text, got, err), -1) << "'" << text << "'";
        EXPECT_EQ(err.path, text);
    }
}

TEST(PlacementParams, RejectionMessageIsTheShiftJisLine)
{
    const std::string message = rejection_message;
    EXPECT_EQ(message.size(), 61u);  // 62 with its line feed
    EXPECT_EQ(message.substr(0, 4), "\x83\x70\x83\x89");
    EXPECT_EQ(message.substr(24), "[column_x=dx,column_y=dy,column_a=da]");
}

}  // namespace
