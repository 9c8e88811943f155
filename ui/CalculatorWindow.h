#pragma once

// The calculator window. A press of Calculate reads the stake, the eight selections and the
// bet mode from the controls once, runs the returns engine over the result tables held
// here, and has the report written into the results window, which it then shows; the next
// press hides it again. The engine reaches the user through a prompt sink that shows modal
// boxes and makes the end request. Six controls are links to web pages.

#include "engine/ResultTables.h"
#include "report/RegionalSettings.h"

#include <QWidget>

#include <array>
#include <memory>

class QLineEdit;
class QUrl;

namespace Ui {
class CalculatorWindow;
} // namespace Ui

namespace tallimo {

class PromptSink;
class RadioGroupBox;
class ResultsWindow;
struct CalcInputs;

class CalculatorWindow : public QWidget {
    Q_OBJECT
public:
    // The results window is the one that Calculate shows and hides; it outlives this window.
    explicit CalculatorWindow(ResultsWindow& results, QWidget* parent = nullptr);
    // The same, reading and writing numbers in the given region instead of the user's locale.
    CalculatorWindow(ResultsWindow& results, const RegionalSettings& region, QWidget* parent = nullptr);
    ~CalculatorWindow() override;

private Q_SLOTS:
    void calculate();
    // Opens the web page in the user's browser.
    void openLink(const QUrl& url);

private:
    // The controls of one selection.
    struct Selection {
        QLineEdit* priceEdit;
        RadioGroupBox* resultGroup;
        RadioGroupBox* termsGroup;
    };

    bool calculateReturns();
    CalcInputs readInputs() const;
    void applyFonts();
    void connectHandlers();
    // The accessible names and descriptions that the captions alone do not give.
    void nameForAssistiveTechnology();

    std::unique_ptr<Ui::CalculatorWindow> m_ui;
    ResultsWindow& m_results;
    std::array<Selection, kMaxSelections> m_selections{};

    ResultTables m_tables;
    RegionalSettings m_region;
    std::unique_ptr<PromptSink> m_prompts;
};

} // namespace tallimo
