#include "designator_repeats.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>
#include <string>

#include "messages.h"
#include "platform.h"
#include "table_messages.h"
#include "text_compare.h"

void designator_repeats::note(std::string_view designator, std::uint64_t line)
{
    if (designator.empty() || given_up_)
        return;
    try {
        if (open_.capacity() == 0)
            open_.reserve(4096);  // about a chunk's rows: few copies as it grows
        open_.push_back({folded_hash(designator, scratch_), line});
    } catch (const std::bad_alloc&) {
        give_up();
    }
}

void designator_repeats::give_up()
{
    given_up_ = true;
    std::vector<entry>().swap(open_);
    std::vector<run>().swap(runs_);
}

void designator_repeats::close_run()
{
    if (open_.empty() || given_up_)
        return;
    try {
        run r{std::vector<entry>(open_.size()), std::vector<std::uint32_t>(parts + 1, 0), 0};
        for (const entry& e : open_)
            ++r.starts[(e.hash >> (64 - part_bits)) + 1];
        for (std::size_t k = 1; k <= parts; ++k)
            r.starts[k] += r.starts[k - 1];
        std::vector<std::uint32_t> next(r.starts.begin(), r.starts.end() - 1);
        for (const entry& e : open_)
            r.entries[next[e.hash >> (64 - part_bits)]++] = e;
        runs_.push_back(std::move(r));
    } catch (const std::bad_alloc&) {
        give_up();
        return;
    }
    std::vector<entry>().swap(open_);
}

void designator_repeats::merge(designator_repeats&& later, std::uint64_t line_offset)
{
    if (given_up_)
        return;
    if (later.given_up_) {
        give_up();
        return;
    }
    later.close_run();
    try {
        for (run& r : later.runs_) {
            r.line_offset += line_offset;
            runs_.push_back(std::move(r));
        }
    } catch (const std::bad_alloc&) {
        give_up();
    }
}

void designator_repeats::check_parts(unsigned t, unsigned threads, found_repeats& found) const
{
    try {
        // Each part's entries meet in a table of their hashes that the cache holds, each
        // hash with the least line it has been seen on: a hash met again gives the later of
        // the two lines as a repeat, of the earlier. Of a designator's rows, the second is
        // the least line given so, whatever the order they are met in, and the first is
        // what it is given with: the first row that repeats another, and that row.
        std::vector<entry> table;
        for (std::size_t p = t; p < parts; p += threads) {
            // The part's size, and each run's share of it asked for from memory ahead of
            // its reading: the shares lie apart, a few cache lines each, and a loop over
            // them that waited for each in turn would wait on memory most of its time.
            std::size_t size = 0;
            for (const run& r : runs_) {
                const entry* first = r.entries.data() + r.starts[p];
                const entry* last = r.entries.data() + r.starts[p + 1];
                for (const entry* e = first; e < last; e += 4)
                    __builtin_prefetch(e);
                size += static_cast<std::size_t>(last - first);
            }
            std::size_t slots = 16;
            while (slots < 2 * size)
                slots *= 2;
            table.assign(slots, entry{0, 0});  // line 0 is an empty slot: lines count from 1
            const std::size_t mask = slots - 1;
            for (const run& r : runs_) {
                for (std::uint32_t k = r.starts[p]; k < r.starts[p + 1]; ++k) {
                    const std::uint64_t hash = r.entries[k].hash;
                    const std::uint64_t line = r.entries[k].line + r.line_offset;
                    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
                        entry& held = table[i];
                        if (held.line == 0) {
                            held = {hash, line};
                            break;
                        }
                        if (held.hash != hash)
                            continue;
                        ++found.repeats;
                        std::uint64_t earlier = std::min(line, held.line);
                        std::uint64_t later = std::max(line, held.line);
                        if (found.repeat == 0 || later < found.repeat) {
                            found.repeat = later;
                            found.first = earlier;
                        }
                        held.line = earlier;
                        break;
                    }
                }
            }
        }
    } catch (const std::bad_alloc&) {
        found.out_of_memory = true;
    }
}

void designator_repeats::add_warning(std::string_view path, warning_list& warnings)
{
    if (!active())
        return;
    // A chunk of more rows than 32 bits count is read on one state: given up, not miscounted.
    if (open_.size() > UINT32_MAX)
        give_up();
    close_run();
    if (given_up_) {
        // One text however the table was cut: where memory ran out depends on the cores.
        warnings.push_back({std::string(path), say(table_msg::designators_unchecked)});
        return;
    }
    // The parts are checked on as many threads as there are cores, each taking every
    // cores-th part; what each found is the same on any number of them.
    std::size_t total = 0;
    for (const run& r : runs_)
        total += r.entries.size();
    unsigned threads = total < (std::size_t{1} << 16) ? 1 : std::max(1u, std::min(usable_cores(), 8u));
    std::vector<found_repeats> found(threads);
    std::vector<std::thread> started;
    unsigned inline_from = threads;
    try {
        started.reserve(threads);
    } catch (const std::bad_alloc&) {
        inline_from = 1;
    }
    for (unsigned t = 1; t < threads && inline_from == threads; ++t) {
        try {
            started.emplace_back([this, t, threads, &found] { check_parts(t, threads, found[t]); });
        } catch (const std::system_error&) {
            inline_from = t;
        } catch (const std::bad_alloc&) {
            inline_from = t;
        }
    }
    check_parts(0, threads, found[0]);
    for (unsigned t = inline_from; t < threads; ++t)
        check_parts(t, threads, found[t]);
    for (std::thread& thread : started)
        thread.join();
    found_repeats all;
    for (const found_repeats& f : found) {
        if (f.out_of_memory) {
            runs_.clear();
            warnings.push_back({std::string(path), say(table_msg::designators_unchecked)});
            return;
        }
        all.repeats += f.repeats;
        if (f.repeat != 0 && (all.repeat == 0 || f.repeat < all.repeat)) {
            all.repeat = f.repeat;
            all.first = f.first;
        }
    }
    std::uint64_t repeats = all.repeats, first = all.first, repeat = all.repeat;
    runs_.clear();
    if (repeats == 0)
        return;
    warnings.push_back({std::string(path),
                        counted(repeats, say(table_msg::designator_twice_one),
                                say(table_msg::designator_twice_many),
                                say(table_msg::designator_lines, {{"first", std::to_string(first)},
                                                                  {"line", std::to_string(repeat)}}))});
}
