/*
 * Counts the rows of a table by the value of one column and writes a line "value TAB count" for
 * each value. count_rows gives run_table_pass two callbacks that share the groups: count_line adds
 * each line to its group, and write_groups puts the finished groups out. The exported function
 * wraps this for C callers, turning null paths into empty ones and a failure into -1 with a
 * reason.
 */
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "error_record.h"
#include "field_split.h"
#include "fieldlib.h"
#include "table_pass.h"
#include "text_compare.h"

namespace {

struct row_group {
    std::string spelling;  // as first seen
    std::uint64_t count;
};

int count_rows(const char* input_path, int column, const char* output_path, char separator,
               error_record& err)
{
    std::vector<row_group> groups;  // in order of first appearance
    // Holds positions in groups rather than pointers, which would dangle when the vector grows.
    std::unordered_map<std::string, std::size_t> group_of_key;
    std::string key;

    auto count_line = [&](std::string_view line, text_writer&) {
        std::string_view field = nth_field(line, separator, column);
        fold_case(field, field_reading(field, line), key);
        // groups.size() is the position the new group is about to take, so the push must follow at
        // once. The values "Ab", "c", "AB" give "Ab" with 2 and "c" with 1.
        auto [entry, added] = group_of_key.try_emplace(key, groups.size());
        if (added)
            groups.push_back({std::string(field), 0});
        ++groups[entry->second].count;
    };
    auto write_groups = [&](text_writer& out) {
        for (const row_group& group : groups) {
            out.write(group.spelling);
            out.write('\t');
            // The largest 64-bit count has 20 digits, so the conversion cannot run out of room.
            char digits[24];
            auto end = std::to_chars(digits, digits + sizeof digits, group.count).ptr;
            out.write(std::string_view(digits, end - digits));
            out.end_line();
        }
    };
    table_pass_options options{input_path, output_path, true, false};
    return run_table_pass(options, count_line, write_groups, err);
}

}  // namespace

extern "C" int fl_count_rows(const char* input_path, int column, const char* output_path,
                             int kind, size_t /*line_size*/, struct fl_error* err)
{
    const char* input = input_path ? input_path : "";
    const char* output = output_path ? output_path : "";
    error_record reason;
    if (count_rows(input, column, output, separator_of(kind), reason) == 0)
        return 0;
    // err is touched on failure only; after a success it still holds what the caller had in it.
    if (err) {
        err->path_index = reason.path == input ? 1 : 2;
        std::size_t size = reason.reason.size() < sizeof err->reason ? reason.reason.size()
                                                                      : sizeof err->reason - 1;
        std::memcpy(err->reason, reason.reason.data(), size);
        err->reason[size] = '\0';
    }
    return -1;
}
