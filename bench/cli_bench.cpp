// tallimo-cli --batch in-process: 10,000 slips of eight selections each way, JSON Lines in
// and out, as a settling script would feed it.
#include "cli/CliApp.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <streambuf>
#include <string>

namespace {

constexpr int kSlips = 10000;

std::string EightSelectionSlip(int n) {
    std::string slip = R"({"stake": "0.50", "mode": "each-way", "selections": [)";
    for (int i = 0; i < 8; ++i) {
        const int numerator = 1 + (n * 7 + i * 13) % 19;
        const int denominator = 1 + (n + i) % 4;
        slip += i ? ", " : "";
        slip += R"({"price": ")" + std::to_string(numerator) + "/" + std::to_string(denominator) +
                R"(", "result": ")" + ((n + i) % 3 ? "won" : "placed") + R"(", "terms": ")" +
                ((n + i) % 2 ? "1/4" : "1/5") + R"("})";
    }
    slip += R"(], "region": {"currency": "£", "layout": 0, "digits": 2, "thousands": ",", "decimal": "."}})";
    return slip;
}

std::string BatchInput() {
    std::string input;
    for (int n = 0; n < kSlips; ++n)
        input += EightSelectionSlip(n) + "\n";
    return input;
}

// Counts what is written and keeps nothing.
class CountingBuffer final : public std::streambuf {
public:
    std::size_t written = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize count) override {
        written += static_cast<std::size_t>(count);
        return count;
    }
    int_type overflow(int_type c) override {
        ++written;
        return c;
    }
};

void BM_BatchOfEightSelectionSlips(benchmark::State& state) {
    const std::string input = BatchInput();
    const tallimo::RegionalSettings environment;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::istringstream in(input);
        CountingBuffer buffer;
        std::ostream out(&buffer);
        tallimo::cli::RunBatch(in, out, environment, static_cast<int>(state.range(0)));
        bytes = buffer.written;
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kSlips);
    state.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
}
// Argument: the jobs (1: on the benchmark's thread; 2: two workers, one for each core here).
BENCHMARK(BM_BatchOfEightSelectionSlips)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

void BM_OneEightSelectionSlip(benchmark::State& state) {
    const std::string slip = EightSelectionSlip(1);
    const tallimo::RegionalSettings environment;
    for (auto _ : state)
        benchmark::DoNotOptimize(tallimo::cli::SettleBatchLine(slip, environment));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneEightSelectionSlip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
