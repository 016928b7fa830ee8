/*
 * Loads a second table into memory so that its rows can be found by key. read_joined_table passes
 * each line through csv_reading, gathers the pieces of a record, and hands whole records to
 * record_taker: the first gives the names and the key column, the later ones add cells and keys.
 * key_index finds a key ignoring case, through an open-addressed hash table with a bit filter
 * before it. joined_column and record_cell then pick single cells out of the loaded table.
 */
#include "joined_table.h"

#include <charconv>
#include <new>

#include "column_names.h"
#include "conversion_map.h"
#include "csv_reading.h"
#include "diagnostic_text.h"
#include "messages.h"
#include "table_messages.h"
#include "text_compare.h"
#include "text_lines.h"
#include "text_values.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Splits a designator at its last run of digits: C12 is C and 12. False when it does not
// end in digits, or they are too many to count.
bool split_number(std::string_view text, std::string_view& prefix, std::uint64_t& number,
                  std::size_t& digits)
{
    std::size_t at = text.size();
    while (at > 0 && is_digit(text[at - 1]))
        --at;
    digits = text.size() - at;
    // Eighteen digits stay below 10^18, which a std::uint64_t holds, so from_chars cannot
    // overflow.
    if (digits == 0 || digits > 18)
        return false;
    prefix = text.substr(0, at);
    std::from_chars(text.data() + at, text.data() + text.size(), number);
    return true;
}

// A range such as C1-C4 or C1-4: its designators into out, true. False when the text is
// not one (it is then a designator as it stands); a range too long is said in err_text.
bool read_range(std::string_view token, std::vector<std::string>& out, std::string& err_text)
{
    // Exactly one dash makes a range; A-B-4 is left as a designator.
    std::size_t dash = token.find('-');
    if (dash == std::string_view::npos || token.find('-', dash + 1) != std::string_view::npos)
        return false;
    std::string_view first_prefix, last_prefix;
    std::uint64_t first = 0, last = 0;
    std::size_t first_digits = 0, last_digits = 0;
    // The second prefix may be missing or differ in case, but the first is required and the
    // numbers may not fall: 1-4 and C4-C1 are not ranges.
    if (!split_number(token.substr(0, dash), first_prefix, first, first_digits) ||
        !split_number(token.substr(dash + 1), last_prefix, last, last_digits) ||
        first_prefix.empty() || is_digit(first_prefix.back()) || last < first ||
        (!last_prefix.empty() && !equal_ignoring_case(first_prefix, last_prefix)))
        return false;
    // A digit inside the prefix means the name has inner numbers, so U1A1-U1A4 is kept as one
    // designator.
    for (char c : first_prefix)
        if (is_digit(c))
            return false;
    // A range holds last - first + 1 designators, so one of exactly most_range_keys still passes.
    // The result is true even for one too long; callers must look at err_text to tell.
    if (last - first >= most_range_keys) {
        err_text = say(table_msg::join_range_long, {{"range", quoted_text(token)},
                                                   {"most", std::to_string(most_range_keys)}});
        return true;
    }
    // R01-R04 keeps its width.
    std::size_t width = token[first_prefix.size()] == '0' ? first_digits : 0;
    // The first prefix's spelling is used throughout. R08-R10 has width 2 and gives R08, R09, R10;
    // R8-R10 has width 0 and gives R8, R9, R10.
    for (std::uint64_t n = first;; ++n) {
        std::string digits = std::to_string(n);
        if (digits.size() < width)
            digits.insert(0, width - digits.size(), '0');
        out.push_back(std::string(first_prefix) + digits);
        if (n == last)
            break;
    }
    return true;
}

// The fields of a record as TABs separate them.
std::vector<std::string_view> fields_of(std::string_view record)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        std::size_t tab = record.find('\t', start);
        // An empty record still gives one empty field, and a TAB at the end gives an empty last
        // one.
        fields.push_back(record.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// What a record of the file becomes, in order: the header first.
class record_taker {
public:
    record_taker(const std::string& path, std::string_view key_text, joined_table& table,
                 key_reading reading)
        : path_(path), key_text_(key_text), table_(&table), reading_(reading)
    {
    }

    // Stores one record: its cells once, then one entry in keys for each designator of its key
    // cell, all pointing at that record. A failure leaves what was already added in the table.
    int take(std::string_view record, std::uint64_t line, error_record& err)
    {
        std::vector<std::string_view> fields = fields_of(record);
        if (!header_read_)
            return take_header(record, fields, err);
        std::size_t names = names_;
        // Fields past the header's names are allowed while they are empty, such as those of
        // trailing separators; text there has no column to belong to.
        for (std::size_t k = names; k < fields.size(); ++k)
            if (!fields[k].empty())
                return fail(err, path_, say(table_msg::join_record_wide,
                                            {{"line", std::to_string(line)},
                                             {"fields", std::to_string(fields.size())},
                                             {"names", std::to_string(names)}}));
        // Cuts the empty surplus, or fills a short record up with empty fields, so that every
        // record has a field for each name.
        fields.resize(names);
        std::string cells;
        // Each cell gets a TAB before it and the key is left out. With the key in column 2, the
        // fields 10k, R1, 0603 are stored as TAB 10k TAB 0603, the form record_cell counts on.
        for (std::size_t k = 0; k < names; ++k)
            if (k + 1 != key_) {
                cells += '\t';
                cells += fields[k];
            }
        auto record_number = static_cast<std::uint32_t>(table_->cells.size());
        table_->cells.push_back(std::move(cells));
        std::vector<std::string> designators;
        std::string wrong;
        if (!reading_.designator_lists) {
            if (!fields[key_ - 1].empty())
                designators.emplace_back(fields[key_ - 1]);
        } else if (!designators_of(fields[key_ - 1], designators, wrong)) {
            return fail(err, path_, say(table_msg::join_at_line, {{"line", std::to_string(line)},
                                                                  {"what", wrong}}));
        }
        for (std::string& designator : designators) {
            auto number = static_cast<std::uint32_t>(table_->keys.size());
            // insert_key gives back the number passed in when the key is new, and otherwise the
            // number of the entry that first had it.
            std::uint32_t there = table_->by_key.insert_key(designator, number);
            bool added = there == number;
            if (!added && !reading_.keys_once) {
                // by_key finds the first; keys holds every record of it.
                table_->keys.push_back({record_number, line, std::move(designator)});
                continue;
            }
            // This also catches a key listed twice in one cell, where both lines in the message
            // are the same.
            if (!added)
                return fail(err, path_,
                            say(table_msg::join_key_twice,
                                {{"key", quoted_text(designator)},
                                 {"first", std::to_string(table_->keys[there].line)},
                                 {"line", std::to_string(line)}}));
            table_->keys.push_back({record_number, line, std::move(designator)});
        }
        return 0;
    }

    // Once the file is read: whether it had a header.
    int end(error_record& err) const
    {
        return header_read_ ? 0 : fail(err, path_, say(table_msg::join_no_header));
    }

private:
    int take_header(std::string_view record, const std::vector<std::string_view>& fields,
                    error_record& err)
    {
        // Set before the key column is looked up, so end() reports a missing header only when no
        // record came at all.
        header_read_ = true;
        names_ = fields.size();
        table_->names.assign(fields.begin(), fields.end());
        // Text that reads as a column number is taken as one, counted from 1; anything else is
        // looked up as a name.
        if (is_column_number(key_text_)) {
            std::int32_t key = integer_value(key_text_);
            if (key < 1 || static_cast<std::size_t>(key) > names_)
                return fail(err, path_, say(table_msg::join_no_key_column,
                                            {{"column", std::string(key_text_)},
                                             {"names", std::to_string(names_)}}));
            key_ = static_cast<std::size_t>(key);
        } else {
            std::int32_t key = 0;
            std::string reason;
            if (find_named_column(record, '\t', key_text_, key, reason) != 0)
                return fail(err, path_, reason);
            key_ = static_cast<std::size_t>(key);
        }
        table_->key_column = key_;
        // header and blank get one TAB for each column but the key, matching the layout of the
        // stored cells.
        for (std::size_t k = 0; k < names_; ++k)
            if (k + 1 != key_) {
                table_->header += '\t';
                table_->header += fields[k];
                table_->blank += '\t';
            }
        return 0;
    }

    // The path and key text are held by reference and view, so both must outlive the taker.
    const std::string& path_;
    std::string_view key_text_;
    joined_table* table_;
    key_reading reading_;
    bool header_read_ = false;
    std::size_t names_ = 0;
    std::size_t key_ = 0;
};

}  // namespace

std::int64_t joined_table::key_of(std::string_view cell, std::string& scratch) const
{
    return by_key.index_of(cell, scratch);
}

// Returns the number stored with a key equal to text ignoring case, or -1. The filter is asked
// first: a clear bit proves the key absent without probing the slots, while a set bit may belong
// to another key and proves nothing.
std::int64_t key_index::index_of(std::string_view text, std::string& scratch) const
{
    // Before the first insertion there is neither a filter nor a slot to look at.
    if (slots_.empty())
        return -1;
    std::uint64_t hash = folded_hash(text, scratch);
    std::uint64_t bit = hash >> seen_shift_;
    if ((seen_[bit >> 6] >> (bit & 63) & 1) == 0)
        return -1;
    std::size_t mask = slots_.size() - 1;
    // Probing starts at the hash's low bits and stops at an empty slot. There is always one,
    // because insert_key keeps at least half of the slots free; a full table would loop forever.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const slot& s = slots_[i];
        if (s.key == UINT32_MAX)
            return -1;
        // Comparing the hashes first spares most text comparisons, but only the folded text
        // decides.
        if (s.hash == hash && folds_to(text, folded_[i], scratch))
            return s.key;
    }
}

// Adds text under the number key unless an equal one is there; then nothing changes and the
// earlier number is returned. UINT32_MAX marks an empty slot and so cannot serve as a key number.
std::uint32_t key_index::insert_key(std::string_view text, std::uint32_t key)
{
    std::string scratch;
    if (std::int64_t there = index_of(text, scratch); there >= 0)
        return static_cast<std::uint32_t>(there);
    // Keeps the table at most half full: with 64 slots, the 33rd key makes it grow. This must come
    // before the mask and the filter bit are worked out, since growing changes both.
    if ((used_ + 1) * 2 > slots_.size())
        grow();
    std::uint64_t hash = folded_hash(text, scratch);
    std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].key != UINT32_MAX)
        i = (i + 1) & mask;
    slots_[i] = {hash, key};
    fold_case(text, reading_of(text), folded_[i]);
    std::uint64_t bit = hash >> seen_shift_;
    seen_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    ++used_;
    return key;
}

// Doubles the slots, from 64 at first, and puts every key in again by its stored hash, without
// folding any text. The size stays a power of two, which size - 1 as a mask requires.
void key_index::grow()
{
    std::vector<slot> old = std::move(slots_);
    std::vector<std::string> old_folded = std::move(folded_);
    std::size_t size = old.empty() ? 64 : old.size() * 2;
    slots_.assign(size, {0, UINT32_MAX});
    folded_.assign(size, {});
    // Four bits a slot, eight a key at the most.
    unsigned bits = 0;
    // 64 slots need 256 bits: bits becomes 8, seen_ gets 4 words, and the shift of 56 leaves the
    // hash's top 8 bits as the bit number.
    while ((std::size_t{1} << bits) < size * 4)
        ++bits;
    seen_.assign((std::size_t{1} << bits) / 64, 0);
    seen_shift_ = 64 - bits;
    for (std::size_t k = 0; k < old.size(); ++k) {
        if (old[k].key == UINT32_MAX)
            continue;
        std::size_t i = old[k].hash & (size - 1);
        // The old keys are all different, so a free slot is enough and no text is compared.
        while (slots_[i].key != UINT32_MAX)
            i = (i + 1) & (size - 1);
        slots_[i] = old[k];
        folded_[i] = std::move(old_folded[k]);
        std::uint64_t bit = old[k].hash >> seen_shift_;
        seen_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
}

// Lists the designators of a cell, ranges written out: "C1-C3, R7" gives C1, C2, C3, R7. err_text
// must be empty on entry, because any text in it after a range is taken as that range's error. On
// false, out keeps what came before.
bool designators_of(std::string_view cell, std::vector<std::string>& out, std::string& err_text)
{
    for (std::size_t start = 0; start < cell.size();) {
        std::size_t end = cell.find_first_of(", ;\t", start);
        if (end == std::string_view::npos)
            end = cell.size();
        std::string_view token = cell.substr(start, end - start);
        start = end + 1;
        if (token.empty())
            continue;
        if (read_range(token, out, err_text)) {
            if (!err_text.empty())
                return false;
            continue;
        }
        out.emplace_back(token);
    }
    return true;
}

// Finds a column by number or name among all the names, the key's included, counted from 1. The
// caller has to turn down the key column itself before using record_cell.
int joined_column(const joined_table& table, const std::string& path, std::string_view text,
                  std::size_t& column, error_record& err)
{
    if (is_column_number(text)) {
        std::int32_t n = integer_value(text);
        if (n < 1 || static_cast<std::size_t>(n) > table.names.size())
            return fail(err, path, say(table_msg::join_no_key_column,
                                       {{"column", std::string(text)},
                                        {"names", std::to_string(table.names.size())}}));
        column = static_cast<std::size_t>(n);
        return 0;
    }
    std::string header;
    for (const std::string& name : table.names)
        header += (header.empty() ? "" : "\t") + name;
    std::int32_t n = 0;
    std::string reason;
    if (find_named_column(header, '\t', text, n, reason) != 0)
        return fail(err, path, reason);
    column = static_cast<std::size_t>(n);
    return 0;
}

// Gives a view into the table's stored text, so it lasts only while those cells stay unchanged.
// column counts from 1 and must not be the key's, which would yield the column after it.
std::string_view record_cell(const joined_table& table, std::uint32_t record, std::size_t column)
{
    // The added cells leave the key out; each has a TAB before it.
    std::size_t place = column - 1 - (column > table.key_column ? 1 : 0);
    std::string_view cells = table.cells[record];
    std::size_t start = 0;
    // Steps over place + 1 TABs, as the first cell has one before it too.
    for (std::size_t k = 0; k <= place; ++k) {
        start = cells.find('\t', start);
        if (start == std::string_view::npos)
            return {};
        ++start;
    }
    std::size_t end = cells.find('\t', start);
    return cells.substr(start, end == std::string_view::npos ? end : end - start);
}

int read_joined_table(const std::string& path, std::string_view key_text, joined_table& table,
                      error_record& err, key_reading reading)
{
    record_taker taker(path, key_text, table, reading);
    csv_reading csv;
    conversion_map map;
    bool header_seen = false;
    std::string record, piece;
    auto line = [&](std::string_view text, std::uint64_t number, bool cut) {
        if (cut)
            return fail(err, path, say(table_msg::join_nul, {{"line", std::to_string(number)}}));
        // The header line says how the file is separated: TABs if it holds one.
        if (!header_seen) {
            // Empty lines before the header are skipped and do not settle the separator.
            if (text.empty())
                return 0;
            header_seen = true;
            bool tabs = text.find('\t') != std::string_view::npos;
            map = tabs ? conversion_map_for("\t", {.spaces_are_data = true, .commas_separate = false})
                       : conversion_map_for("", {.spaces_are_data = true, .commas_separate = true});
        }
        // csv_reading may add up to two bytes to a line, for its line end.
        piece.resize(text.size() + 2);
        csv_reading::record_end ended;
        std::size_t length = csv.line(text, map, number, true, false, piece.data(), ended);
        record.append(piece.data(), length);
        // The record goes on inside quotes; its piece waits in record for the next line.
        if (ended.line == 0)
            return 0;
        while (!record.empty() && (record.back() == '\n' || record.back() == '\r'))
            record.pop_back();
        // A blank line ends a record of no fields, which is not taken.
        int status = ended.fields == 0 ? 0 : taker.take(record, ended.line, err);
        record.clear();
        return status;
    };
    if (read_text_lines(path.c_str(), UINT64_MAX, {{}, say(table_msg::out_of_memory)}, line, err) != 0)
        return -1;
    // A quote still open means the last record never reached the taker, so this is an error and
    // not a shorter table.
    if (csv.quoted())
        return fail(err, path, say(table_msg::join_quote_open, {{"line", std::to_string(csv.quote_line())}}));
    return taker.end(err);
}
