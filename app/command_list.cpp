#include "command_list.h"

#include "column_names.h"
#include "diagnostic_text.h"
#include "field_calls.h"
#include "messages.h"
#include "app_messages.h"
#include "text_values.h"

namespace {

// The name the usage gives entry i of a command's list ("OUTPUT").
std::string entry_name(const command_row& c, int i)
{
    std::string_view names = c.entries;
    for (; i > 0; --i)
        names.remove_prefix(names.find(',') + 1);
    return std::string(names.substr(0, names.find(',')));
}

// That an entry (named name) begins or ends with a space, which is part of it; "" when
// neither.
std::string spaced_entry(std::string_view name, std::string_view text)
{
    if (text.empty())
        return "";
    bool begins = text.front() == ' ', ends = text.back() == ' ';
    if (!begins && !ends)
        return "";
    return say(begins && ends ? app_msg::entry_spaced_both
               : begins      ? app_msg::entry_spaced_first
                             : app_msg::entry_spaced_last,
               {{"entry", name}, {"text", quoted_text(text)}});
}

}  // namespace

// The entries of a numbered command's list, and what is amiss with them.
void split_list(const command_row& c, const char* list, bool header, std::string* entries,
                warning_list& warnings)
{
    int count = list_count(list);
    for (int i = 1; i <= count && i <= list_capacity; ++i)
        entries[i - 1] = list_field(list, i);
    std::string entries_count = std::to_string(count), reads = std::to_string(c.reads);
    std::initializer_list<message_value> values = {
        {"count", entries_count}, {"command", c.word}, {"reads", reads}, {"entries", c.entries}};
    if (count < c.least)
        warnings.push_back({shortened(list), say(count == 1 ? app_msg::list_short_one : app_msg::list_short,
                                                 values)});
    else if (count > c.reads)
        warnings.push_back({shortened(list), say(app_msg::list_long, values)});
    // Entries are taken as they stand; a space at an end is most often one typed after a
    // comma. A space among the separators is meant, and a column number skips it anyway.
    for (int i = 0; i < count && i < c.reads; ++i) {
        const std::string& entry = entries[i];
        if (i == c.column_entry || i == c.separators_entry || entry.empty())
            continue;
        if (std::string spaced = spaced_entry(entry_name(c, i), entry); !spaced.empty())
            warnings.push_back({shortened(list), spaced});
    }
    // With a header, COLUMN may be a name: the job finds it on the header line.
    if (c.column_entry >= 0 && c.column_entry < count &&
        !is_column_name(entries[c.column_entry], header))
        read_column_number("COLUMN", entries[c.column_entry], shortened(list), warnings);
}

// --where's value is taken as it stands, as list entries are; a space at an end is most
// often one typed after the "=".
void warn_spaced_where(const where_option& where, warning_list& warnings)
{
    if (!where.given || where.value.empty())
        return;
    if (std::string spaced = spaced_entry("VALUE", where.value); !spaced.empty())
        warnings.push_back({"--where", spaced});
}

// A list or parameter entry that a KELVO.DLL of only the six fixed operations would cut
// names another file or value than the one given: refused, never cut.
int refuse_cut_entry(std::string_view list, int entries_read, error_record& err)
{
    int cut = first_cut_entry(list, entries_read);
    if (cut == 0)
        return 0;
    return fail(err, shortened(list),
                say(app_msg::entry_too_long, {{"entry", std::to_string(cut)},
                                          {"limit", std::to_string(fixed_list_entry_limit)}}));
}


// What a known command word given the wrong arguments is told: what it takes, and what
// it got (given: the arguments after the word).
std::string wrong_arguments(const command_row& c, int given)
{
    std::string got = given == 0 ? say(app_msg::none_given) : std::to_string(given);
    if (c.banner)
        return say(given > 1 ? app_msg::takes_one_argument_join : app_msg::takes_one_argument,
                   {{"command", c.word}, {"entries", c.entries}, {"got", got}});
    return say(app_msg::takes_three_arguments, {{"command", c.word}, {"usage", c.usage}, {"got", got}});
}
