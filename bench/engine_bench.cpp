// One whole calculation, from the twenty-six inputs to the filled tables: eight selections
// each way, with prices in every form the reading takes.
#include "engine/CalculationDriver.h"
#include "engine/PromptSink.h"

#include <benchmark/benchmark.h>

namespace {

class SilentSink : public tallimo::PromptSink {
public:
    void showMessage(std::string_view) override {}
    void requestEnd() override {}
};

tallimo::CalcInputs EightSelectionsEachWay() {
    tallimo::CalcInputs inputs;
    inputs.stake = "0.50";
    inputs.prices = {"5/2", "6-4", "2.50", "11/10", "nr", "$A/4", " 7/2", "1.375"};
    using tallimo::PlaceTerms;
    inputs.results.fill(tallimo::Result::Won);
    inputs.placeTerms = {PlaceTerms::Quarter, PlaceTerms::Fifth, PlaceTerms::Quarter, PlaceTerms::Fifth,
                         PlaceTerms::Quarter, PlaceTerms::Fifth, PlaceTerms::Quarter, PlaceTerms::Fifth};
    inputs.mode = tallimo::Mode::EachWay;
    return inputs;
}

void BM_WholeCalculationEightSelectionsEachWay(benchmark::State& state) {
    const tallimo::CalcInputs inputs = EightSelectionsEachWay();
    tallimo::ResultTables tables;
    SilentSink sink;
    for (auto _ : state) {
        tables.clearWorkingTables();
        auto counts = tallimo::RunCalculation(tables, inputs, ".", sink);
        benchmark::DoNotOptimize(counts);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WholeCalculationEightSelectionsEachWay);

} // namespace

BENCHMARK_MAIN();
