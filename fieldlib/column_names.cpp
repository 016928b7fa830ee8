/*
 * Turns column names into the field numbers, counted from 1, that a pass works with.
 * find_named_column matches one name against a header line, walking its fields up to three times
 * under looser and looser rules. named_columns gathers the names of a job together with the
 * integers to fill, and its hook runs find_on_header over them once the header is at hand. The
 * results go straight through the stored pointers, so those integers, and the path the object only
 * views, must outlive the hook's call.
 */
#include "column_names.h"

#include "diagnostic_text.h"
#include "field_split.h"
#include "messages.h"
#include "fieldlib_messages.h"
#include "text_compare.h"
#include "text_values.h"

namespace {

// Calls visit(i, field) for each field of text from 1 on, in one pass over it (the empty
// text has none); stops early when visit gives false.
template <class Visit>
void each_field(std::string_view text, char separator, Visit&& visit)
{
    // Without this the loop would visit one empty field, and an empty header would count as having
    // one column.
    if (text.empty())
        return;
    // Neighbouring separators give empty fields: "a,,b" visits "a", "" and "b". A separator at the
    // end gives a last empty field, as the emptiness test is not repeated here.
    for (std::size_t i = 1;; ++i) {
        std::size_t end = text.find(separator);
        // The visit comes before the end test so that the last field is seen too. Going on at npos
        // would remove npos + 1, that is 0 bytes, and loop forever.
        if (!visit(i, text.substr(0, end)) || end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

// text without its spaces.
std::string without_spaces(std::string_view text)
{
    std::string kept;
    for (char c : text)
        if (c != ' ')
            kept += c;
    return kept;
}

// The most of a header's names a message lists.
constexpr std::size_t most_listed_bytes = 240;

// "Ref", "Val", ...: the header's names, quoted, cut after about most_listed_bytes.
std::string names_of(std::string_view header, char separator)
{
    std::string list;
    each_field(header, separator, [&](std::size_t i, std::string_view field) {
        // Tested before a name is added, so the list can pass the limit by one name, and ", ..."
        // appears only when a further name was left out.
        if (list.size() > most_listed_bytes) {
            list += ", ...";
            return false;
        }
        list += (i == 1 ? "\"" : ", \"") + quoted_text(field) + "\"";
        return true;
    });
    return list;
}

// "2, 4 and 7".
std::string numbers_of(const std::vector<std::size_t>& columns)
{
    std::string text;
    // For 2, 4 and 7 the second number gets ", " and the last one and_word; two numbers get
    // and_word alone. No space is added here, so that message must bring its own.
    for (std::size_t i = 0; i < columns.size(); ++i)
        text += (i == 0 ? "" : i + 1 == columns.size() ? say(fieldlib_msg::and_word) : ", ") +
                std::to_string(columns[i]);
    return text;
}

}  // namespace

bool is_column_name(std::string_view text, bool header)
{
    return header && !text.empty() && !begins_with_integer(text);
}

int find_named_column(std::string_view header, char separator, std::string_view name,
                      std::int32_t& column, std::string& reason)
{
    // Exactly, else ignoring ASCII case, else ignoring spaces too: a user types "MidX" or
    // "mid x" for a header's "Mid X".
    enum class likeness { exact, folded, unspaced };
    std::string unspaced_name = without_spaces(name);
    std::size_t count = 0;
    // A stricter step that finds something settles the matter. With "Ref" and "REF" in the header,
    // "Ref" is column 1 at the exact step, while "ref" fails at the folded step because both
    // match.
    for (likeness alike : {likeness::exact, likeness::folded, likeness::unspaced}) {
        std::vector<std::size_t> found;
        each_field(header, separator, [&](std::size_t i, std::string_view field) {
            // The visitor never stops early, so count ends as the number of fields; an empty
            // header leaves it 0.
            count = i;
            if (alike == likeness::exact ? field == name
                : alike == likeness::folded
                    ? equal_ignoring_case(field, name)
                    : equal_ignoring_case(without_spaces(field), unspaced_name))
                found.push_back(i);
            return true;
        });
        if (found.size() == 1) {
            column = static_cast<std::int32_t>(found.front());
            return 0;
        }
        if (found.size() > 1) {
            reason = say(alike == likeness::exact    ? fieldlib_msg::columns_named_alike
                         : alike == likeness::folded ? fieldlib_msg::columns_named_alike_folded
                                                     : fieldlib_msg::columns_named_alike_unspaced,
                         {{"columns", numbers_of(found)}, {"name", quoted_text(name)}});
            return -1;
        }
    }
    // One field of commas or semicolons: most often a table 1001 has not converted yet.
    if (count == 1 && header.find_first_of(",;") != std::string_view::npos)
        reason = say(fieldlib_msg::header_one_field,
                     {{"name", quoted_text(name)}, {"header", quoted_text(header)}});
    else
        reason = say(fieldlib_msg::no_column_named,
                     {{"name", quoted_text(name)}, {"names", names_of(header, separator)}});
    return -1;
}

int named_columns::find_on_header(void* context, const std::string_view* header, std::size_t,
                                  error_record& err)
{
    auto* self = static_cast<named_columns*>(context);
    // Names are resolved in the order they were added and the first failure ends the job; columns
    // set before it keep their new values.
    for (const named& n : self->names_) {
        std::string reason;
        if (!header) {
            if (n.may_lack) {
                *n.column = 0;
                continue;
            }
            return fail(err, self->input_path_,
                        say(fieldlib_msg::no_header_line, {{"name", quoted_text(n.name)}}));
        }
        // reason keeps what was wrong with the first name. The other names write theirs to
        // ignored, so a failure is reported under the name asked for first. A name matching
        // several columns counts as not found and lets the others be tried.
        if (find_named_column(*header, self->separator_, n.name, *n.column, reason) == 0)
            continue;
        bool found = false;
        for (const std::string& other : n.others) {
            std::string ignored;
            if (find_named_column(*header, self->separator_, other, *n.column, ignored) == 0) {
                found = true;
                break;
            }
        }
        if (found)
            continue;
        if (!n.may_lack)
            return fail(err, self->input_path_, reason);
        *n.column = 0;
    }
    return 0;
}
