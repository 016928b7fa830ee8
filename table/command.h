#pragma once

// A command of the program: its row of the command table, and the call it is handed. Each
// command's file, named for its word, defines its row; commands.h lists them.

#include <memory>
#include <string>

#include "column_names.h"
#include "error_record.h"
#include "row_filter.h"
#include "file_policy.h"
#include "table_frame.h"
#include "warning.h"

// How "1001" finds the fields of a line.
enum class field_reading {
    separators,  // each comma or byte of the set ends a field; spaces are dropped
    csv,         // as separators, but a field in double quotes is data whole, and spaces
                 // inside a field are data
    tsv,         // as csv, but only TABs and bytes of the set end fields: commas are data
    aligned,     // any run of spaces, TABs and bytes of the set ends a field
};

// --where COLUMN=VALUE, as typed: the rows a job changes, draws or counts.
struct where_option {
    bool given = false;
    std::string_view column;  // a number, or with a header a name
    std::string_view value;
};

// --scale: x and y multiplied by factor first; a cell written with unit after its number
// (the unit the factor converts from) is a number.
struct scale_option {
    bool given = false;
    double factor = 1;
    std::string_view unit;
};

// The options given before the command word.
struct command_options {
    table_frame frame;
    field_reading reading = field_reading::separators;
    bool decimal_comma = false;  // 1001: a comma between two digits is a decimal point
    where_option where;
    std::vector<where_option> more_where;  // a second --where and on: each must hold too
    bool about = false;  // rotation: about (about_x, about_y), not the origin
    double about_x = 0;
    double about_y = 0;
    scale_option scale;
    bool view = false;  // plot: the view set by hand, X0,Y0,X1,Y1
    double view_box[4] = {0, 0, 0, 0};
    std::string_view color_by;  // plot: the column whose values each have a colour
    const char* compare = nullptr;  // plot: a table drawn in grey under the input
    std::string_view split;  // write: one file per value of this column, beside OUTPUT
    std::string_view ref;  // the designators' column, checked for a designator on two rows
    std::string_view origin;  // offset: the origin taken from a row (REF) or the rows (min)
    std::string_view quantities;  // 3001: the counts compared with a BOM's, OTHER,key,quantity
    // join --must-match: a row of INPUT, or a key of OTHER, without a partner fails.
    struct {
        bool rows = false;
        bool other = false;
    } must_match;
};

struct command_row;

// One step of a job as its line reads: its command's row, its options, and where its word
// stands in the line's words.
struct step_line {
    const command_row* row = nullptr;
    command_options options;
    int word = 0;
};

// How a job reads a step's words (argv[0] the program's name): as a command line's options
// are read, by the program's own reader. 0, or -1 with err filled.
using step_reader = int (*)(int argc, const char* const* argv, step_line& step, error_record& err);

// What a command is handed: the command word and the arguments after it; a numbered
// command's list entries (those the list lacks are the empty text); the options; and the
// job's paths.
struct command_call {
    const char* const* argv;
    const std::string* entries;
    command_options options;
    const char* input_path;
    const char* output_path;
    // A job's step: the folder its relative paths are taken from (the job file's; empty
    // on a command line).
    std::string_view folder = {};
    step_reader read_step = nullptr;  // for job: how its steps' words are read

    table_job files(output_naming naming) const
    {
        table_job job{input_path, output_path, naming, options.frame};
        job.frame.weighs_comment_header = true;
        job.frame.tab_fields = true;
        return job;
    }
};

// One command: the argument count it takes (program name included) and its word (ASCII
// case ignored); a numbered command's banner, its list's entries as the usage names them,
// how many it reads and how many fewer are a mistake, which is COLUMN and which SEPARATORS
// (or -1); then the job, run once the banner is out and the list is read: 0, or -1 with
// err filled.
class step_maker;

struct command_row {
    int argc;
    const char* word;
    // What follows the word (a numbered command's is its list of entries), and the
    // command's own help: usage, parameters, an example and its warnings, one screen.
    const char* usage = nullptr;
    const char* help = nullptr;
    const char* help_ja = nullptr;  // the same in Japanese
    const char* summary = nullptr;     // a numbered command's: what --help says it does
    const char* summary_ja = nullptr;  // the same in Japanese
    const char* banner = nullptr;
    const char* entries = nullptr;
    int reads = 0;
    int least = 0;
    int column_entry = -1;
    int separators_entry = -1;
    int (*run)(const command_call& call, warning_list& warnings, error_record& err);
    // The command as a step of a job, made of a call without paths of its own (null: it
    // cannot be one). Null, with err filled, when its parameters are wrong.
    std::unique_ptr<step_maker> (*step)(const command_call& call, warning_list& warnings,
                                        error_record& err) = nullptr;
    bool takes_reading = false;  // --csv and --aligned apply to it
    bool takes_options = true;   // false: the options before it are not looked at
    bool takes_where = false;    // --where chooses its rows
    bool takes_scale = false;    // --scale applies to it
    bool takes_about = false;    // --about applies to it
    bool takes_picture = false;  // --view, --color-by and --compare apply to it
    bool takes_split = false;    // --split applies to it
    bool takes_must_match = false;  // --must-match applies to it
    bool takes_ref = false;         // --ref names its designators' column
    bool takes_origin = false;      // --origin applies to it
    bool takes_quantities = false;  // --quantities applies to it
    bool steps = false;          // its arguments hold a job's steps, options and all
    int paths_at = 2;            // where INPUT stands in argv (OUTPUT after it)
};

// The first count fields of a command's list that are columns, named entry_names[i]: with
// a header a name is kept in names[i], to be found on the header; else the field is read
// as a number into *columns[i], what is amiss with it warned of at the list.
void read_list_columns(std::string_view list, const char* const* entry_names,
                       std::int32_t* const* columns, std::string* names, int count, bool header,
                       warning_list& warnings);

// A column given with an option (--where, --color-by): a number into column, or with a
// header a name added to names. 0, or -1 with err filled (at option) when it is neither.
int option_column(std::string_view text, const char* option, bool header, std::int32_t& column,
                  named_columns& names, error_record& err);

// The call's --ref: the designators' column (0 without one), a name found on the header.
int ref_column(const command_call& call, std::int32_t& column, named_columns& names,
               error_record& err);

// The call's --where as a row filter (inactive without one). A column given by name is
// added to names, to be found on the header. 0, or -1 with err filled when the column is
// neither a number nor (with a header) a name.
int where_filter(const command_call& call, row_filter& filter, named_columns& names,
                 error_record& err);

// The end every table command's run shares: --where's column taken with the named ones
// (where; null when the command took it itself), the job's files, the names found on the
// header once the pass reads it, then the pass. also_read: a file the job reads besides
// INPUT (rules, a compared table), or null; room: what the output comes to. 0, or -1 with
// err filled.
template <class Inputs>
int run_table_pass(const command_call& call, output_naming naming, named_columns& names,
                   row_filter* where,
                   int (*pass)(pass_input&, text_writer&, const Inputs&, warning_list&, error_record&),
                   const Inputs& inputs, warning_list& warnings, error_record& err,
                   const char* also_read = nullptr, output_room room = output_room::unknown)
{
    if (where && where_filter(call, *where, names, err) != 0)
        return -1;
    table_job job = call.files(naming);
    job.room = room;
    job.on_header = names.hook();
    if (also_read)
        job.also_read.push_back(also_read);
    return run_in_files(pass, inputs, job, warnings, err);
}
