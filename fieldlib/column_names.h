#pragma once

// Columns given by the names of the header line rather than by number: found on the
// header before the pass starts, so a name that is not there fails the job before
// anything is written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "error_record.h"
#include "table_head.h"

// Whether a column text is a name: with a header, one that does not begin as a number
// does; a column number stays a number. Without a header nothing is a name.
bool is_column_name(std::string_view text, bool header);

// The column of the field named name on a header line whose fields end at separator:
// the one equal to it, else the one equal ignoring ASCII case, else the one equal
// ignoring ASCII case and spaces. 0, or -1 with the reason (no such field, or several at
// the first of those steps that finds any, the header's names listed).
int find_named_column(std::string_view header, char separator, std::string_view name,
                      std::int32_t& column, std::string& reason);

// The columns of one job given by name, each set where it was asked for once the header
// is read.
class named_columns {
public:
    named_columns(std::string_view input_path, char separator)
        : input_path_(input_path), separator_(separator)
    {
    }
    void add(std::string_view name, std::int32_t* column) { names_.push_back({std::string(name), column}); }
    // The first of names the header has into column; none: 0 where may_lack, else it fails
    // as the first would.
    void add_first_of(const std::vector<std::string>& names, std::int32_t* column, bool may_lack)
    {
        names_.push_back({names.front(), column, {names.begin() + 1, names.end()}, may_lack});
    }
    // Each of count texts that is not empty names columns[i]; an empty one is a number.
    void add_named(const std::string* texts, std::int32_t* const* columns, int count)
    {
        for (int i = 0; i < count; ++i)
            if (!texts[i].empty())
                add(texts[i], columns[i]);
    }
    // The pass's hook; none when no column is named.
    header_hook hook() { return names_.size() == 0 ? header_hook{} : header_hook{find_on_header, this}; }

private:
    static int find_on_header(void* context, const std::string_view* header, std::size_t indent,
                              error_record& err);

    struct named {
        std::string name;
        std::int32_t* column;
        std::vector<std::string> others = {};  // tried in turn when name is not there
        bool may_lack = false;
    };
    std::string_view input_path_;
    char separator_;
    std::vector<named> names_;
};
