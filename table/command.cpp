#include "command.h"

#include <string>

#include "diagnostic_text.h"
#include "messages.h"
#include "text_values.h"

int where_filter(const command_call& call, row_filter& filter, named_columns& names,
                 error_record& err)
{
    const where_option& where = call.options.where;
    if (!where.given)
        return 0;
    if (is_column_number(where.column)) {
        filter = row_filter(integer_value(where.column), where.value, where.column);
        return 0;
    }
    if (!is_column_name(where.column, call.options.frame.header))
        return fail(err, "--where",
                    say(msg::not_a_column, {{"text", quoted_text(where.column)}}));
    filter = row_filter(0, where.value, where.column);
    names.add(where.column, &filter.column());
    return 0;
}
