// One press of Calculate, each way with eight selections, until the report stands laid out
// in the results window. The hiding press between two measured presses is not timed.
#include "ui/CalculatorWindow.h"
#include "ui/Dialogs.h"
#include "ui/RadioGroupBox.h"
#include "ui/ResultsWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Counts the boxes a press would open, so none waits.
class CountingDialogs final : public tallimo::Dialogs {
public:
    CountingDialogs() { install(this); }
    ~CountingDialogs() override { install(nullptr); }
    CountingDialogs(const CountingDialogs&) = delete;
    CountingDialogs& operator=(const CountingDialogs&) = delete;
    void showPrompt(const QString&) override { ++boxes; }
    void showError(const QString&) override { ++boxes; }
    std::optional<QString> askOpenFileName(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<tallimo::SaveFileAnswer> askSaveFileName(QWidget*,
                                                           const tallimo::SaveFileRequest&) override {
        return std::nullopt;
    }
    int boxes = 0;
};

void PressCalculateEightSelectionsEachWay(benchmark::State& state) {
    CountingDialogs dialogs;
    tallimo::ResultsWindow results;
    tallimo::CalculatorWindow calculator(results);
    calculator.findChild<QLineEdit*>(QStringLiteral("stakeEdit"))->setText(QStringLiteral("1"));
    calculator.findChild<tallimo::RadioGroupBox*>(QStringLiteral("modeGroup"))->check(tallimo::Mode::EachWay);
    const char* prices[] = {"5/2", "6/4", "11/10", "2.50", "7/1", "4/6", "1/1", "9/2"};
    for (int n = 1; n <= 8; ++n)
        calculator.findChild<QLineEdit*>(QStringLiteral("priceEdit%1").arg(n))
            ->setText(QString::fromLatin1(prices[n - 1]));
    auto* calculate = calculator.findChild<QPushButton*>(QStringLiteral("calculateButton"));
    QTextDocument* document = results.findChild<QTextEdit*>(QStringLiteral("reportView"))->document();

    for (auto _ : state) {
        calculate->click();
        benchmark::DoNotOptimize(document->documentLayout()->documentSize());
        state.PauseTiming();
        if (!results.isVisible() || dialogs.boxes != 0) {
            state.SkipWithError("the press did not show the report");
            break;
        }
        calculate->click();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(PressCalculateEightSelectionsEachWay)->Unit(benchmark::kMillisecond)->Repetitions(3);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallimo"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
