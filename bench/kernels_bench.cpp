// The per-byte and per-line kernels, in memory, reported in bytes per second.
#include <charconv>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "byte_scan.h"
#include "column_names.h"
#include "convert.h"
#include "field_calls.h"
#include "fieldlib.h"
#include "handed_row.h"
#include "line_reader.h"
#include "text_values.h"
#include "text_writer.h"

namespace {

// Lines like those of the benchmark table: ten TAB-separated columns, CR LF ended.
std::string table_text(std::size_t lines)
{
    std::mt19937 random(20261222);
    std::string text;
    char line[160];
    for (std::size_t i = 0; i < lines; ++i) {
        int n = std::snprintf(line, sizeof line,
                              "P%07zu\tARM\tTOP\t%.6f\t%.6f\t%.3f\t%u\tY\tpart-%04u-R%03uC%03u\tok\r\n",
                              i, (random() % 1000000) / 1000.0 - 500, (random() % 1000000) / 1000.0 - 500,
                              (random() % 360000) / 1000.0, static_cast<unsigned>(random() % 100),
                              static_cast<unsigned>(random() % 5000), static_cast<unsigned>(random() % 1000),
                              static_cast<unsigned>(random() % 1000));
        text.append(line, n);
    }
    return text;
}

struct memory_source {
    const std::string* text;
    std::size_t at;
    static std::ptrdiff_t read(void* context, char* buffer, std::size_t capacity)
    {
        auto* self = static_cast<memory_source*>(context);
        std::size_t n = std::min(capacity, self->text->size() - self->at);
        std::memcpy(buffer, self->text->data() + self->at, n);
        self->at += n;
        return static_cast<std::ptrdiff_t>(n);
    }
};

void BM_LineReader(benchmark::State& state)
{
    const std::string text = table_text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        memory_source source{&text, 0};
        line_reader reader({memory_source::read, &source}, "bench");
        std::string_view line;
        error_record err;
        std::size_t lines = 0;
        while (reader.next_line(line, err) == 0 && !line.empty())
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LineReader)->Arg(1000)->Arg(100000);

std::vector<std::string> table_lines(std::size_t count)
{
    std::string text = table_text(count);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::size_t total_size(const std::vector<std::string>& lines)
{
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size();
    return size;
}

// The reader's search for an empty line over a block of the table's lines: with 1, the
// lines passed over without a look (find_lf_before_blank); with 0, each line's LF found
// and the byte after it looked at, as the search did before.
void BM_EmptyLineSearch(benchmark::State& state)
{
    const std::string text = table_text(800);  // about one block of 64 KiB
    const bool passing_over = state.range(0) == 1;
    for (auto _ : state) {
        bool at_line_start = true;
        if (passing_over) {
            benchmark::DoNotOptimize(find_empty_line(text.data(), text.size(), at_line_start));
            continue;
        }
        const char* last = text.data() + text.size();
        for (const char* at = text.data(); at != last;) {
            const char* lf = find_byte(at, last, '\n');
            if (lf == last || (lf + 1 != last && (lf[1] == '\n' || lf[1] == '\0')))
                break;
            at = lf + 1;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EmptyLineSearch)->Arg(0)->Arg(1);

void BM_FieldEnds(benchmark::State& state)
{
    const auto lines = table_lines(10000);
    std::size_t ends[64];
    for (auto _ : state)
        for (const std::string& line : lines)
            benchmark::DoNotOptimize(
                fl_line_fields(line.data(), line.size(), fl_separator_tab, ends, 64));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total_size(lines)));
}
BENCHMARK(BM_FieldEnds);

void BM_LineField(benchmark::State& state)
{
    const auto lines = table_lines(10000);
    char field[256];
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (const std::string& line : lines)
            benchmark::DoNotOptimize(
                fl_line_field_kind_len(line.data(), line.size(), n, field, sizeof field, fl_separator_tab));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total_size(lines)));
}
BENCHMARK(BM_LineField)->Arg(2)->Arg(9);

std::vector<std::string> number_texts()
{
    std::mt19937 random(7);
    std::vector<std::string> texts;
    char text[32];
    for (int i = 0; i < 10000; ++i) {
        std::snprintf(text, sizeof text, "%.6f", (random() % 100000000) / 1e5 - 500);
        texts.push_back(text);
    }
    return texts;
}

// The reader (Arg 0) beside the library's std::from_chars (Arg 1), which it goes on to for
// what is not a plain decimal: the texts of a coordinate column, "-123.456789".
void BM_RealValue(benchmark::State& state)
{
    const auto texts = number_texts();
    std::size_t bytes = 0;
    for (const std::string& t : texts)
        bytes += t.size();
    bool library = state.range(0) == 1;
    for (auto _ : state)
        for (const std::string& t : texts) {
            if (library) {
                double value;
                std::from_chars(t.data(), t.data() + t.size(), value);
                benchmark::DoNotOptimize(value);
            } else {
                benchmark::DoNotOptimize(real_value(t));
            }
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_RealValue)->Arg(0)->Arg(1);

// A coordinate cell moved by offset: read, added and printed as an exact decimal (Arg 0),
// or as the doubles it replaces (Arg 1); read alone, sixteen bytes at once (Arg 2), byte
// by byte (Arg 3) or as a double (Arg 4); read and printed (Arg 5), read and added (Arg 6);
// read sixteen bytes at once and made the double real_value reads (Arg 7), as rotation's
// cells are. Each text ends a line's first cells, as a cell does.
void BM_ExactDecimal(benchmark::State& state)
{
    std::vector<std::string> lines;
    for (const std::string& t : number_texts())
        lines.push_back("P0000001\tarm\tL1\t" + t);
    const std::size_t before = std::string_view("P0000001\tarm\tL1\t").size();
    exact_decimal dx;
    exact_decimal_of(100.0, dx);
    char out[fixed_text_capacity];
    const auto way = state.range(0);
    for (auto _ : state)
        for (const std::string& line : lines) {
            std::string_view text = std::string_view(line).substr(before);
            exact_decimal d;
            std::size_t used;
            switch (way) {
            case 0:
                read_plain_decimal(line.data(), text, d);
                benchmark::DoNotOptimize(format_exact_decimal(decimal_sum(d, dx), out));
                break;
            case 1:
                benchmark::DoNotOptimize(format_fixed(real_value(text) + 100.0, out));
                break;
            case 2:
                benchmark::DoNotOptimize(read_plain_decimal(line.data(), text, d));
                benchmark::DoNotOptimize(d);
                break;
            case 3:
                benchmark::DoNotOptimize(read_exact_decimal(line.data(), text, d, used));
                benchmark::DoNotOptimize(d);
                break;
            case 5:
                read_plain_decimal(line.data(), text, d);
                benchmark::DoNotOptimize(format_exact_decimal(d, out));
                break;
            case 6:
                read_plain_decimal(line.data(), text, d);
                d = decimal_sum(d, dx);
                benchmark::DoNotOptimize(d);
                break;
            case 7:
                benchmark::DoNotOptimize(read_plain_decimal(line.data(), text, d) ? decimal_double(d)
                                                                                   : real_value(text, used));
                break;
            default:
                benchmark::DoNotOptimize(real_value(text, used));
            }
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_ExactDecimal)->DenseRange(0, 7);

// The "%f" printer (Arg 0) beside the library's std::to_chars fixed 6 (Arg 1), which gives
// the same bytes, and beside snprintf (Arg 2).
void BM_FormatFixed(benchmark::State& state)
{
    std::vector<double> values;
    for (const std::string& t : number_texts())
        values.push_back(real_value(t) + 100.0);
    char out[fixed_text_capacity];
    std::size_t bytes = 0;
    for (double v : values)
        bytes += format_fixed(v, out);
    const auto way = state.range(0);
    for (auto _ : state)
        for (double v : values) {
            if (way == 0)
                benchmark::DoNotOptimize(format_fixed(v, out));
            else if (way == 1)
                benchmark::DoNotOptimize(
                    std::to_chars(out, out + sizeof out, v, std::chars_format::fixed, 6).ptr);
            else
                benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%f", v));
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_FormatFixed)->Arg(0)->Arg(1)->Arg(2);

// write's numbers of four decimals: the exact fixed-point path (Arg 0) against the
// library's std::to_chars with a precision (Arg 1), which it replaces below 2^44.
void BM_FormatDecimals(benchmark::State& state)
{
    std::vector<double> values;
    for (const std::string& t : number_texts())
        values.push_back(real_value(t) + 100.0);
    char out[fixed_text_capacity];
    bool library = state.range(0) == 1;
    for (auto _ : state)
        for (double v : values) {
            if (library)
                benchmark::DoNotOptimize(
                    std::to_chars(out, out + sizeof out, v, std::chars_format::fixed, 4).ptr);
            else
                benchmark::DoNotOptimize(format_decimals(v, 4, out));
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_FormatDecimals)->Arg(0)->Arg(1);

// A row with its x, y and angle changed, as offset writes it: split, then written into
// the writer's buffer in one piece (write_row).
void BM_WriteRow(benchmark::State& state)
{
    const auto lines = table_lines(10000);
    std::vector<line_fields> split(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        split[i].split(lines[i]);
    auto discard = [](void*, const char*, std::size_t) { return 0; };
    text_writer out({discard, nullptr}, "bench");
    for (auto _ : state)
        for (const line_fields& fields : split) {
            handed_cell cells[] = {{4, 1.5}, {5, -2.25}, {6, 90.0}};
            write_row(out, fields, 10, cells, 3);
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total_size(lines)));
}
BENCHMARK(BM_WriteRow);

// A chunk's output gathered in its own buffer, which grows in place (Arg 0), beside a small
// buffer appended to a string as it fills (Arg 1), which it replaces.
void BM_ChunkOutput(benchmark::State& state)
{
    const auto lines = table_lines(3000);  // about a chunk's worth
    bool appended = state.range(0) == 1;
    byte_buffer store;
    std::string text;
    auto append = [](void* context, const char* bytes, std::size_t size) {
        static_cast<std::string*>(context)->append(bytes, size);
        return 0;
    };
    for (auto _ : state) {
        error_record err;
        if (appended) {
            text.clear();
            text_writer out({append, &text}, "", std::size_t{64} << 10);
            for (const std::string& line : lines)
                out.write_line(line);
            out.finish(err);
        } else {
            text_writer out(store);
            for (const std::string& line : lines)
                out.write_line(line);
            out.finish(err);
        }
        benchmark::DoNotOptimize(appended ? text.size() : store.size);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total_size(lines)));
}
BENCHMARK(BM_ChunkOutput)->Arg(0)->Arg(1);

void BM_ConvertLine(benchmark::State& state)
{
    const auto lines = table_lines(10000);
    // 0: a set the table does not hold; 1: commas and spaces in every line.
    std::vector<std::string> input = lines;
    if (state.range(0) == 1)
        for (std::string& line : input)
            for (char& c : line)
                if (c == '\t')
                    c = ',';
    const conversion_map map = conversion_map_for(";");
    std::string out(4096, '\0');
    for (auto _ : state)
        for (const std::string& line : input)
            benchmark::DoNotOptimize(convert_line(line, map, out.data()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total_size(input)));
}
BENCHMARK(BM_ConvertLine)->Arg(0)->Arg(1);

}  // namespace

// A column found by name on a header of range(0) columns: the last one, so every name is
// looked at. Linear in the header's width (the complexity Benchmark reports).
void BM_NamedColumn(benchmark::State& state)
{
    std::string header;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        if (i != 0)
            header += '\t';
        header += "Column ";
        header += std::to_string(i);
    }
    std::string last = "Column " + std::to_string(state.range(0) - 1);
    for (auto _ : state) {
        std::int32_t column = 0;
        std::string reason;
        benchmark::DoNotOptimize(find_named_column(header, '\t', last, column, reason));
        benchmark::DoNotOptimize(column);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NamedColumn)->RangeMultiplier(4)->Range(1 << 10, 1 << 17)->Complexity();

BENCHMARK_MAIN();
