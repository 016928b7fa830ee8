/*
 * Turns the text of six placement parameters into numbers: three integers, then three reals. The
 * count is checked before params is written, so a wrong one leaves it as it was.
 */
#include "placement_params.h"

#include <cstring>

#include "fieldlib.h"
#include "list_fields.h"
#include "text_values.h"

const char rejection_message[] =
    "\x83\x70\x83\x89\x83\x81\x81\x5b\x83\x5e\x81\x5b\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7"
    "\x81\x42[column_x=dx,column_y=dy,column_a=da]";

int parse_placement_params(const char* text, placement_params& params, error_record& err)
{
    std::size_t length = std::strlen(text);
    if (fl_list_count(text, length) != 6)
        return fail(err, text, "placement parameters must be six comma-separated values");
    // Entries count from 1: in 2,3,4,10,5,0 column_a is 4 and dx is 10.
    params.column_x = integer_value(list_field(text, length, 1));
    params.column_y = integer_value(list_field(text, length, 2));
    params.column_a = integer_value(list_field(text, length, 3));
    params.dx = real_value(list_field(text, length, 4));
    params.dy = real_value(list_field(text, length, 5));
    params.da = real_value(list_field(text, length, 6));
    return 0;
}
