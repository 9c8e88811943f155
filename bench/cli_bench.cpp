// tallimo-cli --batch in-process: 10,000 slips of eight selections each way, JSON Lines in
// and out, as a settling script would feed it: today's slips, written with a raw "£" or as
// Python's json.dumps writes them by default (the "£" as \u00a3), and a mix of settled slips
// with named bets, losers and voids, Rule 4, dead heats, other place terms and decimal and
// American prices. Then the shortest texts of the JSON output's numbers.
#include "cli/CliApp.h"
#include "cli/Output.h"
#include "cli/Settler.h"
#include "cli/ShortestNumber.h"
#include "cli/SlipReader.h"
#include "engine/PriceParsing.h"
#include "engine/Settle.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kSlips = 10000;

std::string EightSelectionSlip(int n, bool allWon) {
    std::string slip = R"({"stake": "0.50", "mode": "each-way", "selections": [)";
    for (int i = 0; i < 8; ++i) {
        const int numerator = 1 + (n * 7 + i * 13) % 19;
        const int denominator = 1 + (n + i) % 4;
        slip += i ? ", " : "";
        slip += R"({"price": ")" + std::to_string(numerator) + "/" + std::to_string(denominator) +
                R"(", "result": ")" + (allWon || (n + i) % 3 ? "won" : "placed") + R"(", "terms": ")" +
                ((n + i) % 2 ? "1/4" : "1/5") + R"("})";
    }
    slip += R"(], "region": {"currency": "£", "layout": 0, "digits": 2, "thousands": ",", "decimal": "."}})";
    return slip;
}

std::string EightSelectionSlip(int n) {
    return EightSelectionSlip(n, false);
}

// The desk's case: every selection won.
std::string AllWonSlip(int n) {
    return EightSelectionSlip(n, true);
}

// The same slip as Python's json.dumps writes it by default: every character beyond ASCII
// as an escape.
std::string Escaped(std::string slip) {
    for (std::size_t at = slip.find("£"); at != std::string::npos; at = slip.find("£", at))
        slip.replace(at, std::string_view("£").size(), "\\u00a3");
    return slip;
}

std::string EscapedAllWonSlip(int n) {
    return Escaped(AllWonSlip(n));
}

// Eight selections each way, one slip in three a Goliath, one "all" and one without a bet;
// each selection has one of the new fields besides its result and terms.
std::string SettledSlip(int n) {
    static constexpr const char* kBets[] = {R"("bet": "goliath", )", R"("bet": "all", )", ""};
    std::string slip = R"({"stake": "0.50", "mode": "each-way", )";
    slip += kBets[n % 3];
    slip += R"("selections": [)";
    for (int i = 0; i < 8; ++i) {
        const int numerator = 1 + (n * 7 + i * 13) % 19;
        const int denominator = 1 + (n + i) % 4;
        const std::string fraction = std::to_string(numerator) + "/" + std::to_string(denominator);
        slip += i ? ", " : "";
        switch ((n + i) % 8) {
        case 0:
            slip += R"({"decimal": ")" + std::to_string(numerator + 1) + R"(.25", "terms": "1/4"})";
            break;
        case 1:
            slip += R"({"american": "+)" + std::to_string(100 * numerator) + R"(", "terms": "1/5"})";
            break;
        case 2:
            slip += R"({"price": ")" + fraction + R"(", "rule4": 15, "terms": "1/4"})";
            break;
        case 3:
            slip += R"({"price": ")" + fraction +
                    R"(", "result": "placed", "places": 3, "dead_heat": {"tied": 2, "position": 3}})";
            break;
        case 4:
            slip +=
                R"({"price": ")" + fraction + R"(", "places": 4, "dead_heat": {"tied": 3, "position": 1}})";
            break;
        case 5:
            slip += R"({"price": ")" + fraction + R"(", "result": ")" + (n % 5 ? "placed" : "lost") +
                    R"(", "terms": "1/6"})";
            break;
        case 6:
            slip += R"({"price": ")" + fraction + R"(", "result": ")" + (n % 7 ? "won" : "void") + R"("})";
            break;
        default:
            slip += R"({"american": "-)" + std::to_string(100 + 10 * numerator) + R"(", "terms": "1/4"})";
            break;
        }
    }
    slip += R"(], "region": {"currency": "£", "layout": 0, "digits": 2, "thousands": ",", "decimal": "."}})";
    return slip;
}

std::string BatchInput(std::string (*slipOf)(int)) {
    std::string input;
    for (int n = 0; n < kSlips; ++n)
        input += slipOf(n) + "\n";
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

void RunBatchOf(benchmark::State& state, std::string (*slipOf)(int),
                tallimo::cli::OutputFormat format = tallimo::cli::OutputFormat::Json) {
    const std::string input = BatchInput(slipOf);
    const tallimo::RegionalSettings environment;
    // A mix that the reader rejects would measure its error messages instead.
    for (int n = 0; n < 840; ++n) {
        if (tallimo::cli::SettleBatchLine(slipOf(n), environment).starts_with(R"({"error")")) {
            state.SkipWithError(("slip " + std::to_string(n) + " is rejected").c_str());
            return;
        }
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::istringstream in(input);
        CountingBuffer buffer;
        std::ostream out(&buffer);
        tallimo::cli::RunBatch(in, out, environment, static_cast<int>(state.range(0)), format);
        bytes = buffer.written;
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kSlips);
    state.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_BatchOfEightSelectionSlips(benchmark::State& state) {
    RunBatchOf(state, EightSelectionSlip);
}
// Argument: the jobs (1: on the benchmark's thread; 2: two workers, one for each core here).
BENCHMARK(BM_BatchOfEightSelectionSlips)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// Every selection won, each format. Arguments: the jobs, the format (0 the full JSON report,
// 1 totals, 2 CSV), then 1 for the slips as json.dumps writes them.
void BM_BatchOfAllWonSlips(benchmark::State& state) {
    constexpr std::array kFormats{tallimo::cli::OutputFormat::Json, tallimo::cli::OutputFormat::Totals,
                                  tallimo::cli::OutputFormat::Csv};
    RunBatchOf(state, state.range(2) == 0 ? AllWonSlip : EscapedAllWonSlip,
               kFormats[static_cast<std::size_t>(state.range(1))]);
}
BENCHMARK(BM_BatchOfAllWonSlips)
    ->ArgNames({"jobs", "format", "escaped"})
    ->ArgsProduct({{1, 2}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

// Must not be more than 10 % slower than today's slips above.
void BM_BatchOfSettledSlips(benchmark::State& state) {
    RunBatchOf(state, SettledSlip);
}
BENCHMARK(BM_BatchOfSettledSlips)
    ->ArgName("jobs")
    ->Arg(1)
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

// Reading a slip alone. Argument: 0 today's slip, 1 a settled slip, 2 today's slip as json.dumps
// writes it.
void BM_ReadSlip(benchmark::State& state) {
    const std::string slip = state.range(0) == 0   ? EightSelectionSlip(1)
                             : state.range(0) == 1 ? SettledSlip(1)
                                                   : Escaped(EightSelectionSlip(1));
    const tallimo::RegionalSettings environment;
    for (auto _ : state)
        benchmark::DoNotOptimize(tallimo::cli::ReadSlip(slip, environment));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadSlip)->ArgName("slip")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A slip read, settled through one settler and appended as JSON to one output buffer, as a
// batch's worker does with each line. Argument: 0 today's slip, 1 a settled slip.
void BM_SettleSlipToJson(benchmark::State& state) {
    const std::string text = state.range(0) == 0 ? EightSelectionSlip(1) : SettledSlip(1);
    const tallimo::RegionalSettings environment;
    tallimo::cli::Settler settler;
    std::string out;
    if (settler.settle(tallimo::cli::ReadSlip(text, environment), tallimo::cli::SettledFor::Json)
            .rejected()) {
        state.SkipWithError("the slip is rejected");
        return;
    }
    for (auto _ : state) {
        const tallimo::cli::SlipInput input = tallimo::cli::ReadSlip(text, environment);
        out.clear();
        tallimo::cli::AppendJsonOutput(out, settler.settle(input, tallimo::cli::SettledFor::Json));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettleSlipToJson)->ArgName("settled")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The returns of an eight-selection slip each way, all won, in table order: each table's
// returns written, as the JSON report lists them.
std::vector<double> ReturnsOfAllWonSlip() {
    const tallimo::Settlement settlement =
        tallimo::Settle(tallimo::cli::ReadSlip(AllWonSlip(1), tallimo::RegionalSettings{}).slip);
    std::vector<double> returns;
    for (const tallimo::Pass pass : {tallimo::Pass::Win, tallimo::Pass::Place}) {
        const tallimo::PassSettlement& settled =
            pass == tallimo::Pass::Win ? settlement.win : settlement.place;
        for (int k = 1; k <= 8; ++k) {
            const auto written = static_cast<std::size_t>(settled.written[static_cast<std::size_t>(k - 1)]);
            for (const double value : settlement.tables.table(pass, k).first(written))
                returns.push_back(value);
        }
    }
    return returns;
}

// The returns' shortest texts, as the JSON report writes them, and through std::to_chars.
// Argument: 0 WriteShortest, 1 std::to_chars.
void BM_WriteShortestOfReturns(benchmark::State& state) {
    const std::vector<double> returns = ReturnsOfAllWonSlip();
    std::array<char, tallimo::cli::kMaxShortestLength> text{};
    for (auto _ : state) {
        for (const double value : returns) {
            char* end = state.range(0) == 0
                            ? tallimo::cli::WriteShortest(text.data(), value)
                            : std::to_chars(text.data(), text.data() + text.size(), value).ptr;
            benchmark::DoNotOptimize(end);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(returns.size()));
}
BENCHMARK(BM_WriteShortestOfReturns)->ArgName("to_chars")->Arg(0)->Arg(1);

// Hostile slips under the line limit, each settled and written as tallimo-cli's text output
// writes it: read, settled, its report written. Argument:
//   0  eight decimal prices of 120,000 digits, a Goliath all each way, a free bet (refused)
//   1  a stake of 900,000 digits, 1.000...0001 (refused)
//   2  the same Goliath at the bound: eight prices and a stake of kMaxNumberDigits digits
//   3  a Lucky 255 each way at the bound, with an amount paid to explain
//   4  a Lucky 255 each way at the bound, every selection still to run
//   5  a Lucky 63 each way at the bound with a lone winner's bonus, every selection still to
//      run: each of its 729 outcomes settled
std::string HostileSlip(int kind) {
    const std::size_t digits = kind == 0 ? 120000 : tallimo::kMaxNumberDigits;
    // 1.000...0001, with `digits` digits in all.
    const std::string price = "1." + std::string(digits - 2, '0') + "1";
    std::string stake =
        kind == 1 ? "1." + std::string(900000, '0') + "1" : "0." + std::string(digits - 1, '3');
    std::string slip =
        R"({"stake": ")" + stake +
        R"(", "mode": "each-way", "each_way_rule": "all-each-way", "free_bet": true, "bet": ")";
    slip += kind <= 2 ? "goliath" : kind == 5 ? "lucky63" : "lucky255";
    slip += R"(", )";
    if (kind == 5)
        slip += R"("rules": {"bonus": {"lucky63": {"one_winner": 100, "all_winners": 50}}}, )";
    if (kind == 3)
        slip += R"("paid": "1234.56", )";
    slip += R"("selections": [)";
    const char* const results[] = {"placed", "won"};
    for (int i = 0; i < (kind == 5 ? 6 : 8); ++i) {
        slip += i ? ", " : "";
        slip += R"({"decimal": ")" + price + R"(", "terms": "1/4", "result": ")" +
                (kind >= 4 ? "pending" : results[i % 2]) + R"("})";
    }
    slip += R"(], "region": {"currency": "£", "digits": 2}})";
    return slip;
}

void BM_HostileSlip(benchmark::State& state) {
    const std::string slip = HostileSlip(static_cast<int>(state.range(0)));
    const tallimo::RegionalSettings environment;
    tallimo::cli::Settler settler;
    std::string out;
    for (auto _ : state) {
        try {
            const tallimo::cli::SlipInput input = tallimo::cli::ReadSlip(slip, environment);
            const tallimo::cli::SettledSlip& settled = settler.settle(input);
            out =
                settled.rejected() ? settled.joinedMessages() : tallimo::cli::WriteTextOutput(settled.report);
        } catch (const tallimo::cli::CliError& error) {
            out = error.what();
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(out.substr(0, std::min(out.find('\n'), std::size_t{24})));
}
BENCHMARK(BM_HostileSlip)->ArgName("kind")->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
