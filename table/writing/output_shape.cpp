/*
 * Fills an output_shape from lines of settings, taken from a shipped shape's text or a file's.
 * load_shape chooses the text; read_shape_text cuts it into lines and hands each setting to
 * read_setting, which writes straight into the shape. Lines take effect in order, so a map line
 * reaches just the columns declared above it. The first bad line ends the reading and leaves in
 * the shape what the earlier lines set. The views passed about point into the text being read;
 * what the shape keeps is copied into its own strings.
 */
#include "output_shape.h"

#include <cstdio>
#include <string>

#include "diagnostic_text.h"
#include "file_policy.h"
#include "messages.h"
#include "platform.h"
#include "shipped_shapes.h"
#include "table_messages.h"
#include "text_compare.h"
#include "text_values.h"

namespace {

// A shape file is a few lines a person writes.
constexpr std::size_t most_shape_bytes = std::size_t{64} << 10;

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The first word of text, and what follows it trimmed.
std::pair<std::string_view, std::string_view> first_word(std::string_view text)
{
    // Expects text already trimmed at the front: a leading blank would give an empty word. For
    // "decimals x 3" the callers get decimals and "x 3", then x and 3.
    std::size_t end = text.find_first_of(" \t");
    if (end == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, end), trimmed(text.substr(end))};
}

bool read_decimals(std::string_view text, int& decimals)
{
    // One digit and nothing else, so 10, -1 and an empty text are refused, and decimals is then
    // left as it was.
    if (text.size() != 1 || text[0] < '0' || text[0] > '9')
        return false;
    decimals = text[0] - '0';
    return true;
}

// "NAME = SOURCE" into a column. False when it is not one.
bool read_column(std::string_view text, shape_column& column)
{
    // The last = divides, so a header name may hold one: "A=B = x" names the column A=B.
    std::size_t equals = text.rfind('=');
    if (equals == std::string_view::npos)
        return false;
    std::string_view name = trimmed(text.substr(0, equals));
    std::string_view source = trimmed(text.substr(equals + 1));
    if (name.empty() || source.empty())
        return false;
    column.name = std::string(name);
    struct named {
        const char* word;
        shape_source source;
    };
    // These words are tried before the @ and quoted forms, so a table column that is itself called
    // x has to be written @x.
    const named words[] = {{"ref", shape_source::ref},     {"x", shape_source::x},
                           {"y", shape_source::y},         {"angle", shape_source::angle},
                           {"side", shape_source::side}};
    for (const named& w : words)
        if (equal_ignoring_case(source, w.word)) {
            column.source = w.source;
            return true;
        }
    if (source.front() == '@' && source.size() > 1) {
        column.source = shape_source::column;
        std::string_view names = source.substr(1);
        // The ending |"" is three characters; the length test comes first because size() - 3 would
        // wrap round on a shorter text. @Val|Value|"" leaves Val|Value and sets may_lack.
        if (names.size() >= 3 && names.substr(names.size() - 3) == "|\"\"") {
            column.may_lack = true;
            names.remove_suffix(3);
        }
        // One name is taken each time round, up to the next bar or the end. An empty name, as in
        // @A||B or a bare @|"", refuses the column.
        for (std::size_t start = 0;;) {
            std::size_t bar = names.find('|', start);
            column.alternatives.emplace_back(names.substr(start, bar == std::string_view::npos ? bar : bar - start));
            if (column.alternatives.back().empty())
                return false;
            if (bar == std::string_view::npos)
                break;
            start = bar + 1;
        }
        // text gets the first name in either case. alternatives stays filled only for two names or
        // more: @Val|"" ends with text Val, no alternatives and may_lack set.
        column.text = column.alternatives.front();
        if (column.alternatives.size() == 1)
            column.alternatives.clear();
        return true;
    }
    // The length test keeps a lone quote from serving as both the opening and the closing one. Two
    // quotes with nothing between give an empty constant.
    if (source.size() >= 2 && source.front() == '"' && source.back() == '"') {
        column.source = shape_source::constant;
        column.text = std::string(source.substr(1, source.size() - 2));
        return true;
    }
    return false;
}

// "LEFT:RIGHT,LEFT:RIGHT" into the map. False when a pair is not one.
bool read_pairs(std::string_view text, std::vector<std::pair<std::string, std::string>>& map)
{
    // An empty text gives no pairs and is accepted, and so is a comma at the very end; an empty
    // pair before another comma is refused for want of a colon. Pairs are added to what the map
    // already holds.
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view pair = text.substr(0, comma);
        // The first colon divides, so a right side may hold colons or be empty: a:b:c maps a to
        // b:c.
        std::size_t colon = pair.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return false;
        map.emplace_back(std::string(trimmed(pair.substr(0, colon))),
                         std::string(trimmed(pair.substr(colon + 1))));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return true;
}

// One setting into shape. False when the line is none.
bool read_setting(std::string_view word, std::string_view rest, output_shape& shape)
{
    // Setting words and their values are compared with case. When a setting is repeated the later
    // value stands, except that preamble and column lines add to their lists and map lines to the
    // pairs.
    if (word == "separator") {
        if (rest == "tab")
            shape.separator = '\t';
        else if (rest == "comma")
            shape.separator = ',';
        else if (rest == "semicolon")
            shape.separator = ';';
        else
            return false;
        return true;
    }
    if (word == "line-end") {
        if (rest != "crlf" && rest != "lf")
            return false;
        shape.crlf = rest == "crlf";
        return true;
    }
    if (word == "header") {
        if (rest != "yes" && rest != "no")
            return false;
        shape.header = rest == "yes";
        return true;
    }
    if (word == "preamble") {
        // rest comes trimmed, so blanks around the text are lost while those inside it stay. No
        // text gives an empty line in the output.
        shape.preamble.emplace_back(rest);
        return true;
    }
    if (word == "decimals") {
        auto [which, count] = first_word(rest);
        int decimals;
        // A single number sets all three; a name and a number set one. "decimals 2" then "decimals
        // angle 1" gives 2, 2, 1, while the reverse order gives 2, 2, 2.
        if (count.empty() && read_decimals(which, decimals)) {
            shape.decimals[0] = shape.decimals[1] = shape.decimals[2] = decimals;
            return true;
        }
        int index = which == "x" ? 0 : which == "y" ? 1 : which == "angle" ? 2 : -1;
        if (index < 0 || !read_decimals(count, decimals))
            return false;
        shape.decimals[index] = decimals;
        return true;
    }
    if (word == "unit") {
        shape.unit = std::string(rest);
        return !rest.empty();
    }
    if (word == "angle") {
        if (rest != "0..360" && rest != "-180..180")
            return false;
        shape.signed_angle = rest == "-180..180";
        return true;
    }
    if (word == "column") {
        shape_column column;
        if (!read_column(rest, column))
            return false;
        // The order of the column lines is the order of the columns. Equal names are not refused
        // here.
        shape.columns.push_back(std::move(column));
        return true;
    }
    if (word == "map") {
        // map side PAIRS: every column of the side; map NAME = PAIRS: the column so named.
        std::size_t equals = rest.find('=');
        auto [which, pairs] = first_word(rest);
        // The = tells the two forms apart: "map side top:T" means the columns whose source is
        // side, "map side = top:T" the column headed side. With an = the name is everything before
        // it, since names such as Mid X hold blanks.
        bool of_side = equals == std::string_view::npos && which == "side";
        std::string_view name = of_side ? which : trimmed(rest.substr(0, equals));
        if (!of_side) {
            if (equals == std::string_view::npos)
                return false;
            pairs = trimmed(rest.substr(equals + 1));
        }
        // Every matching column gets its own copy of the pairs. When none matches the line is
        // refused, so a map line must follow its column line.
        bool found = false;
        for (shape_column& c : shape.columns)
            if (of_side ? c.source == shape_source::side : c.name == name) {
                if (!read_pairs(pairs, c.map))
                    return false;
                found = true;
            }
        return found;
    }
    if (word == "unmapped") {
        if (rest != "keep" && rest != "fail")
            return false;
        shape.unmapped_fails = rest == "fail";
        return true;
    }
    return false;
}

}  // namespace

int read_shape_text(std::string_view text, std::string_view where, output_shape& shape,
                    error_record& err)
{
    // A UTF-8 byte order mark would otherwise become part of the first word, and that line would
    // be refused.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::size_t number = 0;
    while (!text.empty()) {
        // Comments and empty lines are counted too, so the number in an error is the line's place
        // in the text.
        ++number;
        std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        // Looked for before comments are skipped, so a NUL inside a comment fails as well.
        if (line.find('\0') != std::string_view::npos)
            return fail(err, std::string(where) + ":" + std::to_string(number), say(table_msg::job_nul));
        std::string_view setting = trimmed(line);
        if (setting.empty() || setting.front() == '#')
            continue;
        auto [word, rest] = first_word(setting);
        if (!read_setting(word, rest, shape))
            return fail(err, std::string(where) + ":" + std::to_string(number),
                        say(table_msg::shape_bad_line, {{"text", quoted_text(setting)}}));
    }
    if (shape.columns.empty())
        return fail(err, where, say(table_msg::shape_no_columns));
    return 0;
}

int load_shape(std::string_view name, std::string_view folder, output_shape& shape,
               error_record& err)
{
    // Shipped names win over files: a file called tsv is reached by a name that differs, such as
    // ./tsv.
    if (const shipped_shape* s = shipped_shape_named(name)) {
        shape.name = s->name;
        return read_shape_text(s->text, s->name, shape, err);
    }
    std::string path = path_from_folder(folder, name);
    shape.name = path;
    std::string text;
    int status = read_small_file(path, most_shape_bytes, text, err);
    // A name without a slash, backslash or dot may be a misspelt shipped one, so the reason
    // becomes the list of shapes; my.shape keeps the reason the file reading gave.
    if (status < 0) {
        // Neither a shipped name nor a file: say both.
        if (name.find_first_of("/\\.") == std::string_view::npos)
            err.reason = say(table_msg::shape_unknown, {{"shapes", shipped_shapes_list()}});
        return -1;
    }
    if (status > 0)
        return fail(err, path, say(table_msg::shape_too_long));
    return read_shape_text(text, path, shape, err);
}

std::string shipped_shapes_list()
{
    // Just the names, in the table's order: jlc, neoden-yy1, neoden4, openpnp, tsv.
    std::string list;
    for (const shipped_shape& s : shipped_shapes()) {
        if (!list.empty())
            list += ", ";
        list += s.name;
    }
    return list;
}
