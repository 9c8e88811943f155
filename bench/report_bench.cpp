// The whole report of eight selections each way (255 win and 255 place returns) into the
// plain view, and the same report written as RTF.
#include "engine/CalculationDriver.h"
#include "engine/PromptSink.h"
#include "report/PlainTextView.h"
#include "report/RegionalSettings.h"
#include "report/ReturnsReport.h"
#include "report/RtfWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

class SilentSink : public tallimo::PromptSink {
public:
    void showMessage(std::string_view) override {}
    void requestEnd() override {}
};

struct EightEachWay {
    tallimo::ResultTables tables;
    tallimo::PassCounts counts;
    tallimo::RegionalSettings region;

    EightEachWay() {
        tallimo::CalcInputs inputs;
        inputs.stake = "0.50";
        inputs.prices = {"5/2", "6-4", "2.50", "11/10", "9/4", "3/1", "7/2", "1.375"};
        using tallimo::PlaceTerms;
        inputs.results.fill(tallimo::Result::Won);
        inputs.placeTerms = {PlaceTerms::Quarter, PlaceTerms::Fifth, PlaceTerms::Quarter, PlaceTerms::Fifth,
                             PlaceTerms::Quarter, PlaceTerms::Fifth, PlaceTerms::Quarter, PlaceTerms::Fifth};
        inputs.mode = tallimo::Mode::EachWay;
        SilentSink sink;
        const auto result = tallimo::RunCalculation(tables, inputs, ".", sink);
        if (!result || result->winCount != 8 || result->placeCount != 8)
            std::abort();
        counts = *result;
        region.currencySymbol = "\xC2\xA3";
        region.currencyDigits = 2;
    }
};

void BM_WriteReturnsReportEightSelectionsEachWay(benchmark::State& state) {
    const EightEachWay slip;
    tallimo::PlainTextView view;
    for (auto _ : state) {
        tallimo::WriteReturnsReport(view, slip.tables, slip.region, slip.counts.placeCount,
                                    slip.counts.winCount);
        benchmark::DoNotOptimize(view.document().paragraphs.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WriteReturnsReportEightSelectionsEachWay);

void BM_WriteRtfEightSelectionsEachWay(benchmark::State& state) {
    const EightEachWay slip;
    tallimo::PlainTextView view;
    tallimo::WriteReturnsReport(view, slip.tables, slip.region, slip.counts.placeCount, slip.counts.winCount);
    for (auto _ : state) {
        std::string rtf = tallimo::WriteRtf(view.document());
        benchmark::DoNotOptimize(rtf.data());
    }
}
BENCHMARK(BM_WriteRtfEightSelectionsEachWay);

} // namespace

BENCHMARK_MAIN();
