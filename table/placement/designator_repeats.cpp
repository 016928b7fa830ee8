#include "designator_repeats.h"

#include <algorithm>
#include <new>
#include <string>

#include "messages.h"
#include "table_messages.h"

namespace {

// FNV-1a over the designator with its ASCII letters folded when it is all ASCII (as
// designators are: a Shift-JIS one is taken byte for byte), then mixed.
std::uint64_t designator_hash(std::string_view text)
{
    bool ascii = true;
    for (char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    std::uint64_t h = 0xcbf29ce484222325u;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (ascii && b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b - 'A' + 'a');
        h = (h ^ b) * 0x100000001b3u;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdu;
    h ^= h >> 33;
    return h;
}

}  // namespace

void designator_repeats::see(std::string_view designator, std::uint64_t line)
{
    if (designator.empty() || given_up_at_ != 0)
        return;
    try {
        open_.push_back({designator_hash(designator), line});
    } catch (const std::bad_alloc&) {
        give_up(line);
    }
}

void designator_repeats::give_up(std::uint64_t line)
{
    given_up_at_ = line;
    std::vector<entry>().swap(open_);
    std::vector<run>().swap(runs_);
}

void designator_repeats::chunk_ended()
{
    if (open_.empty() || given_up_at_ != 0)
        return;
    std::sort(open_.begin(), open_.end());
    try {
        runs_.push_back({std::move(open_), 0});
    } catch (const std::bad_alloc&) {
        give_up(open_.empty() ? 1 : open_.front().line);
        return;
    }
    open_.clear();
}

void designator_repeats::merge(designator_repeats&& later, std::uint64_t line_offset)
{
    if (given_up_at_ != 0)
        return;
    if (later.given_up_at_ != 0) {
        give_up(later.given_up_at_ + line_offset);
        return;
    }
    later.chunk_ended();
    try {
        for (run& r : later.runs_)
            runs_.push_back({std::move(r.entries), r.line_offset + line_offset});
    } catch (const std::bad_alloc&) {
        give_up(line_offset + 1);
    }
}

void designator_repeats::add_warning(std::string_view path, warning_list& warnings)
{
    if (!active())
        return;
    chunk_ended();
    if (given_up_at_ != 0) {
        warnings.push_back({std::string(path), say(table_msg::designators_unchecked,
                                                   {{"line", std::to_string(given_up_at_)}})});
        return;
    }
    // Each run's lines made the table's, then the runs merged two by two, as in a merge
    // sort: equal hashes stand together, each designator's rows in table order.
    std::vector<entry> all;
    try {
        std::size_t total = 0;
        for (const run& r : runs_)
            total += r.entries.size();
        all.reserve(total);
        std::vector<std::size_t> starts;
        for (run& r : runs_) {
            starts.push_back(all.size());
            for (entry e : r.entries)
                all.push_back({e.hash, e.line + r.line_offset});
            std::vector<entry>().swap(r.entries);
        }
        starts.push_back(all.size());
        while (starts.size() > 2) {
            std::vector<std::size_t> merged;
            for (std::size_t k = 0; k + 1 < starts.size(); k += 2) {
                merged.push_back(starts[k]);
                if (k + 2 < starts.size())
                    std::inplace_merge(all.begin() + static_cast<std::ptrdiff_t>(starts[k]),
                                       all.begin() + static_cast<std::ptrdiff_t>(starts[k + 1]),
                                       all.begin() + static_cast<std::ptrdiff_t>(starts[k + 2]));
            }
            merged.push_back(starts.back());
            starts.swap(merged);
        }
    } catch (const std::bad_alloc&) {
        std::vector<entry>().swap(all);
        give_up(1);
        warnings.push_back({std::string(path), say(table_msg::designators_unchecked, {{"line", "1"}})});
        return;
    }
    runs_.clear();
    std::uint64_t repeats = 0, first = 0, repeat = 0;
    for (std::size_t i = 1, group = 0; i < all.size(); ++i) {
        if (all[i].hash != all[i - 1].hash) {
            group = i;
            continue;
        }
        ++repeats;
        if (repeat == 0 || all[i].line < repeat) {
            repeat = all[i].line;
            first = all[group].line;
        }
    }
    if (repeats == 0)
        return;
    warnings.push_back({std::string(path),
                        counted(repeats, say(table_msg::designator_twice_one),
                                say(table_msg::designator_twice_many),
                                say(table_msg::designator_lines, {{"first", std::to_string(first)},
                                                                  {"line", std::to_string(repeat)}}))});
}
