#include "options.h"

#include <string>
#include <string_view>

const char unknown_option[] =
    "unknown option (--header, -H, --csv, --aligned); try 'placetab --help'";

int read_options(int argc, const char* const* argv, bool (*is_word)(const char*),
                 job_options& options)
{
    int i = 1;
    for (; i < argc; ++i) {
        std::string_view option = argv[i];
        if (option.size() < 2 || option[0] != '-')
            break;
        if (option == "--")
            return i + 1;
        // Options are matched exactly, before the words: -H is not -h.
        if (option == "--header" || option == "-H") {
            options.given.frame.header = true;
            continue;
        }
        if (is_word(argv[i]))
            break;
        field_reading reading = option == "--csv"       ? field_reading::csv
                                : option == "--aligned" ? field_reading::aligned
                                                        : field_reading::separators;
        if (reading == field_reading::separators) {
            if (!options.unknown)
                options.unknown = argv[i];
        } else if (options.reading_option && options.given.reading != reading) {
            if (!options.conflict)
                options.conflict = argv[i];
        } else {
            options.given.reading = reading;
            options.reading_option = argv[i];
        }
    }
    return i;
}

int check_options(const command_row& c, const job_options& options, error_record& err)
{
    if (options.unknown)
        return fail(err, options.unknown, unknown_option);
    if (!c.takes_options)
        return 0;
    if (options.conflict)
        return fail(err, options.conflict,
                    std::string("cannot be given with ") + options.reading_option +
                        ": a table's fields are read one way");
    if (options.reading_option && !c.takes_reading)
        return fail(err, options.reading_option,
                    std::string("only 1001 reads fields; ") + c.word + " reads TAB-separated "
                    "lines, as 1001 writes them");
    return 0;
}
