#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "message_locale.h"

// The texts placetab writes to a person, in English and Japanese side by side: each floor
// keeps those of what it knows in a catalogue of its own (these, the ground floor's, in
// messages.cpp; the others in text_messages.h ... app_messages.h). A text names its
// parameters, {path}, {line}; a text without its Japanese, or whose two languages name
// other parameters, does not build.
enum class msg {
    counted_one,
    counted_many,
    line_number,
    no_such_file,
    permission_denied,
    no_space,
    is_a_folder_reason,
    not_a_folder,
    read_only,
    not_permitted,
    too_many_open,
    name_too_long,
    io_error,
    broken_pipe,
    file_too_large,
    busy,
    exists,
    invalid_argument,
    other_link,
    other_links,
    is_a_folder,
    written_in_place,
    no_new_file,
    permissions_not_given,
    another_users,
    link_target_missing,
    scratch_file,
    count_  // the number of messages; where a message may be, none
};

// A parameter's value: the user's bytes (a path, a cell), written as they are.
struct message_value {
    std::string_view name;
    std::string_view value;
};

// The language and encoding the messages are written in, chosen once at the start.
void use_message_locale(message_locale locale);
message_locale current_message_locale();

// The message in the chosen language, in its encoding, each {name} replaced by its value.
std::string say(msg id, std::initializer_list<message_value> values = {});
// A longer text kept in both languages where it is used (--help): the chosen language's,
// in its encoding; english where there is no Japanese.
std::string in_chosen_language(const char* english, const char* japanese);
// The same in a given language, in UTF-8: for the catalogue's own checks.
std::string say_in(message_language language, msg id,
                   std::initializer_list<message_value> values = {});

// One message of a floor's catalogue.
template <class Id>
struct message_entry {
    Id id;
    std::string_view english;
    std::string_view japanese;
};

namespace message_detail {

// Whether text names the parameter {name}.
constexpr bool names_parameter(std::string_view text, std::string_view name)
{
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        std::size_t end = text.find('}', at);
        if (end != std::string_view::npos && text.substr(at + 1, end - at - 1) == name)
            return true;
    }
    return false;
}

// Whether every parameter text names, other names too.
constexpr bool parameters_within(std::string_view text, std::string_view other)
{
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        std::size_t end = text.find('}', at);
        if (end == std::string_view::npos || !names_parameter(other, text.substr(at + 1, end - at - 1)))
            return false;
    }
    return true;
}

}  // namespace message_detail

// Whether a catalogue holds each of its count ids once, each in both languages, the two
// naming the same parameters.
template <class Id, std::size_t N>
constexpr bool catalogue_is_whole(const message_entry<Id> (&entries)[N], std::size_t count)
{
    if (N != count)
        return false;
    for (std::size_t id = 0; id < count; ++id) {
        std::size_t found = 0;
        for (const message_entry<Id>& m : entries)
            found += static_cast<std::size_t>(m.id) == id;
        if (found != 1)
            return false;  // a message twice, or missing
    }
    for (const message_entry<Id>& m : entries)
        if (m.english.empty() || m.japanese.empty() ||
            !message_detail::parameters_within(m.english, m.japanese) ||
            !message_detail::parameters_within(m.japanese, m.english))
            return false;
    return true;
}

// A message's text in the chosen language and encoding, each {name} replaced by its value;
// or in a given language, in UTF-8.
std::string say_entry(std::string_view english, std::string_view japanese,
                      std::initializer_list<message_value> values);
std::string say_entry_in(message_language language, std::string_view english,
                         std::string_view japanese, std::initializer_list<message_value> values);

// The entry of id in a whole catalogue.
template <class Id>
const message_entry<Id>& entry_of(std::span<const message_entry<Id>> entries, Id id)
{
    for (const message_entry<Id>& m : entries)
        if (m.id == id)
            return m;
    return entries.front();  // not reached: the catalogue is whole
}

// A floor's message, said as say(msg) says the ground floor's: the floor's header declares
// catalogue_of(its id) and its file defines it.
template <class Id>
    requires requires(Id id) { catalogue_of(id); }
std::string say(Id id, std::initializer_list<message_value> values = {})
{
    const message_entry<Id>& m = entry_of(catalogue_of(id), id);
    return say_entry(m.english, m.japanese, values);
}

template <class Id>
    requires requires(Id id) { catalogue_of(id); }
std::string say_in(message_language language, Id id, std::initializer_list<message_value> values = {})
{
    const message_entry<Id>& m = entry_of(catalogue_of(id), id);
    return say_entry_in(language, m.english, m.japanese, values);
}
