/*
 * Composes the command line to suggest when the typed one has its parts out of order, and puts it
 * in err, each word quoted where a shell would need it. One function looks at how many list
 * entries two arguments have; the other tries each later word on read_options() and gathers what
 * it takes as options. Neither runs anything or alters the arguments.
 */
#include "typed_line.h"

#include <string>
#include <string_view>

#include "diagnostic_text.h"
#include "field_calls.h"
#include "messages.h"
#include "app_messages.h"
#include "options.h"

namespace {

// A word of the command line as a shell would take it back.
std::string typed_word(std::string_view word)
{
    if (!word.empty() && word.find_first_of(" \t\"'&|;<>()$`\\*?") == std::string_view::npos)
        return std::string(word);
    // An empty word comes here too and shows as '', or it would vanish from the line. it's becomes
    // 'it'\''s': the quotes close, an escaped one follows, and they open again.
    std::string quoted = "'";
    for (char ch : word)
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// "placetab W1 W2 ...": a command line to type.
std::string typed_line(const std::vector<std::string_view>& words)
{
    std::string line = "placetab";
    for (std::string_view word : words)
        line += " " + typed_word(word);
    return line;
}

}  // namespace

void name_swapped_arguments(const command_row& c, const char* const* argv, error_record& err)
{
    // 2,3,4,10,5,0 counts 6 and out.txt 1, so they are swapped; otherwise err keeps the failure it
    // came with.
    if (list_count(argv[4]) != 1 || list_count(argv[3]) < 3)
        return;
    std::string line = typed_line({argv[1], argv[2], argv[4], argv[3]});
    err = {shortened(argv[3]), say(app_msg::arguments_swapped, {{"given", quoted_text(argv[4])},
                                                            {"command", c.word},
                                                            {"usage", c.usage},
                                                            {"line", line}})};
}

int refuse_late_options(const char* const* argv, int first, const std::vector<const char*>& words,
                        bool (*is_word)(const char*), error_record& err)
{
    std::vector<std::string_view> options(argv + 1, argv + first), rest;
    const char* late = nullptr;
    for (std::size_t k = 2; k < words.size(); ++k) {
        std::string_view word = words[k];
        if (word.size() >= 2 && word[0] == '-' && word != "--") {
            // Read as the only option of a command line: known when it is taken whole.
            const char* probe[] = {"placetab", words[k], k + 1 < words.size() ? words[k + 1] : ""};
            int probe_count = k + 1 < words.size() ? 3 : 2;
            job_options read;
            int next = read_options(probe_count, probe, is_word, read);
            // A word that is no known option goes to rest and is no cause to refuse.
            if (!read.unknown && !read.after_dashes && next > 1) {
                if (!late)
                    late = words[k];
                for (int i = 1; i < next; ++i)
                    options.push_back(words[k + static_cast<std::size_t>(i) - 1]);
                // For an option with a value next is 3: two words were moved, k skips one here and
                // the loop the other.
                k += static_cast<std::size_t>(next - 2);
                continue;
            }
        }
        rest.push_back(word);
    }
    if (!late)
        return 0;
    options.push_back(words[1]);
    options.insert(options.end(), rest.begin(), rest.end());
    return fail(err, late, say(app_msg::options_first, {{"line", typed_line(options)}}));
}

