/*
 * Turns the columns and --where conditions typed on a command line into numbers and row filters. A
 * column number is stored at once, while a name is set aside until the header is read.
 * where_filter works in two stages: one_where first makes a filter of each condition, reading a
 * list of values from a file when the value starts with @, and option_column then settles each
 * filter's column. A return of -1 means err is filled and the caller should stop.
 */
#include "command.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "diagnostic_text.h"
#include "field_calls.h"
#include "messages.h"
#include "table_messages.h"
#include "platform.h"
#include "text_values.h"

// An entry that is a name leaves *columns[i] as it was, so the caller has to look at names[i] too.
void read_list_columns(std::string_view list, const char* const* entry_names,
                       std::int32_t* const* columns, std::string* names, int count, bool header,
                       warning_list& warnings)
{
    for (int i = 0; i < count; ++i) {
        // list_field counts from 1, hence i + 1.
        std::string field = list_field(list, i + 1);
        if (is_column_name(field, header))
            names[i] = field;
        else
            *columns[i] = read_column_number(entry_names[i], field, shortened(list), warnings);
    }
}

int option_column(std::string_view text, const char* option, bool header, std::int32_t& column,
                  named_columns& names, error_record& err)
{
    if (is_column_number(text)) {
        column = integer_value(text);
        return 0;
    }
    if (!is_column_name(text, header))
        return fail(err, option, say(table_msg::not_a_column, {{"text", quoted_text(text)}}));
    column = 0;
    // The address of column is handed over with the name, so the variable must stay where it is
    // until the header has been read.
    names.add(text, &column);
    return 0;
}

int ref_column(const command_call& call, std::int32_t& column, named_columns& names,
               error_record& err)
{
    column = 0;
    if (call.options.ref.empty())
        return 0;
    return option_column(call.options.ref, "--ref", call.options.frame.header, column, names, err);
}

namespace {

// A file of values, one a line (# comment lines and empty lines left out), as --where
// reads @FILE. 0, or -1 with err filled.
int read_values(const std::string& path, std::vector<std::string>& values, error_record& err)
{
    std::string text;
    // The limit is 1 MiB. A negative status comes with err already filled; a positive one means
    // the file is too long, and the message is made here.
    int status = read_small_file(path, std::size_t{1} << 20, text, err);
    if (status < 0)
        return -1;
    if (status > 0)
        return fail(err, path, say(table_msg::values_too_long));
    // A UTF-8 byte order mark would otherwise become part of the first value.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.erase(0, 3);
    std::string_view rest(text);
    while (!rest.empty()) {
        std::size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        // A last line without a line end takes all that is left, which ends the loop.
        rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find('\0') != std::string_view::npos)
            return fail(err, path, say(table_msg::values_nul));
        // Only a # in the first column marks a comment; after a space it belongs to the value.
        if (!line.empty() && line.front() != '#')
            values.emplace_back(line);
    }
    return 0;
}

}  // namespace

namespace {

// One --where as a filter, its column not yet taken.
int one_where(const command_call& call, const where_option& where, row_filter& filter,
              error_record& err)
{
    // COLUMN!=VALUE: every row but those VALUE chooses.
    std::string_view column = where.column;
    // In COLUMN!=VALUE the ! is left at the end of the column text, and is cut off before the
    // column is looked up.
    bool negated = !column.empty() && column.back() == '!';
    if (negated)
        column.remove_suffix(1);
    filter = row_filter(0, where.value, column);
    std::string_view value = where.value;
    // A value no field can hold (fields never hold a TAB or a line end) would choose
    // nothing, whatever the table: it fails rather than say so after the pass.
    if (value.find_first_of("\t\r\n") != std::string_view::npos)
        return fail(err, "--where", say(table_msg::where_cannot_match, {{"value", quoted_text(value)}}));
    if (!value.empty() && value.front() == '@') {
        std::vector<std::string> values;
        std::string path = path_from_folder(call.folder, value.substr(1));
        if (read_values(path, values, err) != 0)
            return -1;
        if (values.empty())
            return fail(err, path, say(table_msg::values_none));
        // Values from a file go in as they were read: a | in one of them does not split it here.
        filter.choose_any_of(std::move(values), negated);
    } else if (negated || value.find_first_of("*?|") != std::string_view::npos) {
        std::vector<std::string> alternatives;
        // "R1|C2" has its bar at 2, giving "R1"; the search resumes at 3, finds no bar and gives
        // "C2". A negated value without a bar makes a list of one, and "A||B" includes an empty
        // alternative.
        for (std::size_t start = 0;;) {
            std::size_t bar = value.find('|', start);
            alternatives.emplace_back(value.substr(start, bar == std::string_view::npos ? bar : bar - start));
            if (bar == std::string_view::npos)
                break;
            start = bar + 1;
        }
        filter.choose_any_of(std::move(alternatives), negated);
    }
    return 0;
}

}  // namespace

int where_filter(const command_call& call, row_filter& filter, named_columns& names,
                 error_record& err)
{
    const command_options& options = call.options;
    // Without --where the filter is left untouched and nothing is added to names.
    if (!options.where.given)
        return 0;
    if (one_where(call, options.where, filter, err) != 0)
        return -1;
    // Each filter is in its place before a column by name is noted at it.
    filter.make_room_for(options.more_where.size());
    for (const where_option& where : options.more_where) {
        row_filter more;
        if (one_where(call, where, more, err) != 0)
            return -1;
        filter.also(std::move(more));
    }
    // Columns are settled only now, since names keeps the address of filter.column(), and moving a
    // filter afterwards would leave that address pointing at the wrong place.
    if (option_column(filter.column_text(), "--where", options.frame.header, filter.column(), names,
                      err) != 0)
        return -1;
    for (std::size_t k = 0; k < filter.also_count(); ++k) {
        row_filter& more = filter.also_held(k);
        if (option_column(more.column_text(), "--where", options.frame.header, more.column(), names,
                          err) != 0)
            return -1;
    }
    return 0;
}
