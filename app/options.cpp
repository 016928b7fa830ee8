/*
 * Turns the leading options of a command line into a job_options, then judges that record against
 * one command's row. read_options does not stop at a mistake: the first bad value, unknown option
 * and conflict are noted in the record while reading goes on. check_options runs afterwards, when
 * the command is known, and reports one objection through err. Several fields keep pointers or
 * views into argv, so argv has to outlive the record.
 */
#include "options.h"

#include <iterator>
#include <string>
#include <string_view>
#include <cmath>

#include "commands.h"
#include "messages.h"
#include "app_messages.h"
#include "text_values.h"

std::string unknown_option()
{
    return say(app_msg::unknown_option,
               {{"options", "--header, -H, --csv, --tsv, --aligned, --skip-lines, --skip-to, "
                            "--pass-comments, --skip-comments, --comment-prefix, --decimal-comma, "
                            "--where, --about, --scale, --view, --color-by, --compare, --split, --must-match, --ref, --origin, --quantities"}});
}

namespace {

// An option's value: the text after "=", or the next argument (i moves past it). False
// when there is none.
bool option_value(std::string_view option, std::string_view name, int argc,
                  const char* const* argv, int& i, std::string_view& value)
{
    // Callers have matched option against name already, so a longer text has its "=" right after
    // the name. "--ref=" gives an empty value and still returns true; callers that need a text
    // test for that themselves.
    if (option.size() > name.size() && option[name.size()] == '=') {
        value = option.substr(name.size() + 1);
        return true;
    }
    if (i + 1 >= argc)
        return false;
    // The next argument is taken whatever it looks like: in "--color-by --csv" the value is
    // "--csv", and i then stands on it, so the caller's loop goes on after it.
    value = argv[++i];
    return true;
}

// option is name, alone or as name=VALUE.
bool is_option(std::string_view option, std::string_view name)
{
    // The character after the name is tested so that "--ref=R1" is --ref but "--reference" is not.
    return option.substr(0, name.size()) == name &&
           (option.size() == name.size() || option[name.size()] == '=');
}

void note_bad(job_options& options, const char* option, std::string reason)
{
    if (!options.bad) {
        options.bad = option;
        options.bad_reason = std::move(reason);
    }
}

// A second option of a kind that takes one: noted as a conflict with the first.
void note_one_of(job_options& options, const char*& given, const char* option)
{
    // Texts are compared, not pointers, because given and option may point to separate copies.
    // Thus --pass-comments twice is accepted, while --pass-comments then --skip-comments is noted
    // as the second conflicting with the first.
    if (given && std::string_view(given) != std::string_view(option) && !options.conflict) {
        options.conflict = option;
        options.conflict_with = given;
    }
    if (!given)
        given = option;
}

// The options that say how the table is laid out: true when option was one of them.
bool read_frame_option(std::string_view option, int argc, const char* const* argv, int& i,
                       job_options& options)
{
    table_frame& frame = options.given.frame;
    // Saved before option_value can move i, so a complaint names the option rather than its value.
    const char* typed = argv[i];
    std::string_view value;
    if (is_option(option, "--skip-lines")) {
        // Digits alone are let through, so a sign or a space is refused and std::stoull has
        // nothing to throw on. At most 18 digits means at most 999999999999999999, which is below
        // the 64-bit limit of about 1.8e19.
        if (!option_value(option, "--skip-lines", argc, argv, i, value))
            note_bad(options, typed, say(app_msg::skip_lines_takes));
        else if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos ||
                 value.size() > 18)
            note_bad(options, typed,
                     say(app_msg::skip_lines_number, {{"value", value}}));
        else
            frame.skip_lines = std::stoull(std::string(value));
        note_one_of(options, options.skip_option, "--skip-lines");
        return true;
    }
    if (is_option(option, "--skip-to")) {
        if (!option_value(option, "--skip-to", argc, argv, i, value) || value.empty())
            note_bad(options, typed, say(app_msg::skip_to_takes));
        frame.skip_to = value;
        frame.skips_to = true;
        note_one_of(options, options.skip_option, "--skip-to");
        return true;
    }
    if (option == "--pass-comments" || option == "--skip-comments") {
        frame.comments = option == "--pass-comments" ? comment_use::passed : comment_use::skipped;
        note_one_of(options, options.comment_option, typed);
        return true;
    }
    if (is_option(option, "--comment-prefix")) {
        if (!option_value(option, "--comment-prefix", argc, argv, i, value) || value.empty())
            note_bad(options, typed, say(app_msg::comment_prefix_takes));
        else
            frame.comment_prefix = value;
        if (!options.prefix_option)
            options.prefix_option = typed;
        return true;
    }
    return false;
}

// The options of how points are chosen and moved: true when option was one of them.
bool read_point_option(std::string_view option, int argc, const char* const* argv, int& i,
                       job_options& options)
{
    command_options& given = options.given;
    const char* typed = argv[i];
    std::string_view value;
    if (is_option(option, "--where")) {
        bool has = option_value(option, "--where", argc, argv, i, value);
        // The first "=" divides: SIDE=A=B splits into SIDE and A=B, and SIDE= is accepted with an
        // empty value. Without one, equals is npos and equals + 1 wraps to 0, so both substr calls
        // stay in range.
        std::size_t equals = value.find('=');
        if (!has || equals == std::string_view::npos || equals == 0)
            note_bad(options, typed, say(app_msg::where_takes, {{"value", value}}));
        where_option where{true, value.substr(0, equals), value.substr(equals + 1)};
        // The first condition goes in where and later ones in more_where, so where.given alone
        // tells whether there are any, which is all check_options tests.
        if (given.where.given)
            given.more_where.push_back(where);
        else
            given.where = where;
        return true;
    }
    if (is_option(option, "--about")) {
        bool has = option_value(option, "--about", argc, argv, i, value);
        std::size_t comma = value.find(',');
        std::string_view x = value.substr(0, comma);
        std::string_view y = comma == std::string_view::npos ? "" : value.substr(comma + 1);
        if (!has || comma == std::string_view::npos || !is_wholly_real(x) || !is_wholly_real(y) ||
            !std::isfinite(real_value(x)) || !std::isfinite(real_value(y)))
            note_bad(options, typed, say(app_msg::about_takes, {{"value", value}}));
        else
            given.about_x = real_value(x), given.about_y = real_value(y);
        given.about = true;
        return true;
    }
    if (is_option(option, "--view")) {
        bool has = option_value(option, "--view", argc, argv, i, value);
        double box[4];
        int count = 0;
        bool numbers = has;
        // Each turn takes one field: "0,0,50,40" fills box and ends with count 4. A comma missing
        // before the fourth field ("0,0,50") or one left after it ("0,0,50,40,9") clears numbers,
        // which also ends the loop.
        for (std::string_view rest = value; numbers && count < 4; ++count) {
            std::size_t comma = rest.find(',');
            std::string_view field = rest.substr(0, comma);
            numbers = is_wholly_real(field) && std::isfinite(real_value(field));
            box[count] = real_value(field);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            if (comma == std::string_view::npos && count < 3)
                numbers = false;
            else if (count == 3 && comma != std::string_view::npos)
                numbers = false;
        }
        // box may be partly unset when numbers is false, so numbers has to be tested first. The
        // first pair must lie strictly below the second, so 10,0,10,5 is refused. Two finite ends
        // can still be too far apart: from -1e308 to 1e308 the difference overflows to infinity.
        if (!numbers || !(box[0] < box[2]) || !(box[1] < box[3]))
            note_bad(options, typed, say(app_msg::view_takes, {{"value", value}}));
        else if (!std::isfinite(box[2] - box[0]) || !std::isfinite(box[3] - box[1]))
            note_bad(options, typed, say(app_msg::view_too_wide, {{"value", value}}));
        else
            for (int k = 0; k < 4; ++k)
                given.view_box[k] = box[k];
        given.view = true;
        return true;
    }
    // The options whose value is a text taken as it stands (a column, a designator, a
    // BOM's list), none empty.
    struct text_option {
        const char* name;
        // The member that receives the text, so that one loop serves all the rows. It is a view
        // into argv, not a copy.
        std::string_view command_options::*field;
        app_msg takes;
    };
    constexpr text_option texts[] = {
        {"--color-by", &command_options::color_by, app_msg::color_by_takes},
        {"--split", &command_options::split, app_msg::split_takes},
        {"--quantities", &command_options::quantities, app_msg::quantities_takes},
        {"--origin", &command_options::origin, app_msg::origin_takes},
        {"--ref", &command_options::ref, app_msg::ref_takes},
    };
    for (const text_option& t : texts)
        if (is_option(option, t.name)) {
            // An empty text must be refused, because check_options takes an empty field to mean
            // that the option was not given.
            if (!option_value(option, t.name, argc, argv, i, value) || value.empty())
                note_bad(options, typed, say(t.takes));
            else
                given.*t.field = value;
            return true;
        }
    if (is_option(option, "--must-match")) {
        bool has = option_value(option, "--must-match", argc, argv, i, value);
        bool rows = value == "rows" || value == "both", other = value == "other" || value == "both";
        if (!has || (!rows && !other))
            note_bad(options, typed, say(app_msg::must_match_takes, {{"value", value}}));
        given.must_match = {rows, other};
        return true;
    }
    // value runs to the end of its argument whichever way it was typed, so value.data() is a
    // null-terminated string that can be kept as a pointer.
    if (is_option(option, "--compare")) {
        if (!option_value(option, "--compare", argc, argv, i, value) || value.empty())
            note_bad(options, typed, say(app_msg::compare_takes));
        else
            given.compare = value.data();
        return true;
    }
    if (is_option(option, "--scale")) {
        struct unit {
            const char* name;
            double factor;
            const char* from;
        };
        // One mil is 0.0254 mm, one inch 25.4 mm.
        // A unit to itself states the unit the cells are written in (12.57mm), unscaled.
        constexpr unit units[] = {{"mil:mm", 0.0254, "mil"},
                                  {"in:mm", 25.4, "in"},
                                  {"mm:mil", 1 / 0.0254, "mm"},
                                  {"mm:in", 1 / 25.4, "mm"},
                                  {"mm:mm", 1, "mm"},
                                  {"mil:mil", 1, "mil"},
                                  {"in:in", 1, "in"}};
        bool has = option_value(option, "--scale", argc, argv, i, value);
        given.scale.given = true;
        // A named pair brings its factor and the unit it converts from: for mil:mm, 100 mil times
        // 0.0254 is 2.54 mm. Other values are read below as a plain number, which leaves unit as
        // it was.
        for (const unit& u : units)
            if (has && value == u.name) {
                given.scale.factor = u.factor;
                given.scale.unit = u.from;
                return true;
            }
        if (!has || !is_wholly_real(value) || !std::isfinite(real_value(value)))
            note_bad(options, typed, say(app_msg::scale_takes, {{"value", value}}));
        else
            given.scale.factor = real_value(value);
        return true;
    }
    return false;
}

}  // namespace

// Returns the index of the first argument that is not an option: for "placetab --header rotation
// ..." it is 2. is_word tells which dashed words end the options: the dispatcher's own, such as
// --help, for the command line, and none for a job's step.
int read_options(int argc, const char* const* argv, bool (*is_word)(const char*),
                 job_options& options)
{
    // The options that take a value are given once each: a second would silently win or
    // lose, whichever the reader chose.
    // Several --where all hold.
    constexpr std::string_view once[] = {"--skip-lines", "--skip-to", "--comment-prefix",
                                         "--about",      "--view",    "--color-by",
                                         "--compare",    "--scale",   "--split",
                                         "--must-match", "--ref",        "--origin",
                                         "--quantities"};
    bool seen[std::size(once)] = {};
    int i = 1;
    for (; i < argc; ++i) {
        std::string_view option = argv[i];
        // An empty argument or a lone "-" counts as a word and ends the options.
        if (option.size() < 2 || option[0] != '-')
            break;
        // The name is cut at "=", so --scale 2 and --scale=3 count as the same option and the
        // second is noted as bad. It is still read below, which keeps its value from being
        // mistaken for the command word.
        for (std::size_t k = 0; k < std::size(once); ++k)
            if (option.substr(0, option.find('=')) == once[k]) {
                if (seen[k])
                    note_bad(options, argv[i], say(app_msg::option_once));
                seen[k] = true;
            }
        if (option == "--") {
            options.after_dashes = true;
            return i + 1;
        }
        // Options are matched exactly, before the words: -H is not -h.
        if (option == "--header" || option == "-H") {
            options.given.frame.header = true;
            continue;
        }
        // A word such as --help begins with a dash too; without this stop it would be noted as an
        // unknown option.
        if (is_word(argv[i]))
            break;
        if (read_frame_option(option, argc, argv, i, options) ||
            read_point_option(option, argc, argv, i, options))
            continue;
        if (option == "--decimal-comma") {
            options.given.decimal_comma = true;
            options.decimal_option = argv[i];
            continue;
        }
        field_reading reading = option == "--csv"       ? field_reading::csv
                                : option == "--tsv"     ? field_reading::tsv
                                : option == "--aligned" ? field_reading::aligned
                                                        : field_reading::separators;
        if (reading == field_reading::separators) {
            if (!options.unknown)
                options.unknown = argv[i];
        } else if (options.reading_option && options.given.reading != reading) {
            // conflict_with is left unset here, and that is how check_options tells two readings
            // (--csv --tsv) from two layout options. The same reading given twice is accepted.
            if (!options.conflict)
                options.conflict = argv[i];
        } else {
            options.given.reading = reading;
            options.reading_option = argv[i];
        }
    }
    return i;
}

// The order of the tests decides which single objection a command line with several gets. Returns
// 0 when none applies, otherwise what fail() returns.
int check_options(const command_row& c, const job_options& options, error_record& err)
{
    if (options.unknown)
        return fail(err, options.unknown, unknown_option());
    // Words such as --version take no options, and what was read before them is ignored, even a
    // bad value: --skip-lines=x --version passes. An unknown option is still refused, being tested
    // above.
    if (!c.takes_options)
        return 0;
    // This comes before the tests of single fields, since a bad value may have been stored all the
    // same, as --where does.
    if (options.bad)
        return fail(err, options.bad, options.bad_reason);
    if (options.prefix_option && !options.comment_option)
        return fail(err, options.prefix_option,
                    say(app_msg::comment_prefix_alone));
    if (options.conflict && options.conflict_with)
        return fail(err, options.conflict,
                    say(app_msg::layout_conflict, {{"option", options.conflict_with}}));
    if (options.conflict)
        return fail(err, options.conflict,
                    say(app_msg::reading_conflict, {{"option", options.reading_option}}));
    if (options.given.where.given && c.steps)
        return fail(err, "--where", say(app_msg::job_where));
    if (options.given.where.given && !c.takes_where)
        return fail(err, "--where",
                    say(c.takes_reading ? app_msg::no_where_converts : app_msg::no_where_writes,
                        {{"command", c.word}}));
    // An option only some commands take: refused elsewhere, naming those that take it.
    struct only_some {
        const char* option;
        bool command_row::*takes;
        app_msg only;
    };
    const char* reading = options.reading_option ? options.reading_option : options.decimal_option;
    // Rows are tried in this order and the first refused one is told: --view and --split given to
    // a command that takes neither gives the message for --view.
    const only_some given[] = {
        {options.given.view ? "--view" : nullptr, &command_row::takes_picture, app_msg::only_plot_view},
        {options.given.color_by.empty() ? nullptr : "--color-by", &command_row::takes_picture,
         app_msg::only_plot_colours},
        {options.given.compare ? "--compare" : nullptr, &command_row::takes_picture,
         app_msg::only_plot_compare},
        {options.given.about ? "--about" : nullptr, &command_row::takes_about, app_msg::only_rotation_about},
        {options.given.scale.given ? "--scale" : nullptr, &command_row::takes_scale,
         app_msg::only_placement_scale},
        {reading, &command_row::takes_reading, app_msg::only_1001_reads},
        {options.given.split.empty() ? nullptr : "--split", &command_row::takes_split,
         app_msg::only_write_splits},
        {options.given.must_match.rows || options.given.must_match.other ? "--must-match" : nullptr,
         &command_row::takes_must_match, app_msg::only_join_matches},
        {options.given.ref.empty() ? nullptr : "--ref", &command_row::takes_ref, app_msg::only_moves_ref},
        {options.given.origin.empty() ? nullptr : "--origin", &command_row::takes_origin,
         app_msg::only_offset_origin},
        {options.given.quantities.empty() ? nullptr : "--quantities", &command_row::takes_quantities,
         app_msg::only_count_quantities},
    };
    for (const only_some& o : given)
        // A job reads its table as its first step, 1001's reading, reads it.
        if (o.option && !(c.*o.takes) && !(c.steps && o.takes == &command_row::takes_reading))
            return fail(err, o.option,
                        say(o.only, {{"commands", command_words(o.takes)}, {"command", c.word}}));
    return 0;
}
