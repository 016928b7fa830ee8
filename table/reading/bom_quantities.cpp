/*
 * Checks counted values against the quantities another table gives them. The reading step loads
 * that table and parses one number per entry of its keys, so quantity[k] belongs to keys[k]; the
 * comparing step relies on that pairing. It sums the quantities of keys that are equal once case
 * is folded, looks each up among the counts read back from a file, and turns differences into
 * warnings, not into a failure.
 */
#include "bom_quantities.h"

#include <cmath>
#include <unordered_map>

#include "diagnostic_text.h"
#include "messages.h"
#include "platform.h"
#include "table_messages.h"
#include "text_compare.h"
#include "text_lines.h"
#include "text_values.h"

namespace {

std::string folded(std::string_view text)
{
    std::string key;
    fold_case(text, reading_of(text), key);
    return key;
}

// A count or a quantity as a warning shows it: whole numbers without decimals.
std::string number_text(double value)
{
    // Below 1e15 a whole double fits a long long exactly. 12.0 shows as 12, while 2.5 goes through
    // std::to_string and shows as 2.500000.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    return std::to_string(value);
}

}  // namespace

int read_bom_quantities(std::string_view option, std::string_view folder, bom_quantities& bom,
                        error_record& err)
{
    // Split from the right, so commas in the path survive: a,b.csv,Ref,Qty gives the path a,b.csv,
    // the key Ref and the quantity Qty. The test for last == 0 keeps last - 1 from wrapping round
    // to npos.
    std::size_t last = option.rfind(',');
    std::size_t before = last == std::string_view::npos || last == 0 ? std::string_view::npos
                                                                       : option.rfind(',', last - 1);
    if (before == std::string_view::npos || before == 0 || last == before + 1 || last + 1 == option.size())
        return fail(err, "--quantities", say(table_msg::quantities_takes));
    bom.path = path_from_folder(folder, option.substr(0, before));
    // A key may stand on several records here; each gets its own entry in keys, and
    // compare_quantities adds them up.
    if (read_joined_table(bom.path, option.substr(before + 1, last - before - 1), bom.table, err,
                          {.designator_lists = false, .keys_once = false}) != 0)
        return -1;
    std::size_t column = 0;
    if (joined_column(bom.table, bom.path, option.substr(last + 1), column, err) != 0)
        return -1;
    // The stored cells leave the key column out, so record_cell has nothing to give for it.
    if (column == bom.table.key_column)
        return fail(err, bom.path, say(table_msg::quantities_key_column));
    for (const joined_table::key& k : bom.table.keys) {
        std::string_view cell = record_cell(bom.table, k.record, column);
        if (!is_wholly_real(cell) || !std::isfinite(real_value(cell)))
            return fail(err, bom.path, say(table_msg::quantity_not_number,
                                           {{"line", std::to_string(k.line)}, {"text", quoted_text(cell)}}));
        bom.quantity.push_back(real_value(cell));
    }
    return 0;
}

int compare_quantities(const bom_quantities& bom, const std::string& counts_path,
                       warning_list& warnings, error_record& err)
{
    // The counts as written, in order: value TAB count.
    struct counted_value {
        std::string text;
        double count;
        bool in_bom = false;
    };
    std::vector<counted_value> counts;
    std::unordered_map<std::string, std::size_t> by_value;
    auto line = [&](std::string_view text, std::uint64_t, bool) {
        // The count follows the last TAB, so a value that itself holds TABs stays whole. Lines
        // without a TAB are passed over.
        std::size_t tab = text.rfind('\t');
        if (tab == std::string_view::npos)
            return 0;
        counts.push_back({std::string(text.substr(0, tab)), real_value(text.substr(tab + 1))});
        by_value.emplace(folded(counts.back().text), counts.size() - 1);
        return 0;
    };
    if (read_text_lines(counts_path.c_str(), UINT64_MAX, {{}, say(table_msg::out_of_memory)}, line, err) != 0)
        return -1;
    // Each key's quantities summed, over every record of it, in the BOM's order.
    struct wanted_value {
        double quantity = 0;
        std::uint64_t line = 0;  // its first record's
        std::string text;        // its first spelling
    };
    std::vector<std::string> order;
    std::unordered_map<std::string, wanted_value> wanted;
    for (std::size_t k = 0; k < bom.table.keys.size(); ++k) {
        const joined_table::key& key = bom.table.keys[k];
        auto [at, added] = wanted.try_emplace(folded(key.text));
        at->second.quantity += bom.quantity[k];
        if (added) {
            at->second.line = key.line;
            at->second.text = key.text;
            order.push_back(at->first);
        }
    }
    std::size_t differing = 0;
    auto warn = [&](std::string what) {
        // Counting goes on past the limit, so that the closing warning can say how many were left
        // out: 130 differences give 100 warnings and one for the other 30.
        if (++differing <= most_quantity_warnings)
            warnings.push_back({bom.path, std::move(what)});
    };
    for (const std::string& key : order) {
        const wanted_value& w = wanted[key];
        auto found = by_value.find(key);
        // A value nobody counted has the count 0, so a quantity of 0 for it is no difference.
        double count = found == by_value.end() ? 0 : counts[found->second].count;
        if (found != by_value.end())
            counts[found->second].in_bom = true;
        if (count != w.quantity)
            warn(say(table_msg::quantity_differs, {{"value", quoted_text(w.text)},
                                                   {"count", number_text(count)},
                                                   {"quantity", number_text(w.quantity)},
                                                   {"line", std::to_string(w.line)}}));
    }
    for (const counted_value& c : counts)
        if (!c.in_bom)
            warn(say(table_msg::quantity_no_record,
                     {{"value", quoted_text(c.text)}, {"count", number_text(c.count)}}));
    if (differing > most_quantity_warnings)
        warnings.push_back({bom.path, say(table_msg::quantities_more,
                                          {{"count", std::to_string(differing - most_quantity_warnings)}})});
    return 0;
}
