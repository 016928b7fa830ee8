/*
 * Compares a cell with the values a row filter asks for, and words the warning for a filter that
 * chose no row. Matching ends at the first alternative that fits. A tally keeps sample cells while
 * nothing is chosen; tallies of later input are merged into earlier ones, and the warning quotes
 * what they gathered.
 */
#include "row_filter.h"

#include "diagnostic_text.h"
#include "messages.h"
#include "pass_messages.h"

bool field_equals(std::string_view field, std::string_view value, text_reading value_reading)
{
    // Cells of different byte lengths are unequal at once; a negative result below means the ASCII
    // comparison could not decide.
    if (field.size() != value.size())
        return false;
    // Most cells are ASCII, and need no reading of their own.
    if (int ascii = ascii_equal_ignoring_case(field, value); ascii >= 0)
        return ascii == 1;
    return equal_ignoring_case(field, reading_of(field), value, value_reading);
}

bool row_filter::any_matches(std::string_view field) const
{
    for (const std::string& alternative : alternatives_) {
        bool glob = alternative.find_first_of("*?") != std::string::npos;
        if (glob ? glob_matches(alternative, field)
                 : field_equals(field, alternative, reading_of(alternative)))
            return true;
    }
    return false;
}

void where_tally::note_value(std::string_view cell)
{
    // Cut before comparing, so long cells that share their first value_bytes_kept bytes count as
    // one. The limit on how many values are kept is the caller's to check.
    cell = cell.substr(0, value_bytes_kept);
    for (const std::string& seen : values_)
        if (equal_ignoring_case(seen, cell))
            return;
    values_.emplace_back(cell);
}

void where_tally::merge(const where_tally& later)
{
    if (chosen_)
        return;
    chosen_ = later.chosen_;
    reached_ = reached_ || later.reached_;
    if (chosen_) {
        // A tally that chose a row gives no warning, so its samples are dropped.
        values_.clear();
        return;
    }
    // Earlier samples stay in front: "a", "b" merged with "b", "c" gives "a", "b", "c" if
    // values_named allows three.
    for (const std::string& value : later.values_)
        if (values_.size() < values_named)
            note_value(value);
}

std::string where_tally::warning(std::string_view column_text, std::string_view value,
                                 bool patterned, bool negated) const
{
    if (chosen_)
        return "";
    std::string column = quoted_text(column_text), wanted = quoted_text(value);
    if (!reached_)
        return say(pass_msg::where_column_nowhere, {{"column", column}, {"value", wanted}});
    if (negated)
        return say(pass_msg::where_all_matched, {{"column", column}, {"value", wanted}});
    std::string values;
    for (const std::string& seen : values_)
        values += (values.empty() ? "\"" : ", \"") + quoted_text(seen) + "\"";
    return say(patterned ? pass_msg::where_matched_none : pass_msg::where_chose_none,
               {{"column", column}, {"value", wanted}, {"values", values}});
}

void row_filter::add_warning(std::string_view path, warning_list& warnings) const
{
    if (!active_)
        return;
    if (!tally_.chosen()) {
        warnings.push_back({std::string(path), tally_.warning(column_text_, value_, patterned_, negated_)});
        return;
    }
    // Reached once the first filter chose something; the first further filter that chose nothing
    // is reported, and the rest are not.
    for (const row_filter& more : more_)
        if (!more.tally_.chosen()) {
            warnings.push_back({std::string(path),
                                more.tally_.warning(more.column_text_, more.value_, more.patterned_,
                                                    more.negated_) +
                                    say(pass_msg::where_among_chosen)});
            return;
        }
}
