// The whole report of eight selections each way (255 win and 255 place returns) into the
// plain view, and the same report written as RTF.
#include "engine/Settle.h"
#include "report/PlainTextView.h"
#include "report/RegionalSettings.h"
#include "report/ReturnsReport.h"
#include "report/RtfWriter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <string>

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

} // namespace

BENCHMARK_MAIN();
