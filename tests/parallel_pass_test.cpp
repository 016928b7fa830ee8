// The pass over several threads gives what one thread gives: output, warnings and status,
// with chunks forced small so that a few lines cross many chunk ends.
#include "parallel_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "commands.h"
#include "convert.h"
#include "job_step.h"
#include "row_count.h"
#include "fieldlib.h"
#include "platform.h"
#include "placement.h"
#include "select.h"
#include "cases/text_mode.h"
#include "stream_run.h"

namespace {

// Every command on input, under plans of 2 to 8 threads and chunks of 1 to 64 bytes, and
// with threads that cannot start (none, only a worker, a worker and the reader), against
// the one-thread pass.
void expect_as_one_thread(const std::string& name, const std::string& input)
{
    const placement_inputs offset{point_transform::offset, {2, 3, 4, 1.5, -2, 0}};
    const placement_inputs rotation{point_transform::rotation, {2, 3, 4, 0, 0, 33}};
    // mirror on the rows --where chooses, x and y scaled from mil first.
    placement_inputs mirror{point_transform::mirror, {2, 3, 4, 5, 0, 90}};
    mirror.where = row_filter(1, "K");
    mirror.scale = {true, 0.0254, "mil"};
    const convert_inputs convert{";"};
    const select_inputs select{1, "k", fl_separator_tab};
    const count_case count{1};
    auto check = [&](const char* command, auto run) {
        stream_run want = run(small_blocks());
        std::vector<std::pair<pass_plan, std::string>> plans;
        for (unsigned threads : {2u, 3u, 8u})
            for (std::size_t chunk : {1, 2, 5, 64})
                plans.emplace_back(chunks_of(chunk, threads), std::to_string(threads) +
                                                                  " threads, chunks of " +
                                                                  std::to_string(chunk));
        for (unsigned startable : {0u, 1u, 2u}) {
            pass_plan plan = chunks_of(5, 8);
            plan.startable_threads = startable;
            plans.emplace_back(plan, "8 threads of which " + std::to_string(startable) + " start");
        }
        {
            for (const auto& [plan, plan_name] : plans) {
                stream_run got = run(plan);
                std::string where = name + ", " + command + ", " + plan_name;
                EXPECT_EQ(got.status, want.status) << where;
                EXPECT_EQ(got.out, want.out) << where;
                ASSERT_EQ(got.warnings.size(), want.warnings.size()) << where;
                for (std::size_t i = 0; i < want.warnings.size(); ++i)
                    EXPECT_EQ(got.warnings[i].what, want.warnings[i].what) << where;
            }
        }
    };
    check("offset", [&](pass_plan p) { return run_over_memory(rewrite_rows, offset, input, p); });
    check("rotation", [&](pass_plan p) { return run_over_memory(rewrite_rows, rotation, input, p); });
    check("mirror", [&](pass_plan p) { return run_over_memory(rewrite_rows, mirror, input, p); });
    check("1001", [&](pass_plan p) { return run_over_memory(convert_file, convert, input, p); });
    check("2001", [&](pass_plan p) { return run_over_memory(select_rows, select, input, p); });
    check("3001", [&](pass_plan p) { return run_over_memory(count_tab_rows, count, input, p); });
}

TEST(ParallelPass, EdgesAcrossChunkEnds)
{
    struct row {
        const char* name;
        std::string input;
    };
    // The text-mode cases, and what the commands make of their cells.
    const row rows[] = {
        {"plain", "k\t1\t2\t3\nK\t4\t5\t6\nx\t7\t8\t9\n"},
        {"an empty line ends it", "k\t1\t2\t3\n\nk\t4\t5\t6\n"},
        {"empty lines, then more far on", "k\t1\n\n\n\r\n\n\n\n\nk\t2\n"},
        {"a Ctrl-Z", "k\t1\t2\t3\nk\t4\x1a\t5\nk\t6\n"},
        {"CR LF lines and a lone CR", "k\t1\r\nk\t2\r\nk\r\t3\r\n"},
        {"NUL bytes", std::string("k\t1\0z\nk\t2\nk\0\t3\n", 15)},
        {"a NUL-led line ends it", std::string("k\t1\n\0z\nk\t2\n", 11)},
        {"no final line end", "k\t1\nk\t2\t3\t4"},
        {"text cells", "Ref\tPart\tX\tY\nk\tx\t1\t2\nk\t\t\t\n"},
        {"values spelt differently", "k\t1\nK\t2\nx\t3\nX\t4\nk\t5\n"},
    };
    for (const text_mode_case& c : text_mode_cases())
        expect_as_one_thread(c.name, c.bytes);
    for (const row& r : rows)
        expect_as_one_thread(r.name, r.input);
}

TEST(ParallelPass, RandomTables)
{
    // Lines from a few pieces, empty ones, CR, NUL and Ctrl-Z among them, rarely.
    const char* pieces[] = {"k", "K", "x", "1.5", "-2", "\t", "\t", "\t", "a b", ",", ";", "\r"};
    std::mt19937 random(16);
    for (int round = 0; round < 12; ++round) {
        std::string input;
        for (int line = 0; line < 30; ++line) {
            int length = static_cast<int>(random() % 6);
            for (int k = 0; k < length; ++k)
                input += pieces[random() % std::size(pieces)];
            if (random() % 50 == 0)
                input += '\0';
            if (random() % 200 == 0)
                input += '\x1a';
            input += '\n';
        }
        expect_as_one_thread("round " + std::to_string(round), input);
    }
}

// A job's chain of steps, each made as job makes it from its command line: mirror of the
// K rows, a panel of two boards (which holds its rows), turn by rules, keep of the k rows.
struct chain_case {
    std::vector<std::unique_ptr<step_maker>> makers;
};

int run_chain(pass_input& in, text_writer& out, const chain_case& c, warning_list& warnings,
              error_record& err)
{
    table_notes notes;
    auto make = [&] {
        std::vector<std::unique_ptr<row_step>> states;
        for (const auto& m : c.makers)
            states.push_back(m->make(in.path, warnings));
        return step_chain(std::move(states));
    };
    int status = run_pass<step_chain>(in, out, make, notes, err);
    add_table_warnings(notes, in.path, warnings);
    return status;
}

TEST(ParallelPass, AJobsStepsAsOneThread)
{
    std::string rules = (std::filesystem::temp_directory_path() / "placetab-chain-rules.txt").string();
    {
        std::ofstream file(rules, std::ios::binary);
        file << "k*\t90\n";
    }
    struct step_words {
        const command_row* row;
        const char* where;
        std::string params;
    };
    const step_words words[] = {{&mirror_command, "K", "2,3,4,5,0,90"},
                                {&panel_command, nullptr, "2,3,1,2,1,10,0"},
                                {&turn_command, nullptr, "4,1," + rules},
                                {&keep_command, "k", ""}};
    chain_case chain;
    for (const step_words& w : words) {
        const char* argv[] = {"placetab", w.row->word, "in.txt", "out.txt", w.params.c_str()};
        command_call call{argv, nullptr, {}, "in.txt", "out.txt"};
        if (w.where)
            call.options.where = {true, "1", w.where};
        warning_list said;
        error_record err;
        chain.makers.push_back(w.row->step(call, said, err));
        ASSERT_TRUE(chain.makers.back()) << w.row->word << ": " << err.reason;
    }
    std::mt19937 random(47);
    const char* pieces[] = {"k", "K", "x", "1.5", "-2", "\t", "\t", "\t", "kq", "\r"};
    for (int round = 0; round < 6; ++round) {
        std::string input;
        for (int line = 0; line < 40; ++line) {
            int length = 1 + static_cast<int>(random() % 8);
            for (int k = 0; k < length; ++k)
                input += pieces[random() % std::size(pieces)];
            input += '\n';
        }
        stream_run want = run_over_memory(run_chain, chain, input);
        for (unsigned threads : {2u, 8u})
            for (std::size_t chunk : {1, 5, 64}) {
                std::string where = "round " + std::to_string(round) + ", " + std::to_string(threads) +
                                    " threads, chunks of " + std::to_string(chunk);
                stream_run got = run_over_memory(run_chain, chain, input, chunks_of(chunk, threads));
                EXPECT_EQ(got.status, want.status) << where;
                EXPECT_EQ(got.out, want.out) << where;
                ASSERT_EQ(got.warnings.size(), want.warnings.size()) << where;
                for (std::size_t i = 0; i < want.warnings.size(); ++i)
                    EXPECT_EQ(got.warnings[i].what, want.warnings[i].what) << where;
            }
    }
    std::filesystem::remove(rules);
}

TEST(ParallelPass, ManyValuesPerChunkCountAsOnOneThread)
{
    // Chunks of thousands of lines, most of them new values, some spelt again in other
    // chunks and in other cases: past its limit a chunk keeps fields, not counts.
    std::string input;
    std::mt19937 random(3);
    for (int i = 0; i < 20000; ++i) {
        int value = static_cast<int>(random() % 9000);
        input += value % 2 ? 'V' : 'v';
        input += std::to_string(value);
        input += '\t';
        input += std::to_string(i);
        input += '\n';
    }
    const count_case count{1};
    stream_run want = run_over_memory(count_tab_rows, count, input);
    for (unsigned threads : {2u, 4u}) {
        stream_run got = run_over_memory(count_tab_rows, count, input,
                                         chunks_of(std::size_t{16} << 10, threads), 4096);
        EXPECT_EQ(got.status, 0) << threads;
        EXPECT_TRUE(got.out == want.out) << threads << " threads";
    }
}

TEST(ParallelPass, AReadErrorFailsAsOnOneThread)
{
    std::string input;
    for (int i = 0; i < 200; ++i)
        input += "k\t" + std::to_string(i) + "\n";
    const select_inputs select{1, "k", fl_separator_tab};
    for (pass_plan plan : {small_blocks(), chunks_of(64, 3)}) {
        memory_source source{input, 100, 0, true};
        memory_sink sink;
        pass_input in{source.source(), "in.txt", plan};
        text_writer writer(sink.sink(), "out.txt", 32);
        warning_list warnings;
        error_record err;
        EXPECT_EQ(select_rows(in, writer, select, warnings, err), -1) << plan.threads;
        EXPECT_EQ(err.path, "in.txt");
        EXPECT_EQ(err.reason.rfind("read error: ", 0), 0u) << err.reason;
    }
}

TEST(ParallelPass, ChunksEndAtLineEnds)
{
    const std::string input = "ab\ncdef\ng" + std::string(20, 'h') + "\ni";
    memory_source bytes{input, 3};
    chunk_reader chunks(bytes.source(), 4, 3, true);
    std::vector<std::string> got;
    byte_buffer chunk;
    error_record err;
    while (chunks.next(chunk, err, "in") == 0 && chunk.size != 0)
        got.emplace_back(chunk.view());
    // About four bytes a chunk, cut after the last line end read; a longer line whole.
    const std::vector<std::string> want = {"ab\n", "cdef\n", "g" + std::string(20, 'h') + "\n",
                                           "i"};
    EXPECT_EQ(got, want);
    EXPECT_FALSE(chunks.table_ended());
}

// Copies each line and counts them; memory runs out on a worker
// (never on the calling thread) at the lines given: there the pass goes on as one thread.
class copy_lines {
public:
    static constexpr header_use header_line = header_use::copied;

    copy_lines(std::thread::id calling, std::string_view fails_on) : calling_(calling), fails_on_(fails_on) {}
    void line(std::string_view line, const line_place&, text_writer& out)
    {
        if (line == fails_on_ && std::this_thread::get_id() != calling_)
            throw std::bad_alloc();
        out.write(line);
        out.end_line();
        ++count_;
    }
    void merge(copy_lines&& later, std::uint64_t) { count_ += later.count_; }
    void after(text_writer& out)
    {
        out.write("lines: " + std::to_string(count_));
        out.end_line();
    }

private:
    std::thread::id calling_;
    std::string fails_on_;
    std::uint64_t count_ = 0;
};

TEST(ParallelPass, MemoryThatRunsOutOnAWorkerGivesWhatOneThreadGives)
{
    std::string input;
    for (int i = 0; i < 400; ++i)
        input += (i % 97 == 13 ? "boom" : "line " + std::to_string(i)) + "\n";
    auto run = [&](pass_plan plan, std::string_view fails_on) {
        memory_source source{input, 7};
        memory_sink sink;
        pass_input in{source.source(), "in.txt", plan};
        text_writer writer(sink.sink(), "out.txt", 32);
        table_notes notes;
        error_record err;
        std::thread::id calling = std::this_thread::get_id();
        int status = run_pass<copy_lines>(in, writer, [&] { return copy_lines(calling, fails_on); },
                                          notes, err);
        writer.finish(err);
        return std::pair{status, sink.bytes};
    };
    auto want = run(small_blocks(), "boom");
    ASSERT_EQ(want.first, 0);
    for (unsigned threads : {2u, 4u, 8u})
        for (std::size_t chunk : {1, 16, 300}) {
            auto got = run(chunks_of(chunk, threads), "boom");
            EXPECT_EQ(got.first, 0) << threads << " threads, chunks of " << chunk;
            EXPECT_EQ(got.second, want.second) << threads << " threads, chunks of " << chunk;
        }
}

TEST(ParallelPass, PlansOneThreadForSmallInputs)
{
    EXPECT_EQ(plan_for(0).threads, 1u);  // a pipe or standard input: size unknown
    EXPECT_EQ(plan_for(100000).threads, 1u);
    // One thread for each core this process may use, at most eight; two more for each
    // further step a row goes through, at most sixteen; one for a small input whatever
    // its steps.
    EXPECT_EQ(plan_for(std::uint64_t{1} << 30).threads, std::min(usable_cores(), 8u));
    EXPECT_EQ(plan_for(std::uint64_t{1} << 30, 4).threads, std::min(usable_cores(), 14u));
    EXPECT_EQ(plan_for(std::uint64_t{1} << 30, 9).threads, std::min(usable_cores(), 16u));
    EXPECT_EQ(plan_for(100000, 4).threads, 1u);
}

}  // namespace
