#pragma once

// The second table of a join (a BOM, a feeder list), read whole before the pass: its
// header names the columns, and its key column names the rows of the first table each
// record goes with. A key cell may name several designators (C1, C2 C7; C1-C4).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "error_record.h"

// How a joined table's keys are read.
struct key_reading {
    bool designator_lists = true;  // a key cell may name several designators (C1, C2; C1-C4)
    bool keys_once = true;         // a key on two records fails, naming both lines
};

// Designators to their keys index, ASCII case ignored: open addressing over the texts'
// folded hashes, the table's lookups made without building a key.
class key_index {
public:
    // The keys index of text, or -1. scratch holds a folded copy of a text not ASCII.
    std::int64_t index_of(std::string_view text, std::string& scratch) const;
    // key under text unless a key is there already: the one there, or key.
    std::uint32_t insert_key(std::string_view text, std::uint32_t key);

private:
    struct slot {
        std::uint64_t hash;
        std::uint32_t key;  // UINT32_MAX: empty
    };
    void grow();

    std::vector<slot> slots_;
    std::vector<std::string> folded_;  // each slot's text, folded
    std::size_t used_ = 0;
    // A bit for each hash's top bits that some key has: most texts of no key are told so
    // by one bit in the cache, not a slot out of it.
    std::vector<std::uint64_t> seen_;
    unsigned seen_shift_ = 64;
};

struct joined_table {
    // One designator of a key cell: the record it names, and its place in the file.
    struct key {
        std::uint32_t record;
        std::uint64_t line;
        std::string text;
    };

    std::vector<std::string> names;     // the header's names, the key's too
    std::size_t key_column = 0;         // the key's, from 1
    std::string header;                 // the names of the columns added, TAB before each
    std::vector<std::string> cells;     // a record's cells added to its rows, TAB before each
    std::string blank;                  // the cells of a row with no partner: TABs alone
    std::vector<key> keys;              // in the file's order
    key_index by_key;                   // a designator's keys index

    // The keys index of a row's key cell, or -1.
    std::int64_t key_of(std::string_view cell, std::string& folded) const;
};

// The most designators one range (C1-C4) may name.
constexpr std::uint64_t most_range_keys = 10000;

// Reads OTHER: as CSV when its header line holds no TAB, else TAB-separated, quotes
// honoured in both; a mark, UTF-16 by its mark, as every input is. key_text is the key
// column, a number or a name of the header. 0, or -1 with err naming the file and line.
int read_joined_table(const std::string& path, std::string_view key_text, joined_table& table,
                      error_record& err, key_reading reading = {});

// The column of a name or number of table's header (from 1), or 0 with err naming path.
int joined_column(const joined_table& table, const std::string& path, std::string_view text,
                  std::size_t& column, error_record& err);

// Cell column (from 1, not the key's) of a record's added cells.
std::string_view record_cell(const joined_table& table, std::uint32_t record, std::size_t column);

// The designators of a key cell, between commas, semicolons and spaces, a range such as
// C1-C4 (one prefix, ascending numbers) read as each of them. false (into err_text what is
// wrong) for a range of more than most_range_keys.
bool designators_of(std::string_view cell, std::vector<std::string>& out, std::string& err_text);
