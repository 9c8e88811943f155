#pragma once

// The settlement panel, shown beside the calculator window's own controls while its Settle
// button is down: the bet, how the prices read, the bookmaker's rules, and for each selection
// its outcome, place terms, places paid, Rule 4 deduction and dead heat (the Outcome tab) and
// its race: its starting price, runners, whether a handicap, and the prices of the runners
// withdrawn (the Race tab). At its defaults it changes nothing that the window's own controls
// give: every fold size, fractional prices, no rules, each selection as its Won/Placed and
// place-terms groups mark it, and nothing else.
//
// A second column holds the stake's choices (how the stake is split, a free bet, the each-way
// rule, the rounding, the amount paid) and New slip, then the comparison of bets (every bet the
// selections entered could have made, settled as the slip, one row a bet), then the
// explanation of the amount paid and the range of a slip still running. Qt's layouts place
// them; Alt+1 to Alt+8 reach each selection's row in the tab shown.

#include "engine/Rules.h"
#include "engine/Slip.h"
#include "report/ComparisonTable.h"

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace tallimo {

struct BetDefinition;

class SettlementPanel : public QWidget {
    Q_OBJECT
public:
    explicit SettlementPanel(QWidget* parent = nullptr);
    ~SettlementPanel() override;

    // Puts the panel's values into a slip read from the window's own controls: the bet, the
    // rules, how the stake is split, whether it is a free bet, the each-way rule, the rounding,
    // and for every selection entered its price format and whatever the panel gives beyond
    // the selection's groups. `listSeparator` is the character between the withdrawn runners'
    // prices: a comma, or a semicolon where the region writes decimals with a comma.
    void readInto(Slip& slip, char listSeparator = ',') const;

    // The amount paid as typed, empty when none is.
    QString paidText() const;

    // The panel's inputs in their tab order: the bet, the prices, the rules, best odds, then
    // selection by selection its outcome, terms, places, Rule 4, dead heat and dead-heat
    // position; then selection by selection its SP, runners, handicap and withdrawn runners;
    // then the stake's choices, the amount paid, the New slip button, the comparison table and
    // the explanation.
    std::vector<QWidget*> inputs() const;

    // Puts every input back at its default, as the panel is built, and empties the
    // comparison and the explanation.
    void reset();

    // Fills the comparison table with one row a bet, its cells as given, in order; replaces
    // whatever it showed.
    void showComparison(const std::vector<ComparisonCells>& rows);
    // Empties the comparison table, its headings kept.
    void clearComparison();

    // Shows the lines of the explanation and of a slip still running; replaces what it showed.
    void showExplanation(const std::vector<std::string>& lines);

    // Shows the Outcome tab (0) or the Race tab (1).
    void showTab(int tab);

Q_SIGNALS:
    // New slip was pressed: the window puts its own inputs and the panel's back at their
    // defaults.
    void newSlipRequested();

private:
    // The inputs of one selection, one row of each tab.
    struct SelectionInputs {
        QLabel* caption = nullptr;
        QComboBox* outcome = nullptr;
        QComboBox* terms = nullptr;
        QSpinBox* places = nullptr;
        QSpinBox* rule4 = nullptr;
        QSpinBox* deadHeatTied = nullptr;
        QSpinBox* deadHeatPosition = nullptr;
        QLabel* raceCaption = nullptr;
        QLineEdit* startingPrice = nullptr;
        QSpinBox* runners = nullptr;
        QCheckBox* handicap = nullptr;
        QLineEdit* withdrawn = nullptr;
    };

    void createInputs();
    QWidget* createOutcomeTab();
    QWidget* createRaceTab();
    void createStakeChoices();
    void createComparison();
    void nameForAssistiveTechnology();
    void layOut();
    // Fills the Rules list: none, the profiles installed, and a file.
    void listRuleProfiles();
    // A choice of the Rules list: the profile's rules read, and the inputs it gives a value
    // (best odds, the rounding, the each-way rule) set to it; a profile that cannot be read is
    // said and the list goes back to none.
    void chooseRules(int index);

    // The bets in the order the Bet list offers them: every fold size first.
    std::vector<const BetDefinition*> m_bets;
    QComboBox* m_bet = nullptr;
    QComboBox* m_prices = nullptr;
    QComboBox* m_rules = nullptr;
    QCheckBox* m_bestOdds = nullptr;
    QTabWidget* m_tabs = nullptr;
    std::array<SelectionInputs, kMaxSelections> m_selections{};
    QLabel* m_notes = nullptr;
    // The rules of the profile chosen, if any.
    std::optional<Rules> m_profileRules;
    int m_rulesIndex = 0;
    // The second column: the stake's choices, the comparison and the explanation.
    QComboBox* m_stakeIs = nullptr;
    QCheckBox* m_freeBet = nullptr;
    QComboBox* m_eachWayRule = nullptr;
    QComboBox* m_rounding = nullptr;
    QLineEdit* m_paid = nullptr;
    QPushButton* m_newSlip = nullptr;
    QTableWidget* m_comparison = nullptr;
    QPlainTextEdit* m_explanation = nullptr;
    // The comparison's columns as laid out: as wide as their headings and a row of the widest
    // bet title and amounts of three figures.
    std::array<int, kComparisonColumns> m_columnWidths{};
};

} // namespace tallimo
