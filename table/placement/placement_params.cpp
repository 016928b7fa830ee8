/*
 * Turns the six-field placement string into numbers, and mistakes in it into warnings rather than
 * failures. A wrong field count alone stops the parse, before params is touched; after that each
 * field's value is stored even when it is doubtful. Doubtful fields are gathered by kind of
 * mistake while the two loops run, and only then made into warnings, one per kind.
 */
#include "placement_params.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "column_names.h"
#include "diagnostic_text.h"
#include "field_calls.h"
#include "fieldlib.h"
#include "messages.h"
#include "text_messages.h"
#include "table_messages.h"
#include "text_values.h"

const char rejection_message[] =
    "\x83\x70\x83\x89\x83\x81\x81\x5b\x83\x5e\x81\x5b\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7"
    "\x81\x42[column_x=dx,column_y=dy,column_a=da]";

namespace {

constexpr const char* field_names[6] = {"column_x", "column_y", "column_a", "dx", "dy", "da"};

// The shortest digits that read back as the same double, so 0.1 gives "0.1". to_chars writes no
// terminating null, hence the string is built from its end pointer; the longest such text is 24
// characters, which fits in 32.
std::string number_text(double value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The fields of one kind of mistake: one line, naming how many and the first.
struct mistakes {
    int count = 0;
    std::string first;    // name "text"
    std::string read_as;  // the first one's value

    // Only the first mistake keeps its text: with column_x and column_a both bad, count is 2 and
    // the warning quotes column_x.
    void note(int field, const std::string& text, const std::string& value)
    {
        if (count++ == 0) {
            first = std::string(field_names[field]) + " \"" + quoted_text(text) + "\"";
            read_as = value;
        }
    }

    // one: what is wrong with one field ("is not a number"); many: the sentence for more
    // ("values are not numbers").
    void add_warning(const char* text, table_msg one_id, table_msg many_id, warning_list& warnings) const
    {
        if (count == 0)
            return;
        std::string one = say(one_id), many = say(many_id);
        std::string what =
            count == 1 ? say(table_msg::field_read_as, {{"field", first}, {"what", one}, {"read", read_as}})
                       : say(table_msg::fields_read_as, {{"count", std::to_string(count)}, {"what", many},
                                                   {"field", first}, {"read", read_as}});
        warnings.push_back({shortened(text), what});
    }
};

}  // namespace

int parse_placement_params(const char* text, placement_params& params, warning_list& warnings,
                           error_record& err, std::string* names)
{
    std::size_t length = std::strlen(text);
    if (int count = list_count(std::string_view(text, length)); count != 6)
        return fail(err, "\"" + shortened(text) + "\"",
                    say(table_msg::six_fields, {{"count", std::to_string(count)}}));
    std::string fields[6];
    for (int i = 0; i < 6; ++i)
        fields[i] = list_field(text, i + 1);
    // In the order of the string and of field_names, so index i here is field i, and 3 + i for the
    // reals.
    std::int32_t* columns[3] = {&params.column_x, &params.column_y, &params.column_a};
    double* reals[3] = {&params.dx, &params.dy, &params.da};

    mistakes bad_columns, wrapped_columns, bad_reals, not_finite;
    bool name_like = false;  // a column that is a name, read as a number without a header
    for (int i = 0; i < 3; ++i) {
        *columns[i] = integer_value(fields[i]);
        // names[i] is written for a name only, so the caller passes strings that are already
        // empty. The integer stored just above stays in params as well.
        if (names && is_column_name(fields[i], true)) {
            names[i] = fields[i];
            continue;
        }
        if (!is_column_number(fields[i])) {
            name_like = name_like || is_column_name(fields[i], true);
            std::string read_as = *columns[i] < 1
                                      ? say(table_msg::names_no_column, {{"column", std::to_string(*columns[i])}})
                                      : std::to_string(*columns[i]);
            (is_too_large_column(fields[i]) ? wrapped_columns : bad_columns)
                .note(i, fields[i], read_as);
        }
    }
    for (int i = 0; i < 3; ++i) {
        *reals[i] = real_value(fields[3 + i]);
        if (!is_wholly_real(fields[3 + i]))
            bad_reals.note(3 + i, fields[3 + i], number_text(*reals[i]));
        // Tested apart from the check above: a field may be wholly a number and still not finite,
        // and the value is kept either way.
        if (!std::isfinite(*reals[i]))
            not_finite.note(3 + i, fields[3 + i], number_text(*reals[i]));
    }
    bad_columns.add_warning(text, table_msg::not_whole_one, table_msg::not_whole_many, warnings);
    // Joined to the last warning in the list, so this has to stay directly after bad_columns adds
    // its own.
    if (name_like)
        warnings.back().what += say(text_msg::give_header);
    wrapped_columns.add_warning(text, table_msg::wraps_one, table_msg::wraps_many, warnings);
    bad_reals.add_warning(text, table_msg::not_number_one, table_msg::not_number_many, warnings);
    not_finite.add_warning(text, table_msg::not_finite_one, table_msg::not_finite_many, warnings);
    return 0;
}
