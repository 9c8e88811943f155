#pragma once

// The settlement panel, shown beside the calculator window's own controls while its Settle
// button is down: the bet, how the prices read, and for each selection its outcome, place
// terms, places paid, Rule 4 deduction and dead heat. At its defaults it changes nothing
// that the window's own controls give: every fold size, fractional prices, each selection
// as its Won/Placed and place-terms groups mark it, no places, no Rule 4, no dead heat.
//
// Its strips line up with the window's: a top strip (the bet and the prices) beside the
// link panel, one box of two selections beside each selection panel, and notes beside the
// banner.

#include "engine/Slip.h"

#include <QWidget>

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QSpinBox;

namespace tallimo {

struct BetDefinition;

class SettlementPanel : public QWidget {
    Q_OBJECT
public:
    explicit SettlementPanel(QWidget* parent = nullptr);
    ~SettlementPanel() override;

    // Puts the panel's values into a slip read from the window's own controls: the bet, and
    // for every selection entered its price format and whatever the panel gives beyond the
    // selection's groups.
    void readInto(Slip& slip) const;

    // The panel's inputs in their tab order: the bet, the prices, then selection by
    // selection its outcome, terms, places, Rule 4, dead heat and dead-heat position.
    std::vector<QWidget*> inputs() const;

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
    void nameForAssistiveTechnology();
    void layOut();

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
};

} // namespace tallimo
