#include "command.h"

#include <string>

#include "diagnostic_text.h"
#include "field_calls.h"
#include "messages.h"
#include "table_messages.h"
#include "text_values.h"

void read_list_columns(std::string_view list, const char* const* entry_names,
                       std::int32_t* const* columns, std::string* names, int count, bool header,
                       warning_list& warnings)
{
    for (int i = 0; i < count; ++i) {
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
    names.add(text, &column);
    return 0;
}

int where_filter(const command_call& call, row_filter& filter, named_columns& names,
                 error_record& err)
{
    const where_option& where = call.options.where;
    if (!where.given)
        return 0;
    filter = row_filter(0, where.value, where.column);
    return option_column(where.column, "--where", call.options.frame.header, filter.column(),
                         names, err);
}
