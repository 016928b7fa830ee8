#include "row_count.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "column_survey.h"
#include "error_record.h"
#include "field_split.h"
#include "fieldlib_messages.h"
#include "messages.h"
#include "run_pass.h"
#include "text_compare.h"

namespace {

// The lines counted under each distinct value, the values folded as row selection
// compares them. An open-addressing table over the groups, since a table has few
// distinct values and millions of lines.
class value_groups {
public:
    // start: where the bytes before the field that may be read begin (its line).
    void add(std::string_view field, const char* start)
    {
        // Most values are short and ASCII, and counted already: folded and packed in a word
        // of the field's own bytes and found in the table, here; the rest out of line, so
        // that this path keeps its registers (the 32-bit build has few).
        if (field.size() <= 8) {
            std::uint64_t word = leading_word(start, field.data(), field.size());
            if ((word & 0x8080808080808080u) == 0) {
                std::uint64_t folded = ascii_folded_word(word);
                if (!count_if_held(short_slot(folded, field.size())))
                    add_short(folded, field);
                return;
            }
        }
        add_other(field);
    }

    // From the counts, a vector's size (a deque's takes a division, on every line).
    std::size_t size() const { return counts_.size(); }

    // The groups of the lines after these, in their order of first appearance. Their
    // texts are moved, never copied: a long value is held once.
    void merge(value_groups&& later)
    {
        if (groups_.empty()) {
            // The first chunk's groups as they stand: a long value is not hashed again.
            groups_.swap(later.groups_);
            counts_.swap(later.counts_);
            slots_.swap(later.slots_);
            std::swap(mask_, later.mask_);
            return;
        }
        for (std::size_t k = 0; k < later.groups_.size(); ++k) {
            group& g = later.groups_[k];
            count_key(g.key(), later.counts_[k], [&] { return std::move(g.text); });
        }
    }

    // Each value as first spelt, TAB, its count, in order of first appearance.
    void write(text_writer& out) const
    {
        for (std::size_t k = 0; k < groups_.size(); ++k) {
            const group& g = groups_[k];
            out.write(g.spelling());
            out.write('\t');
            constexpr std::size_t most_digits = 20;
            char* digits = out.reserve(most_digits);
            out.commit(std::to_chars(digits, digits + most_digits, counts_[k]).ptr - digits);
            out.end_line();
        }
    }

private:
    // The folded value, then its first spelling where that differs from it: a value spelt
    // as its key (most are) is held once.
    struct group {
        std::string text;
        std::size_t key_size;

        std::string_view key() const { return std::string_view(text).substr(0, key_size); }
        std::string_view spelling() const
        {
            return key_size == text.size() ? key() : std::string_view(text).substr(key_size);
        }
    };
    // A key's hash (in the machine's word, which the 32-bit build compares in one step),
    // size (saturated) and first eight bytes: for the usual short values, the key.
    struct slot {
        std::size_t hash;
        std::uint64_t head;
        std::uint32_t size;
        std::uint32_t group;  // index + 1; 0 for an empty slot
    };

    // One line more under a short key the table holds: false where it holds no such key.
    bool count_if_held(const slot& packed)
    {
        for (std::size_t i = packed.hash & mask_;; i = (i + 1) & mask_) {
            const slot& s = slots_[i];
            if (s.group == 0)
                return false;
            if (s.hash == packed.hash && s.head == packed.head && s.size == packed.size) {
                ++counts_[s.group - 1];
                return true;
            }
        }
    }

    // A short ASCII key's first line: its group made (the folded bytes, then the field's
    // spelling where that differs). Its slot is packed again here, so that the path above
    // keeps it in registers (a slot passed on would be stored in halves and read whole,
    // which stalls the 32-bit build).
    [[gnu::noinline]] void add_short(std::uint64_t folded, std::string_view field)
    {
        count_slot(short_slot(folded, field.size()), field.size(), 1, [&] {
            std::string text(reinterpret_cast<const char*>(&folded), field.size());
            if (field != text)
                text.append(field);
            return text;
        });
    }

    // Any other value: folded into key_.
    [[gnu::noinline]] void add_other(std::string_view field)
    {
        fold(field);  // the line's own value: what does not fit there is the line
        count_key(key_, 1, [&] {
            std::string text = std::move(key_);
            key_.clear();
            if (field != text)
                text.append(field);
            return text;
        });
    }

    // Counts n lines under key. A new key becomes a group whose text make_text() gives
    // (the key, then its spelling where that differs), after which key is not read.
    template <class MakeText>
    void count_key(std::string_view key, std::uint64_t n, MakeText&& make_text)
    {
        count_slot(pack(key), key, n, make_text);
    }

    // The same of a key packed already; key is its size alone where that is at most 8.
    template <class Key, class MakeText>
    void count_slot(slot packed, Key key, std::uint64_t n, MakeText&& make_text)
    {
        try {
            insert_key(packed, key, n, make_text);
        } catch (const std::bad_alloc&) {
            // The table of values is what grew: say so, with how many it holds.
            throw gathered_out_of_memory{[] { return say(fieldlib_msg::values_counted); }};
        }
    }

    static std::size_t size_of(std::string_view key) { return key.size(); }
    static std::size_t size_of(std::size_t size) { return size; }
    // Whether a group's key of more than 8 bytes is key: a short key, given by its size
    // alone, is never asked.
    static bool same_text(std::string_view group_key, std::string_view key) { return group_key == key; }
    static bool same_text(std::string_view, std::size_t) { return true; }

    template <class Key, class MakeText>
    void insert_key(slot packed, Key key, std::uint64_t n, MakeText& make_text)
    {
        const std::size_t mask = mask_;
        for (std::size_t i = packed.hash & mask;; i = (i + 1) & mask) {
            slot& s = slots_[i];
            if (s.group == 0) {
                std::size_t key_size = size_of(key);
                groups_.push_back({make_text(), key_size});
                try {
                    counts_.push_back(n);
                } catch (const std::bad_alloc&) {
                    groups_.pop_back();  // each group with its count, or neither
                    throw;
                }
                packed.group = static_cast<std::uint32_t>(groups_.size());
                s = packed;
                if (groups_.size() * 4 > slots_.size() * 3)
                    grow();
                return;
            }
            if (s.hash == packed.hash && s.head == packed.head && s.size == packed.size &&
                (size_of(key) <= 8 || same_text(groups_[s.group - 1].key(), key))) {
                counts_[s.group - 1] += n;
                return;
            }
        }
    }

    void fold(std::string_view field)
    {
        // Folded as ASCII first; a field with other bytes is folded again in its own
        // reading, as row selection reads it.
        key_.resize(field.size());
        if (fold_ascii_letters(field, key_.data()))
            fold_case(field, reading_of(field), key_);
    }

    // A key of at most 8 bytes, as the little-endian word of its bytes: that word and its
    // size are the key.
    static slot short_slot(std::uint64_t word, std::size_t size)
    {
#if UINTPTR_MAX > 0xffffffffu
        std::uint64_t hash = (word ^ 0x9e3779b97f4a7c15u ^ size) * 0xff51afd7ed558ccdu;
        hash ^= hash >> 32;
        hash *= 0xc4ceb9fe1a85ec53u;
        hash ^= hash >> 29;
#else
        // In 32-bit halves, which this build multiplies in one instruction each.
        auto low = static_cast<std::uint32_t>(word), high = static_cast<std::uint32_t>(word >> 32);
        std::uint32_t h = (low ^ 0x9e3779b9u ^ static_cast<std::uint32_t>(size)) * 0x85ebca6bu;
        h ^= h >> 15;
        h = (h ^ high) * 0xc2b2ae35u;
        std::uint64_t hash = h ^ (h >> 16);
#endif
        return {static_cast<std::size_t>(hash), word, static_cast<std::uint32_t>(size), 0};
    }

    static slot pack(std::string_view key)
    {
        if (key.size() <= 8)
            return short_slot(leading_word(key.data(), key.size()), key.size());
        std::uint64_t hash = 0x9e3779b97f4a7c15u ^ key.size();
        std::uint64_t head;
        std::memcpy(&head, key.data(), 8);
        std::size_t i = 0;
        for (; i + 8 <= key.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, key.data() + i, 8);
            hash = (hash ^ word) * 0xff51afd7ed558ccdu;
            hash ^= hash >> 32;
        }
        // The last bytes in one word that ends where the key does (it is longer than 8).
        std::uint64_t tail;
        std::memcpy(&tail, key.data() + key.size() - 8, 8);
        hash = (hash ^ tail) * 0xc4ceb9fe1a85ec53u;
        // A longer key is compared whole after these: its size saturates.
        std::uint32_t size = key.size() < UINT32_MAX ? static_cast<std::uint32_t>(key.size())
                                                     : UINT32_MAX;
        return {static_cast<std::size_t>(hash ^ (hash >> 29)), head, size, 0};
    }

    void grow()
    {
        std::vector<slot> slots(slots_.size() * 2, slot{});
        std::size_t mask = slots.size() - 1;
        for (const slot& s : slots_) {
            if (s.group == 0)
                continue;
            std::size_t i = s.hash & mask;
            while (slots[i].group != 0)
                i = (i + 1) & mask;
            slots[i] = s;
        }
        slots_ = std::move(slots);
        mask_ = mask;
    }

    // In order of first appearance; a deque, so growing never holds the groups twice.
    std::deque<group> groups_;
    // Each group's count, apart, so that a line of a value counted already adds to one
    // element of an array (a deque's index costs a call).
    std::vector<std::uint64_t> counts_;
    std::vector<slot> slots_ = std::vector<slot>(64, slot{});
    std::size_t mask_ = 63;  // slots_.size() - 1, kept: the probe's every step takes it
    std::string key_;
};

// The lines of a chunk (or a table) counted; chunks merge in input order, so the first
// spelling and the order of first appearance are the table's. A chunk's own table of
// values is kept small: past most_chunk_values, a chunk keeps only its lines' fields (its
// bytes outlive it until it is merged), and the merge counts those in order. So the
// chunks in flight never hold many copies of a table with many values.
class row_count {
public:
    static constexpr header_use header_line = header_use::left_out;
    static constexpr bool writes_rows = false;  // the counts: no comment line goes into them

    // survey gets what the column's cells said, once all lines are counted, and where_seen
    // the filter as it saw them.
    row_count(int column, char separator, const row_filter& where, column_survey* survey,
              row_filter* where_seen)
        : column_(column), separator_(separator), where_(where), column_cells_(column),
          survey_(survey), where_seen_(where_seen)
    {
    }

    // Called on a chunk's state: the lines' bytes stay until the state is merged.
    void held_in_chunk() { in_chunk_ = true; }

    void line(std::string_view line, const line_place& at, text_writer&)
    {
        if (where_.active() &&
            !where_.chooses_row([&](std::int32_t c) { return nth_field(line, separator_, c); },
                            [&] { return field_count(line, separator_); }))
            return;
        std::string_view field = nth_field(line, separator_, column_);
        column_cells_.see(field, at,
                          [&] { return field_count(line, separator_); });
        if (in_chunk_ && (!later_fields_.empty() || groups_.size() >= most_chunk_values))
            later_fields_.push_back(field);
        else
            groups_.add(field, line.data());
    }
    void merge(row_count&& later, std::uint64_t)
    {
        column_cells_.merge(later.column_cells_);
        where_.merge(later.where_);
        groups_.merge(std::move(later.groups_));
        for (std::string_view field : later.later_fields_)
            groups_.add(field, field.data());
    }
    void after(text_writer& out)
    {
        groups_.write(out);
        if (survey_)
            *survey_ = column_cells_;
        if (where_seen_)
            *where_seen_ = where_;
    }

private:
    static constexpr std::size_t most_chunk_values = 1024;

    int column_;
    char separator_;
    row_filter where_;
    bool in_chunk_ = false;
    column_survey column_cells_;
    column_survey* survey_;
    row_filter* where_seen_;
    value_groups groups_;
    std::vector<std::string_view> later_fields_;  // in a chunk, past its table's limit
};

}  // namespace

int count_rows_pass(pass_input& in, text_writer& writer, const count_pass_inputs& inputs,
                    table_notes& notes, column_survey* survey, error_record& err,
                    row_filter* where_seen)
{
    return run_pass<row_count>(
        in, writer,
        [&] { return row_count(inputs.column, inputs.separator, inputs.where, survey, where_seen); },
        notes, err);
}
