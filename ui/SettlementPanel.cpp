#include "ui/SettlementPanel.h"

#include "engine/Bets.h"
#include "ui/Fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace tallimo {
namespace {

// The strips of the window's own layout, from the top: the link panel, four selection
// panels that share their bevels, and the banner's panel.
constexpr int kStripHeight = 25;
constexpr int kBoxTop = 24;
constexpr int kBoxPitch = 88;
constexpr int kBoxHeight = 89;
constexpr int kNotesTop = 376;
constexpr int kPanelHeight = 443;
// The second column: the stake's choices beside the top strip and the first box of
// selections, then the comparison down to the foot.
constexpr int kStakeBoxHeight = kBoxTop + kBoxHeight;
constexpr std::array<int, 3> kStakeRowTops = {12, 46, 80};

// Inside the strips: the margins, the space between neighbours and the height of an input,
// that of the window's edits.
constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kInputHeight = 21;
constexpr int kCaptionHeight = 13;
constexpr int kHeadingTop = 8;
constexpr std::array<int, 2> kRowTops = {26, 56};
// A button as the window's own: 75 x 25 at least.
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// The outcome list's item data: the Result of "Lost" and "Void", and this for "As marked",
// which leaves the result to the Won/Placed group.
constexpr int kAsMarked = -1;

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFrame* Box(QWidget* parent, const QString& name) {
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    // A lowered line outside a raised one, a pixel each, as the window's own panels.
    box->setFrameShape(QFrame::Box);
    box->setFrameShadow(QFrame::Sunken);
    box->setLineWidth(1);
    box->setMidLineWidth(0);
    return box;
}

QLabel* Caption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setFont(fonts::CaptionFont());
    return label;
}

QSpinBox* NumberBox(QWidget* parent, const QString& name, int minimum, int maximum) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    // Plain digits whatever the user's locale, as the window's edits read them.
    box->setLocale(QLocale::c());
    box->setAlignment(Qt::AlignRight);
    return box;
}

int Width(const QWidget* widget) {
    return widget->sizeHint().width();
}

// A comparison cell: read-only, selectable so that a reader can move through the table.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment) {
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    cell->setTextAlignment(alignment | Qt::AlignVCenter);
    return cell;
}

// The bet's name on the left, the numbers on the right, as tallimo-cli writes them.
Qt::Alignment ColumnAlignment(std::size_t column) {
    return column == 0 ? Qt::AlignLeft : Qt::AlignRight;
}

} // namespace

SettlementPanel::SettlementPanel(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("settlementPanel"));
    // Every fold size first, as the window settles without the panel; then the named bets in
    // the engine's order.
    m_bets.push_back(&DefaultBet());
    for (const BetDefinition& bet : Bets()) {
        if (&bet != &DefaultBet())
            m_bets.push_back(&bet);
    }
    createInputs();
    createStakeChoices();
    createComparison();
    nameForAssistiveTechnology();
    layOut();
}

SettlementPanel::~SettlementPanel() = default;

void SettlementPanel::createInputs() {
    m_betStrip = Box(this, QStringLiteral("betStrip"));
    m_betLabel = Caption(m_betStrip, QStringLiteral("Bet"));
    m_bet = new QComboBox(m_betStrip);
    m_bet->setObjectName(QStringLiteral("betCombo"));
    for (const BetDefinition* bet : m_bets)
        m_bet->addItem(FromView(bet->title));
    m_betLabel->setBuddy(m_bet);

    m_pricesLabel = Caption(m_betStrip, QStringLiteral("Prices"));
    m_prices = new QComboBox(m_betStrip);
    m_prices->setObjectName(QStringLiteral("pricesCombo"));
    m_prices->addItem(QStringLiteral("Fractional"), static_cast<int>(PriceFormat::Fractional));
    m_prices->addItem(QStringLiteral("Decimal"), static_cast<int>(PriceFormat::Decimal));
    m_prices->addItem(QStringLiteral("American"), static_cast<int>(PriceFormat::American));
    m_pricesLabel->setBuddy(m_prices);

    for (std::size_t b = 0; b < m_boxes.size(); ++b) {
        QWidget* box = Box(this, QStringLiteral("settlementRow%1").arg(b + 1));
        m_boxes[b] = box;
        for (const char* heading : {"Outcome", "Terms", "Places", "Rule 4", "Dead heat", "Position"})
            m_headings[b].push_back(Caption(box, QString::fromLatin1(heading)));
    }
    for (std::size_t i = 0; i < m_selections.size(); ++i) {
        QWidget* box = m_boxes[i / 2];
        const QString n = QString::number(i + 1);
        SelectionInputs& row = m_selections[i];
        // Alt and the selection's number reach its row's first input.
        row.caption = Caption(box, QStringLiteral("Selection &%1").arg(n));
        row.outcome = new QComboBox(box);
        row.outcome->setObjectName(QStringLiteral("outcomeCombo%1").arg(n));
        row.outcome->addItem(QStringLiteral("As marked"), kAsMarked);
        row.outcome->addItem(QStringLiteral("Lost"), static_cast<int>(Result::Lost));
        row.outcome->addItem(QStringLiteral("Void"), static_cast<int>(Result::Void));
        row.caption->setBuddy(row.outcome);
        row.terms = new QComboBox(box);
        row.terms->setObjectName(QStringLiteral("termsCombo%1").arg(n));
        // The denominator of 1/d, 0 for the place-terms group's own.
        row.terms->addItem(QStringLiteral("As marked"), 0);
        for (int d = 1; d <= 10; ++d)
            row.terms->addItem(QStringLiteral("1/%1").arg(d), d);
        // 0 places: none given; 0 or 1 runners tied: no dead heat.
        row.places = NumberBox(box, QStringLiteral("placesSpin%1").arg(n), 0, 99);
        row.rule4 = NumberBox(box, QStringLiteral("rule4Spin%1").arg(n), 0, 90);
        row.deadHeatTied = NumberBox(box, QStringLiteral("deadHeatTiedSpin%1").arg(n), 0, 99);
        row.deadHeatPosition = NumberBox(box, QStringLiteral("deadHeatPositionSpin%1").arg(n), 1, 99);
    }

    m_notesBox = Box(this, QStringLiteral("settlementNotes"));
    m_notes =
        Caption(m_notesBox, QStringLiteral("As marked: the selection's Won/Placed and E/W odds groups "
                                           "decide. Places: those paid, 0 for not given. Rule 4: the "
                                           "deduction in pence. Dead heat: the runners tied (0 or 1 for "
                                           "none) and the position they tied for."));
    m_notes->setObjectName(QStringLiteral("settlementNotesText"));
    m_notes->setWordWrap(true);
    m_notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void SettlementPanel::createStakeChoices() {
    m_stakeBox = Box(this, QStringLiteral("stakeBox"));
    m_stakeIsLabel = Caption(m_stakeBox, QStringLiteral("Stake is"));
    m_stakeIs = new QComboBox(m_stakeBox);
    m_stakeIs->setObjectName(QStringLiteral("stakeIsCombo"));
    m_stakeIs->addItem(QStringLiteral("Per line"), static_cast<int>(StakeIs::PerLine));
    m_stakeIs->addItem(QStringLiteral("Total"), static_cast<int>(StakeIs::Total));
    m_stakeIsLabel->setBuddy(m_stakeIs);

    m_freeBet = new QCheckBox(QStringLiteral("Free bet"), m_stakeBox);
    m_freeBet->setObjectName(QStringLiteral("freeBetCheck"));
    m_freeBet->setFont(fonts::CaptionFont());

    m_eachWayRuleLabel = Caption(m_stakeBox, QStringLiteral("Each-way rule"));
    m_eachWayRule = new QComboBox(m_stakeBox);
    m_eachWayRule->setObjectName(QStringLiteral("eachWayRuleCombo"));
    m_eachWayRule->addItem(QStringLiteral("Win and place"), static_cast<int>(EachWayRule::WinAndPlace));
    m_eachWayRule->addItem(QStringLiteral("All each way"), static_cast<int>(EachWayRule::AllEachWay));
    m_eachWayRuleLabel->setBuddy(m_eachWayRule);

    m_newSlip = new QPushButton(QStringLiteral("&New slip"), m_stakeBox);
    m_newSlip->setObjectName(QStringLiteral("newSlipButton"));
    // Enter presses it while it has the focus, as the window's own buttons.
    m_newSlip->setAutoDefault(true);
    connect(m_newSlip, &QPushButton::clicked, this, &SettlementPanel::newSlipRequested);
}

void SettlementPanel::createComparison() {
    m_comparisonBox = Box(this, QStringLiteral("comparisonBox"));
    m_comparisonLabel = Caption(m_comparisonBox, QStringLiteral("Comparison of bets"));
    m_comparison = new QTableWidget(0, static_cast<int>(kComparisonColumns), m_comparisonBox);
    m_comparison->setObjectName(QStringLiteral("comparisonTable"));
    m_comparisonLabel->setBuddy(m_comparison);
    for (std::size_t c = 0; c < kComparisonColumns; ++c)
        m_comparison->setHorizontalHeaderItem(static_cast<int>(c),
                                              Cell(FromView(kComparisonHeadings[c]), ColumnAlignment(c)));
    // A table to read, not to edit; Tab leaves it rather than moving from cell to cell.
    m_comparison->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_comparison->setTabKeyNavigation(false);
    m_comparison->setSelectionMode(QAbstractItemView::SingleSelection);
    m_comparison->setWordWrap(false);
    m_comparison->verticalHeader()->hide();
    m_comparison->verticalHeader()->setDefaultSectionSize(m_comparison->fontMetrics().height() + 6);
    m_comparison->horizontalHeader()->setSectionsClickable(false);
    m_comparison->horizontalHeader()->setHighlightSections(false);
}

void SettlementPanel::nameForAssistiveTechnology() {
    // Qt reports a combo box's current item as its name, so each list also carries its name
    // as its description.
    const auto nameList = [](QComboBox* list, const QString& name) {
        list->setAccessibleName(name);
        list->setAccessibleDescription(name);
    };
    nameList(m_bet, QStringLiteral("Bet"));
    nameList(m_prices, QStringLiteral("Prices"));
    for (std::size_t i = 0; i < m_selections.size(); ++i) {
        const SelectionInputs& row = m_selections[i];
        const QString selection = QStringLiteral("Selection %1 ").arg(i + 1);
        nameList(row.outcome, selection + QStringLiteral("outcome"));
        nameList(row.terms, selection + QStringLiteral("terms"));
        row.places->setAccessibleName(selection + QStringLiteral("places"));
        row.rule4->setAccessibleName(selection + QStringLiteral("Rule 4"));
        row.deadHeatTied->setAccessibleName(selection + QStringLiteral("dead heat"));
        row.deadHeatPosition->setAccessibleName(selection + QStringLiteral("dead heat position"));
    }
    nameList(m_stakeIs, QStringLiteral("Stake is"));
    m_freeBet->setAccessibleName(QStringLiteral("Free bet"));
    nameList(m_eachWayRule, QStringLiteral("Each-way rule"));
    m_newSlip->setAccessibleName(QStringLiteral("New slip"));
    m_comparison->setAccessibleName(QStringLiteral("Comparison of bets"));
}

void SettlementPanel::layOut() {
    // Each column as wide as its widest input or its heading, the same in every box.
    const SelectionInputs& first = m_selections.front();
    const std::array<QWidget*, 6> columnInputs = {first.outcome, first.terms,        first.places,
                                                  first.rule4,   first.deadHeatTied, first.deadHeatPosition};
    int captionWidth = 0;
    for (const SelectionInputs& row : m_selections)
        captionWidth = std::max(captionWidth, Width(row.caption));
    std::array<int, 6> columnWidths{};
    std::array<int, 6> columnLefts{};
    int left = kMargin + captionWidth + kGap;
    for (std::size_t c = 0; c < columnInputs.size(); ++c) {
        int width = Width(columnInputs[c]);
        for (const std::vector<QLabel*>& headings : m_headings)
            width = std::max(width, Width(headings[c]));
        columnWidths[c] = width;
        columnLefts[c] = left;
        left += width + kGap;
    }
    const int rowsWidth = left - kGap + kMargin;

    // The top strip: the bet, then the prices, each after its label.
    const int captionTop = (kStripHeight - kCaptionHeight) / 2;
    const int inputTop = (kStripHeight - kInputHeight) / 2;
    int x = kMargin;
    m_betLabel->setGeometry(x, captionTop, Width(m_betLabel), kCaptionHeight);
    x += Width(m_betLabel) + kGap;
    m_bet->setGeometry(x, inputTop, Width(m_bet), kInputHeight);
    x += Width(m_bet) + 3 * kGap;
    m_pricesLabel->setGeometry(x, captionTop, Width(m_pricesLabel), kCaptionHeight);
    x += Width(m_pricesLabel) + kGap;
    m_prices->setGeometry(x, inputTop, Width(m_prices), kInputHeight);
    const int panelWidth = std::max(rowsWidth, x + Width(m_prices) + kMargin);
    // The second column shares the line of the first column's bevels.
    const int secondLeft = panelWidth - 1;
    const int secondWidth = layOutSecondColumn(secondLeft);

    m_betStrip->setGeometry(0, 0, panelWidth, kStripHeight);
    for (std::size_t b = 0; b < m_boxes.size(); ++b) {
        m_boxes[b]->setGeometry(0, kBoxTop + static_cast<int>(b) * kBoxPitch, panelWidth, kBoxHeight);
        for (std::size_t c = 0; c < columnWidths.size(); ++c)
            m_headings[b][c]->setGeometry(columnLefts[c], kHeadingTop, columnWidths[c], kCaptionHeight);
    }
    for (std::size_t i = 0; i < m_selections.size(); ++i) {
        const SelectionInputs& row = m_selections[i];
        const int top = kRowTops[i % 2];
        row.caption->setGeometry(kMargin, top + (kInputHeight - kCaptionHeight) / 2, captionWidth,
                                 kCaptionHeight);
        const std::array<QWidget*, 6> inputs = {row.outcome, row.terms,        row.places,
                                                row.rule4,   row.deadHeatTied, row.deadHeatPosition};
        for (std::size_t c = 0; c < inputs.size(); ++c)
            inputs[c]->setGeometry(columnLefts[c], top, columnWidths[c], kInputHeight);
    }
    m_notesBox->setGeometry(0, kNotesTop, panelWidth, kPanelHeight - kNotesTop);
    m_notes->setGeometry(kMargin, kMargin - 2, panelWidth - 2 * kMargin,
                         kPanelHeight - kNotesTop - 2 * kMargin + 4);

    setFixedSize(secondLeft + secondWidth, kPanelHeight);
}

int SettlementPanel::layOutSecondColumn(int left) {
    // The choices: a column of labels, then one of inputs, the lists as wide as the wider.
    const int labelWidth = std::max(Width(m_stakeIsLabel), Width(m_eachWayRuleLabel));
    const int inputLeft = kMargin + labelWidth + kGap;
    const int listWidth = std::max(Width(m_stakeIs), Width(m_eachWayRule));
    // New slip at the right of the last row.
    const int buttonWidth = std::max(kButtonWidth, Width(m_newSlip));
    const int choicesWidth = inputLeft + std::max(listWidth, Width(m_freeBet)) + kGap + buttonWidth + kMargin;

    // The table as wide as its headings and a row of the widest bet title and of amounts of
    // three figures, with room for its scroll bar, so that the widened window fits a screen
    // 1280 pixels wide; wider amounts scroll sideways.
    m_comparison->setRowCount(1);
    QString widestTitle;
    for (const BetDefinition* bet : m_bets) {
        const QString title = FromView(bet->title);
        if (m_comparison->fontMetrics().horizontalAdvance(title) >
            m_comparison->fontMetrics().horizontalAdvance(widestTitle))
            widestTitle = title;
    }
    const std::array<QString, kComparisonColumns> sample = {
        widestTitle, QStringLiteral("255"), QStringLiteral("£000.00"), QStringLiteral("£000.00"),
        QStringLiteral("-£000.00")};
    for (std::size_t c = 0; c < sample.size(); ++c)
        m_comparison->setItem(0, static_cast<int>(c), Cell(sample[c], ColumnAlignment(c)));
    m_comparison->resizeColumnsToContents();
    int tableWidth = 2 * m_comparison->frameWidth() +
                     m_comparison->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_comparison);
    for (std::size_t c = 0; c < kComparisonColumns; ++c) {
        m_columnWidths[c] = m_comparison->columnWidth(static_cast<int>(c));
        tableWidth += m_columnWidths[c];
    }
    clearComparison();
    const int width = std::max(choicesWidth, kMargin + tableWidth + kMargin);

    m_stakeBox->setGeometry(left, 0, width, kStakeBoxHeight);
    const auto labelTop = [](int row) {
        return kStakeRowTops[static_cast<std::size_t>(row)] + (kInputHeight - kCaptionHeight) / 2;
    };
    m_stakeIsLabel->setGeometry(kMargin, labelTop(0), labelWidth, kCaptionHeight);
    m_stakeIs->setGeometry(inputLeft, kStakeRowTops[0], listWidth, kInputHeight);
    m_freeBet->setGeometry(inputLeft, kStakeRowTops[1], Width(m_freeBet), kInputHeight);
    m_eachWayRuleLabel->setGeometry(kMargin, labelTop(2), labelWidth, kCaptionHeight);
    m_eachWayRule->setGeometry(inputLeft, kStakeRowTops[2], listWidth, kInputHeight);
    m_newSlip->setGeometry(width - kMargin - buttonWidth,
                           kStakeRowTops[2] + (kInputHeight - kButtonHeight) / 2, buttonWidth, kButtonHeight);

    // The comparison shares the line of the choices' bevel.
    const int comparisonTop = kStakeBoxHeight - 1;
    const int comparisonHeight = kPanelHeight - comparisonTop;
    m_comparisonBox->setGeometry(left, comparisonTop, width, comparisonHeight);
    m_comparisonLabel->setGeometry(kMargin, kHeadingTop, width - 2 * kMargin, kCaptionHeight);
    const int tableTop = kHeadingTop + kCaptionHeight + kGap;
    m_comparison->setGeometry(kMargin, tableTop, width - 2 * kMargin, comparisonHeight - tableTop - kMargin);
    return width;
}

std::vector<QWidget*> SettlementPanel::inputs() const {
    std::vector<QWidget*> order = {m_bet, m_prices};
    for (const SelectionInputs& row : m_selections) {
        order.insert(order.end(),
                     {row.outcome, row.terms, row.places, row.rule4, row.deadHeatTied, row.deadHeatPosition});
    }
    order.insert(order.end(), {m_stakeIs, m_freeBet, m_eachWayRule, m_newSlip, m_comparison});
    return order;
}

void SettlementPanel::reset() {
    // The first item of every list is its default: every fold size, fractional prices, as
    // marked, per line, win and place.
    for (QComboBox* list : {m_bet, m_prices, m_stakeIs, m_eachWayRule})
        list->setCurrentIndex(0);
    for (const SelectionInputs& row : m_selections) {
        row.outcome->setCurrentIndex(0);
        row.terms->setCurrentIndex(0);
        // No places, no Rule 4, no dead heat.
        for (QSpinBox* number : {row.places, row.rule4, row.deadHeatTied, row.deadHeatPosition})
            number->setValue(number->minimum());
    }
    m_freeBet->setChecked(false);
    clearComparison();
}

void SettlementPanel::showComparison(const std::vector<ComparisonCells>& rows) {
    m_comparison->clearContents();
    m_comparison->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < kComparisonColumns; ++c)
            m_comparison->setItem(static_cast<int>(r), static_cast<int>(c),
                                  Cell(QString::fromStdString(rows[r][c]), ColumnAlignment(c)));
    }
    // Wider where an amount needs it, never narrower than laid out.
    m_comparison->resizeColumnsToContents();
    for (std::size_t c = 0; c < kComparisonColumns; ++c) {
        const int column = static_cast<int>(c);
        m_comparison->setColumnWidth(column, std::max(m_comparison->columnWidth(column), m_columnWidths[c]));
    }
}

void SettlementPanel::clearComparison() {
    m_comparison->clearContents();
    m_comparison->setRowCount(0);
    for (std::size_t c = 0; c < kComparisonColumns; ++c)
        m_comparison->setColumnWidth(static_cast<int>(c), m_columnWidths[c]);
}

void SettlementPanel::readInto(Slip& slip) const {
    // Every fold size is the slip without a bet, as the window settles it alone.
    const BetDefinition* bet = m_bets[static_cast<std::size_t>(std::max(m_bet->currentIndex(), 0))];
    slip.bet = bet == &DefaultBet() ? nullptr : bet;
    slip.stakeIs = static_cast<StakeIs>(m_stakeIs->currentData().toInt());
    slip.freeBet = m_freeBet->isChecked();
    slip.eachWayRule = static_cast<EachWayRule>(m_eachWayRule->currentData().toInt());
    const auto format = static_cast<PriceFormat>(m_prices->currentData().toInt());
    for (std::size_t i = 0; i < m_selections.size(); ++i) {
        if (!slip.selections[i])
            continue;
        Selection& selection = *slip.selections[i];
        const SelectionInputs& row = m_selections[i];
        selection.format = format;
        if (const int outcome = row.outcome->currentData().toInt(); outcome != kAsMarked)
            selection.result = static_cast<Result>(outcome);
        if (const int denominator = row.terms->currentData().toInt(); denominator > 0)
            selection.terms = PlaceTerms{1, denominator};
        if (row.places->value() > 0)
            selection.places = row.places->value();
        selection.rule4Pence = row.rule4->value();
        if (row.deadHeatTied->value() >= 2)
            selection.deadHeat = DeadHeat{row.deadHeatTied->value(), row.deadHeatPosition->value()};
    }
}

} // namespace tallimo
