// Microbenchmarks of the text layer's hot paths: the boundary file's pair record, the free-form read of a
// TALV output record, and the digit string.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "textio/detail/digits.h"
#include "textio/fields.h"
#include "textio/layout.h"
#include "textio/statement.h"

namespace {

constexpr int bench_unit = textio::private_unit(40);

// A scratch file in the temporary folder, removed at the end of the benchmark.
struct ScratchFile {
    std::string path;
    ScratchFile()
    {
        char pattern[] = "/tmp/textio_bench_XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0) {
            std::abort();
        }
        std::fclose(fdopen(fd, "w"));
        path = pattern;
    }
    ~ScratchFile() { std::remove(path.c_str()); }
};

// Values spread like concentrations and loads: many magnitudes, eight significant digits.
std::vector<float> sample_values(std::size_t n)
{
    std::vector<float> values(n);
    std::uint32_t state = 12345;
    for (float& v : values) {
        state = state * 1664525u + 1013904223u;
        const float mantissa = static_cast<float>(state >> 8) / 16777216.0f;
        state = state * 1664525u + 1013904223u;
        const int decade = static_cast<int>(state >> 29) - 4;  // 1e-4 .. 1e3
        float scale = 1.0f;
        for (int k = 0; k < decade; ++k) {
            scale = scale * 10.0f;
        }
        for (int k = 0; k > decade; --k) {
            scale = scale / 10.0f;
        }
        v = mantissa * scale;
    }
    return values;
}

// One "(2f20.8)" record per iteration: a whole-day time and a value, as the boundary and flow files hold.
void pair_record(benchmark::State& state)
{
    static const textio::Layout pair_layout{"(2f20.8)"};
    const std::vector<float> values = sample_values(4096);
    ScratchFile file;
    textio::open(bench_unit, file.path, textio::Status::unknown);
    std::size_t n = 0;
    for (auto _ : state) {
        const float time = static_cast<float>(n / 24 % 366);
        textio::write_layout(bench_unit, pair_layout, time, values[n % values.size()]);
        if (++n % (1u << 20) == 0) {
            // Keeps the scratch file small: it starts again from its first byte.
            state.PauseTiming();
            textio::close(bench_unit);
            textio::open(bench_unit, file.path, textio::Status::unknown);
            state.ResumeTiming();
        }
    }
    textio::close(bench_unit);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 42);
}
BENCHMARK(pair_record);

// One free-form read of a TALV output record per iteration: basin, date and time, then 30 values.
void talv_record_read(benchmark::State& state)
{
    constexpr int records = 8760;
    const std::vector<float> values = sample_values(30 * records);
    ScratchFile file;
    {
        std::FILE* out = std::fopen(file.path.c_str(), "w");
        for (int r = 0; r < records; ++r) {
            std::fprintf(out, "%5d%6d%4d%4d%4d%4d", 1, 2005, 1 + r / 720, 1 + r / 24 % 30, r % 24 + 1, 0);
            for (int k = 0; k < 30; ++k) {
                const float v = values[static_cast<std::size_t>(r * 30 + k)];
                std::fprintf(out, (k % 3 == 2) ? "%12.4f" : "  %12.6E", static_cast<double>(v));
            }
            std::fputs("\n", out);
        }
        std::fclose(out);
    }
    textio::open(bench_unit, file.path, textio::Status::old_file);
    int r = 0;
    std::int32_t fields[6];
    float data[30];
    for (auto _ : state) {
        textio::Statement s = textio::begin_read(bench_unit);
        for (std::int32_t& f : fields) {
            s.get(f);
        }
        for (float& v : data) {
            s.get(v);
        }
        s.end();
        benchmark::DoNotOptimize(data);
        if (++r == records) {
            state.PauseTiming();
            textio::close(bench_unit);
            textio::open(bench_unit, file.path, textio::Status::old_file);
            r = 0;
            state.ResumeTiming();
        }
    }
    textio::close(bench_unit);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(talv_record_read);

// The digit string of one value, rounded at the eighth digit as the F20.8 fields of the pair record are.
void digit_string(benchmark::State& state)
{
    const std::vector<float> values = sample_values(4096);
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(textio::digit_string(values[n++ % values.size()], 8));
    }
}
BENCHMARK(digit_string);

// The F20.8 field of one value: digit string and field filling.
void fixed_field(benchmark::State& state)
{
    const std::vector<float> values = sample_values(4096);
    char field[20];
    std::size_t n = 0;
    for (auto _ : state) {
        textio::format_fixed_field(field, 20, 8, values[n++ % values.size()]);
        benchmark::DoNotOptimize(field);
    }
}
BENCHMARK(fixed_field);

// Decimal text to a 32-bit real, as the TALV values are written.
void text_to_real(benchmark::State& state)
{
    const std::vector<float> values = sample_values(4096);
    std::vector<std::string> texts;
    for (const float v : values) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6E", static_cast<double>(v));
        texts.emplace_back(text);
    }
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(textio::text_to_real(texts[n++ % texts.size()]));
    }
}
BENCHMARK(text_to_real);

}  // namespace
