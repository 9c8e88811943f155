#pragma once

// The settlement panel, shown beside the calculator window's own controls while its Settle
// button is down: the bet, how the prices read, and for each selection its outcome, place
// terms, places paid, Rule 4 deduction and dead heat. At its defaults it changes nothing
// that the window's own controls give: every fold size, fractional prices, each selection
// as its Won/Placed and place-terms groups mark it, no places, no Rule 4, no dead heat.
//
// Its strips line up with the window's: a top strip (the bet and the prices) beside the
// link panel, one box of two selections beside each selection panel, and notes beside the
// banner. A second column holds the stake's choices (how the stake is split, a free bet, the
// each-way rule) above the comparison of bets: every bet the selections entered could have
// made, settled as the slip, one row a bet. New slip, beside the stake's choices, asks for
// a slip started afresh; Alt+1 to Alt+8 reach each selection's row.

#include "engine/Slip.h"
#include "report/ComparisonTable.h"

#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tallimo {

struct BetDefinition;

class SettlementPanel : public QWidget {
    Q_OBJECT
public:
    explicit SettlementPanel(QWidget* parent = nullptr);
    ~SettlementPanel() override;

    // Puts the panel's values into a slip read from the window's own controls: the bet, how
    // the stake is split, whether it is a free bet, the each-way rule, and for every
    // selection entered its price format and whatever the panel gives beyond the selection's
    // groups.
    void readInto(Slip& slip) const;

    // The panel's inputs in their tab order: the bet, the prices, then selection by
    // selection its outcome, terms, places, Rule 4, dead heat and dead-heat position; then
    // the stake's choices, the New slip button and the comparison table.
    std::vector<QWidget*> inputs() const;

    // Puts every input back at its default, as the panel is built, and empties the
    // comparison.
    void reset();

    // Fills the comparison table with one row a bet, its cells as given, in order; replaces
    // whatever it showed.
    void showComparison(const std::vector<ComparisonCells>& rows);
    // Empties the comparison table, its headings kept.
    void clearComparison();

Q_SIGNALS:
    // New slip was pressed: the window puts its own inputs and the panel's back at their
    // defaults.
    void newSlipRequested();

private:
    // The inputs of one selection, one row of the panel.
    struct SelectionInputs {
        QLabel* caption = nullptr;
        QComboBox* outcome = nullptr;
        QComboBox* terms = nullptr;
        QSpinBox* places = nullptr;
        QSpinBox* rule4 = nullptr;
        QSpinBox* deadHeatTied = nullptr;
        QSpinBox* deadHeatPosition = nullptr;
    };

    void createInputs();
    void createStakeChoices();
    void createComparison();
    void nameForAssistiveTechnology();
    void layOut();
    // Lays out the second column from `left`, and gives its width.
    int layOutSecondColumn(int left);

    // The bets in the order the Bet list offers them: every fold size first.
    std::vector<const BetDefinition*> m_bets;
    QWidget* m_betStrip = nullptr;
    QLabel* m_betLabel = nullptr;
    QComboBox* m_bet = nullptr;
    QLabel* m_pricesLabel = nullptr;
    QComboBox* m_prices = nullptr;
    // The boxes of selections 1 and 2, 3 and 4, ...; the headings of their columns.
    std::array<QWidget*, kMaxSelections / 2> m_boxes{};
    std::array<std::vector<QLabel*>, kMaxSelections / 2> m_headings{};
    std::array<SelectionInputs, kMaxSelections> m_selections{};
    QWidget* m_notesBox = nullptr;
    QLabel* m_notes = nullptr;
    // The second column: the stake's choices, then the comparison.
    QWidget* m_stakeBox = nullptr;
    QLabel* m_stakeIsLabel = nullptr;
    QComboBox* m_stakeIs = nullptr;
    QCheckBox* m_freeBet = nullptr;
    QLabel* m_eachWayRuleLabel = nullptr;
    QComboBox* m_eachWayRule = nullptr;
    QPushButton* m_newSlip = nullptr;
    QWidget* m_comparisonBox = nullptr;
    QLabel* m_comparisonLabel = nullptr;
    QTableWidget* m_comparison = nullptr;
    // The comparison's columns as laid out: as wide as their headings and a row of the widest
    // bet title and amounts of three figures.
    std::array<int, kComparisonColumns> m_columnWidths{};
};

} // namespace tallimo
