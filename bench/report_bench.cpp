// The whole report of eight selections each way (255 win and 255 place returns) into the
// plain view, the same report written as RTF, and its returns in the two-decimal format.
#include "engine/Settle.h"
#include "report/NumberFormat.h"
#include "report/PlainTextView.h"
#include "report/RegionalSettings.h"
#include "report/ReturnsReport.h"
#include "report/RtfWriter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct EightEachWay {
    tallimo::Settlement settlement;
    tallimo::RegionalSettings region;

    EightEachWay() {
        using tallimo::PlaceTerms;
        tallimo::Slip slip;
        slip.stake = "0.50";
        slip.mode = tallimo::Mode::EachWay;
        constexpr std::array<const char*, 8> kPrices{"5/2", "6-4", "2.50", "11/10",
                                                     "9/4", "3/1", "7/2",  "1.375"};
        for (std::size_t i = 0; i < kPrices.size(); ++i) {
            tallimo::Selection& selection = slip.selections[i].emplace();
            selection.price = kPrices[i];
            selection.result = tallimo::Result::Won;
            selection.terms = i % 2 == 0 ? PlaceTerms::Quarter : PlaceTerms::Fifth;
        }
        tallimo::Settle(slip, settlement);
        if (!settlement.problems.empty() || settlement.win.count != 8 || settlement.place.count != 8)
            std::abort();
        region.currencySymbol = "\xC2\xA3";
        region.currencyDigits = 2;
    }
};

void BM_WriteReturnsReportEightSelectionsEachWay(benchmark::State& state) {
    const EightEachWay slip;
    tallimo::PlainTextView view;
    for (auto _ : state) {
        tallimo::WriteReturnsReport(view, slip.settlement, slip.region);
        benchmark::DoNotOptimize(view.document().paragraphs.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WriteReturnsReportEightSelectionsEachWay);

void BM_WriteRtfEightSelectionsEachWay(benchmark::State& state) {
    const EightEachWay slip;
    tallimo::PlainTextView view;
    tallimo::WriteReturnsReport(view, slip.settlement, slip.region);
    for (auto _ : state) {
        std::string rtf = tallimo::WriteRtf(view.document());
        benchmark::DoNotOptimize(rtf.data());
    }
}
BENCHMARK(BM_WriteRtfEightSelectionsEachWay);

// Every return of the slip, win and place, in table order: each table's returns written, as
// the JSON report lists them.
std::vector<double> ReturnsOf(const tallimo::Settlement& settlement) {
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

// The returns' two-decimal texts, as the report's lines of returns write them.
void BM_WriteFixedOfReturns(benchmark::State& state) {
    const EightEachWay slip;
    const std::vector<double> returns = ReturnsOf(slip.settlement);
    std::vector<char> text(tallimo::MaxFixedLength(slip.region));
    for (auto _ : state) {
        for (const double value : returns) {
            char* end = tallimo::WriteFixed(text.data(), value, slip.region);
            benchmark::DoNotOptimize(end);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(returns.size()));
}
BENCHMARK(BM_WriteFixedOfReturns);

} // namespace

BENCHMARK_MAIN();
