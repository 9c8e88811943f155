#pragma once

// The calculator window. A press of Calculate reads the stake, the eight selections and the
// bet mode from the controls once into a slip (and, while the Settle button shows the
// settlement panel, the panel's bet, price format and values of each selection), settles it
// in the engine, and has the report written into the results window, which it then shows;
// the next press hides it again; with the panel shown, the panel's comparison of bets is
// filled for the same slip. The problems the settlement finds are shown here as modal
// boxes, with the end request for a fractional price that cannot be read while the panel is
// hidden; with the panel, such a price is named as any other problem, and the focus goes to
// it. New slip in the panel puts every input back as the window starts. Six controls are
// links to web pages.

#include "engine/Problem.h"
#include "engine/Slip.h"
#include "report/RegionalSettings.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QUrl;

namespace Ui {
class CalculatorWindow;
} // namespace Ui

namespace tallimo {

class RadioGroupBox;
class ResultsWindow;
class SettlementPanel;

class CalculatorWindow : public QWidget {
    Q_OBJECT
public:
    // The results window is the one that Calculate shows and hides; it outlives this window.
    explicit CalculatorWindow(ResultsWindow& results, QWidget* parent = nullptr);
    // The same, reading and writing numbers in the given region instead of the user's locale.
    CalculatorWindow(ResultsWindow& results, const RegionalSettings& region, QWidget* parent = nullptr);
    ~CalculatorWindow() override;

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void calculate();
    // Opens the web page in the user's browser.
    void openLink(const QUrl& url);
    // Widens the window with the settlement panel, or narrows it back.
    void showSettlementPanel(bool shown);

private:
    // The controls of one selection.
    struct SelectionControls {
        QLineEdit* priceEdit;
        RadioGroupBox* resultGroup;
        RadioGroupBox* termsGroup;
    };

    // The choices of the mode group and of each selection's result and terms groups.
    void addChoices();
    // The window's own inputs as it starts.
    void startSlip();
    // Every input of the window and of the panel back as the window starts, and the results
    // window closed and emptied.
    void newSlip();
    SettlementPanel& settlementPanel();
    // Whether the Settle button is down and the panel built: then the panel has its say.
    bool panelShown() const;
    bool calculateReturns();
    // Puts the focus on the price that the problem names, if it names one.
    void focusPrice(const Problem& problem);
    Slip readSlip() const;
    // Fills the settlement panel's comparison with the slip settled as every bet that fits
    // its selections; leaves it empty when one of them is refused.
    void showComparison(const Slip& slip);
    void applyFonts();
    // The five links of text, the banner left out.
    std::array<QLabel*, 5> textLinks() const;
    // The links' text in the classic blue on a light background, in the palette's link
    // colour, made readable, on a dark one.
    void colourLinks();
    void connectHandlers();
    // The accessible names and descriptions that the captions alone do not give.
    void nameForAssistiveTechnology();

    std::unique_ptr<Ui::CalculatorWindow> m_ui;
    ResultsWindow& m_results;
    std::array<SelectionControls, kMaxSelections> m_selections{};
    // Beside the window's own controls, shown while the Settle button is down; built the
    // first time it is shown.
    SettlementPanel* m_panel = nullptr;

    RegionalSettings m_region;
};

} // namespace tallimo
