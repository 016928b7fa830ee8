// designator_repeats: a designator on two rows found however the table was cut into
// chunks and on however many threads its parts are checked.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "designator_repeats.h"

namespace {

// The warning a table of designators gives when cut into chunks of the sizes given (0: one
// state reads it all).
std::string warning_of(const std::vector<std::string>& refs, std::size_t chunk)
{
    designator_repeats merged(1);
    if (chunk == 0) {
        for (std::size_t i = 0; i < refs.size(); ++i)
            merged.note(refs[i], i + 1);
    } else {
        for (std::size_t start = 0; start < refs.size(); start += chunk) {
            designator_repeats state(1);
            for (std::size_t i = start; i < refs.size() && i < start + chunk; ++i)
                state.note(refs[i], i - start + 1);
            if (start % (2 * chunk) == 0)
                state.close_run();  // one chunk's thread says so, another's may not
            merged.merge(std::move(state), start);
        }
    }
    warning_list warnings;
    merged.add_warning("t.txt", warnings);
    return warnings.empty() ? "" : warnings.front().what;
}

TEST(DesignatorRepeats, TheSameWarningHoweverTheTableIsCut)
{
    // Enough rows that the parts are checked on several threads.
    std::mt19937 random(7);
    std::vector<std::string> refs;
    for (int i = 0; i < 150000; ++i)
        refs.push_back("R" + std::to_string(i));
    std::shuffle(refs.begin(), refs.end(), random);
    refs.insert(refs.begin() + 5, "");  // no designator: never a repeat
    refs.insert(refs.begin() + 9, "");
    refs.push_back(refs[100]);
    refs.push_back("r" + refs[40].substr(1));  // ASCII case ignored
    // The first repeat in the table is line 150003, of line 101's.
    const std::string want = "2 rows have the designator of a row before them; first: line 150003, as line 101";
    for (std::size_t chunk : {0u, 1u, 7u, 4096u, 100000u})
        EXPECT_EQ(warning_of(refs, chunk), want) << "chunks of " << chunk;
    refs.resize(150002);
    for (std::size_t chunk : {0u, 1000u})
        EXPECT_EQ(warning_of(refs, chunk), "") << "chunks of " << chunk;
}

// Of all the rows that repeat a row before them, the first is named with the first row of
// its designator, however many rows each designator has and in whatever order they come.
TEST(DesignatorRepeats, TheFirstRowToRepeatAnotherIsNamed)
{
    struct case_t {
        std::vector<std::string> refs;
        std::string want;
    };
    const case_t cases[] = {
        {{"A", "B", "A", "C", "B", "A"},
         "3 rows have the designator of a row before them; first: line 3, as line 1"},
        // B's second row comes before A's, though A's first came first.
        {{"A", "B", "C", "B", "A", "A"},
         "3 rows have the designator of a row before them; first: line 4, as line 2"},
        {{"C1", "c1"}, "a row has the designator of a row before it: line 2, as line 1"},
        {{"A", "B", "C"}, ""},
    };
    for (const case_t& c : cases)
        for (std::size_t chunk : {0u, 1u, 2u, 4u})
            EXPECT_EQ(warning_of(c.refs, chunk), c.want) << c.refs.size() << " rows, chunks of " << chunk;
}

TEST(DesignatorRepeats, NoColumnChecksNothing)
{
    designator_repeats none;
    none.note("R1", 1);
    none.note("R1", 2);
    warning_list warnings;
    none.add_warning("t.txt", warnings);
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
