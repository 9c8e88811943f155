// One press of Calculate, each way with eight selections, until the report stands laid out
// in the results window. The hiding press between two measured presses is not timed.
#include "ui/Dialogs.h"
#include "ui/DisplayUnit.h"
#include "ui/MainUnit.h"
#include "ui/RadioGroup.h"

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
    std::optional<tallimo::SaveFileAnswer> askSaveFileName(QWidget*,
                                                           const tallimo::SaveFileRequest&) override {
        return std::nullopt;
    }
    int boxes = 0;
};

void PressCalculateEightSelectionsEachWay(benchmark::State& state) {
    CountingDialogs dialogs;
    TForm1 form;
    TDisplayForm display;
    form.setDisplayForm(&display);
    form.findChild<QLineEdit*>(QStringLiteral("StkEdit"))->setText(QStringLiteral("1"));
    form.findChild<tallimo::RadioGroup*>(QStringLiteral("RGpWinEach"))->setItemIndex(1);
    const char* prices[] = {"5/2", "6/4", "11/10", "2.50", "7/1", "4/6", "1/1", "9/2"};
    for (std::size_t i = 0; i < form.selections().size(); ++i)
        form.selections()[i].price->setText(QString::fromLatin1(prices[i]));
    auto* calculate = form.findChild<QPushButton*>(QStringLiteral("CalcBtn"));
    QTextDocument* document = display.richEdit()->document();

    for (auto _ : state) {
        calculate->click();
        benchmark::DoNotOptimize(document->documentLayout()->documentSize());
        state.PauseTiming();
        if (!display.isVisible() || dialogs.boxes != 0) {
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
