#include "ui/SettlementPanel.h"

#include "cli/RuleProfiles.h"
#include "engine/Bets.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace tallimo {
namespace {

// The height of the window's own layout, which the panel stands beside.
constexpr int kPanelHeight = 443;
// Inside the boxes: the margins and the space between neighbours.
constexpr int kMargin = 6;
constexpr int kGap = 4;
// Between the rows of selections.
constexpr int kRowGap = 2;
// A button as the window's own: 75 x 25 at least.
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
// The explanation's height in lines of text.
constexpr int kExplanationLines = 4;

// The outcome list's item data: the Result of "Lost", "Void" and "Pending", and this for "As
// marked", which leaves the result to the Won/Placed group.
constexpr int kAsMarked = -1;

// The Rules list's item data beside the profiles' names: none, and a file to choose.
const QString kNoRules = QStringLiteral("");
const QString kRulesFromFile = QStringLiteral("\x01file");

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

QGridLayout* Grid(QWidget* box, int rowSpacing = kGap) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid->setHorizontalSpacing(kGap + 2);
    grid->setVerticalSpacing(rowSpacing);
    return grid;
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

// The withdrawn runners' prices of a list as typed: each between the separators, the spaces
// around it left out, empty ones dropped.
std::vector<std::string> PriceList(const QString& text, char separator) {
    std::vector<std::string> prices;
    for (const QString& price : text.split(QLatin1Char(separator))) {
        const QString trimmed = price.trimmed();
        if (!trimmed.isEmpty())
            prices.push_back(trimmed.toStdString());
    }
    return prices;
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
    m_bet = new QComboBox(this);
    m_bet->setObjectName(QStringLiteral("betCombo"));
    for (const BetDefinition* bet : m_bets)
        m_bet->addItem(FromView(bet->title));

    m_prices = new QComboBox(this);
    m_prices->setObjectName(QStringLiteral("pricesCombo"));
    m_prices->addItem(QStringLiteral("Fractional"), static_cast<int>(PriceFormat::Fractional));
    m_prices->addItem(QStringLiteral("Decimal"), static_cast<int>(PriceFormat::Decimal));
    m_prices->addItem(QStringLiteral("American"), static_cast<int>(PriceFormat::American));

    m_rules = new QComboBox(this);
    m_rules->setObjectName(QStringLiteral("rulesCombo"));
    listRuleProfiles();
    connect(m_rules, &QComboBox::currentIndexChanged, this, &SettlementPanel::chooseRules);

    m_bestOdds = new QCheckBox(QStringLiteral("Best odds guaranteed"), this);
    m_bestOdds->setObjectName(QStringLiteral("bestOddsCheck"));
    m_bestOdds->setFont(fonts::CaptionFont());

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("selectionTabs"));
    m_tabs->tabBar()->setFont(fonts::CaptionFont());
    m_tabs->addTab(createOutcomeTab(), QStringLiteral("Outcome"));
    m_tabs->addTab(createRaceTab(), QStringLiteral("Race"));

    m_notes =
        Caption(this, QStringLiteral("As marked: the selection's Won/Placed and E/W odds groups decide. "
                                     "Places: those paid, 0 for not given. Rule 4: the deduction in "
                                     "pence. Dead heat: the runners tied (0 or 1 for none) and the "
                                     "position they tied for. Race: the SP, the runners that started "
                                     "(0 for not given), and the withdrawn runners' prices, comma "
                                     "separated."));
    m_notes->setObjectName(QStringLiteral("settlementNotesText"));
    m_notes->setWordWrap(true);
    m_notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QWidget* SettlementPanel::createOutcomeTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("outcomeTab"));
    QGridLayout* grid = Grid(tab, kRowGap);
    int column = 1;
    for (const char* heading : {"Outcome", "Terms", "Places", "Rule 4", "Dead heat", "Position"})
        grid->addWidget(Caption(tab, QString::fromLatin1(heading)), 0, column++);
    for (std::size_t i = 0; i < m_selections.size(); ++i) {
        const QString n = QString::number(i + 1);
        const int row = static_cast<int>(i) + 1;
        SelectionInputs& inputs = m_selections[i];
        // Alt and the selection's number reach its row's first input.
        inputs.caption = Caption(tab, QStringLiteral("Selection &%1").arg(n));
        inputs.outcome = new QComboBox(tab);
        inputs.outcome->setObjectName(QStringLiteral("outcomeCombo%1").arg(n));
        inputs.outcome->addItem(QStringLiteral("As marked"), kAsMarked);
        inputs.outcome->addItem(QStringLiteral("Lost"), static_cast<int>(Result::Lost));
        inputs.outcome->addItem(QStringLiteral("Void"), static_cast<int>(Result::Void));
        inputs.outcome->addItem(QStringLiteral("Pending"), static_cast<int>(Result::Pending));
        inputs.caption->setBuddy(inputs.outcome);
        inputs.terms = new QComboBox(tab);
        inputs.terms->setObjectName(QStringLiteral("termsCombo%1").arg(n));
        // The denominator of 1/d, 0 for the place-terms group's own.
        inputs.terms->addItem(QStringLiteral("As marked"), 0);
        for (int d = 1; d <= 10; ++d)
            inputs.terms->addItem(QStringLiteral("1/%1").arg(d), d);
        // 0 places: none given; 0 or 1 runners tied: no dead heat.
        inputs.places = NumberBox(tab, QStringLiteral("placesSpin%1").arg(n), 0, 99);
        inputs.rule4 = NumberBox(tab, QStringLiteral("rule4Spin%1").arg(n), 0, 90);
        inputs.deadHeatTied = NumberBox(tab, QStringLiteral("deadHeatTiedSpin%1").arg(n), 0, 99);
        inputs.deadHeatPosition = NumberBox(tab, QStringLiteral("deadHeatPositionSpin%1").arg(n), 1, 99);
        column = 0;
        for (QWidget* widget :
             std::initializer_list<QWidget*>{inputs.caption, inputs.outcome, inputs.terms, inputs.places,
                                             inputs.rule4, inputs.deadHeatTied, inputs.deadHeatPosition})
            grid->addWidget(widget, row, column++);
    }
    grid->setRowStretch(static_cast<int>(m_selections.size()) + 1, 1);
    return tab;
}

QWidget* SettlementPanel::createRaceTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("raceTab"));
    QGridLayout* grid = Grid(tab, kRowGap);
    int column = 1;
    for (const char* heading : {"SP", "Runners", "Handicap", "Withdrawn"})
        grid->addWidget(Caption(tab, QString::fromLatin1(heading)), 0, column++);
    for (std::size_t i = 0; i < m_selections.size(); ++i) {
        const QString n = QString::number(i + 1);
        const int row = static_cast<int>(i) + 1;
        SelectionInputs& inputs = m_selections[i];
        // The same keys reach the row of this tab while it is shown: a hidden label's key is
        // not in force.
        inputs.raceCaption = Caption(tab, QStringLiteral("Selection &%1").arg(n));
        inputs.startingPrice = new QLineEdit(tab);
        inputs.startingPrice->setObjectName(QStringLiteral("spEdit%1").arg(n));
        inputs.startingPrice->setMaxLength(std::numeric_limits<int>::max());
        inputs.raceCaption->setBuddy(inputs.startingPrice);
        // 0 runners: none given.
        inputs.runners = NumberBox(tab, QStringLiteral("runnersSpin%1").arg(n), 0, 99);
        inputs.handicap = new QCheckBox(tab);
        inputs.handicap->setObjectName(QStringLiteral("handicapCheck%1").arg(n));
        inputs.withdrawn = new QLineEdit(tab);
        inputs.withdrawn->setObjectName(QStringLiteral("withdrawnEdit%1").arg(n));
        inputs.withdrawn->setMaxLength(std::numeric_limits<int>::max());
        grid->addWidget(inputs.raceCaption, row, 0);
        grid->addWidget(inputs.startingPrice, row, 1);
        grid->addWidget(inputs.runners, row, 2);
        grid->addWidget(inputs.handicap, row, 3, Qt::AlignHCenter);
        grid->addWidget(inputs.withdrawn, row, 4);
    }
    // The SP as wide as a price, the withdrawn prices taking the rest.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(static_cast<int>(m_selections.size()) + 1, 1);
    return tab;
}

void SettlementPanel::createStakeChoices() {
    m_stakeIs = new QComboBox(this);
    m_stakeIs->setObjectName(QStringLiteral("stakeIsCombo"));
    m_stakeIs->addItem(QStringLiteral("Per line"), static_cast<int>(StakeIs::PerLine));
    m_stakeIs->addItem(QStringLiteral("Total"), static_cast<int>(StakeIs::Total));

    m_freeBet = new QCheckBox(QStringLiteral("Free bet"), this);
    m_freeBet->setObjectName(QStringLiteral("freeBetCheck"));
    m_freeBet->setFont(fonts::CaptionFont());

    m_eachWayRule = new QComboBox(this);
    m_eachWayRule->setObjectName(QStringLiteral("eachWayRuleCombo"));
    m_eachWayRule->addItem(QStringLiteral("Win and place"), static_cast<int>(EachWayRule::WinAndPlace));
    m_eachWayRule->addItem(QStringLiteral("All each way"), static_cast<int>(EachWayRule::AllEachWay));

    m_rounding = new QComboBox(this);
    m_rounding->setObjectName(QStringLiteral("roundingCombo"));
    m_rounding->addItem(QStringLiteral("To the nearest penny"), static_cast<int>(Rounding::Nearest));
    m_rounding->addItem(QStringLiteral("Fractions dropped"), static_cast<int>(Rounding::Down));

    m_paid = new QLineEdit(this);
    m_paid->setObjectName(QStringLiteral("paidEdit"));
    m_paid->setMaxLength(std::numeric_limits<int>::max());

    m_newSlip = new QPushButton(QStringLiteral("&New slip"), this);
    m_newSlip->setObjectName(QStringLiteral("newSlipButton"));
    // Enter presses it while it has the focus, as the window's own buttons.
    m_newSlip->setAutoDefault(true);
    m_newSlip->setMinimumWidth(kButtonWidth);
    m_newSlip->setFixedHeight(kButtonHeight);
    connect(m_newSlip, &QPushButton::clicked, this, &SettlementPanel::newSlipRequested);
}

void SettlementPanel::createComparison() {
    m_comparison = new QTableWidget(0, static_cast<int>(kComparisonColumns), this);
    m_comparison->setObjectName(QStringLiteral("comparisonTable"));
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

    m_explanation = new QPlainTextEdit(this);
    m_explanation->setObjectName(QStringLiteral("explanationText"));
    m_explanation->setReadOnly(true);
    // Tab leaves it, as it does every other input.
    m_explanation->setTabChangesFocus(true);
    m_explanation->setFont(fonts::CaptionFont());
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
    nameList(m_rules, QStringLiteral("Rules"));
    m_tabs->tabBar()->setAccessibleName(QStringLiteral("Selection tabs"));
    m_bestOdds->setAccessibleName(QStringLiteral("Best odds guaranteed"));
    for (std::size_t i = 0; i < m_selections.size(); ++i) {
        const SelectionInputs& row = m_selections[i];
        const QString selection = QStringLiteral("Selection %1 ").arg(i + 1);
        nameList(row.outcome, selection + QStringLiteral("outcome"));
        nameList(row.terms, selection + QStringLiteral("terms"));
        row.places->setAccessibleName(selection + QStringLiteral("places"));
        row.rule4->setAccessibleName(selection + QStringLiteral("Rule 4"));
        row.deadHeatTied->setAccessibleName(selection + QStringLiteral("dead heat"));
        row.deadHeatPosition->setAccessibleName(selection + QStringLiteral("dead heat position"));
        row.startingPrice->setAccessibleName(selection + QStringLiteral("SP"));
        row.runners->setAccessibleName(selection + QStringLiteral("runners"));
        row.handicap->setAccessibleName(selection + QStringLiteral("handicap"));
        row.withdrawn->setAccessibleName(selection + QStringLiteral("withdrawn"));
    }
    nameList(m_stakeIs, QStringLiteral("Stake is"));
    m_freeBet->setAccessibleName(QStringLiteral("Free bet"));
    nameList(m_eachWayRule, QStringLiteral("Each-way rule"));
    nameList(m_rounding, QStringLiteral("Rounding"));
    m_paid->setAccessibleName(QStringLiteral("Paid"));
    m_newSlip->setAccessibleName(QStringLiteral("New slip"));
    m_comparison->setAccessibleName(QStringLiteral("Comparison of bets"));
    m_explanation->setAccessibleName(QStringLiteral("Explanation"));
}

void SettlementPanel::layOut() {
    // The first column: the bet, the prices and the rules; the selections' tabs; the notes.
    QFrame* top = Box(this, QStringLiteral("betStrip"));
    QGridLayout* topGrid = Grid(top);
    const auto labelled = [](QGridLayout* grid, QWidget* parent, const QString& text, QWidget* input, int row,
                             int column) {
        QLabel* label = Caption(parent, text);
        label->setBuddy(input);
        grid->addWidget(label, row, column);
        grid->addWidget(input, row, column + 1);
    };
    labelled(topGrid, top, QStringLiteral("Bet"), m_bet, 0, 0);
    labelled(topGrid, top, QStringLiteral("Prices"), m_prices, 0, 2);
    labelled(topGrid, top, QStringLiteral("Rules"), m_rules, 1, 0);
    topGrid->addWidget(m_bestOdds, 1, 2, 1, 2);
    topGrid->setColumnStretch(1, 1);
    topGrid->setColumnStretch(3, 1);

    QFrame* notes = Box(this, QStringLiteral("settlementNotes"));
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->setContentsMargins(kMargin, kMargin - 2, kMargin, kMargin - 2);
    notesLayout->addWidget(m_notes);

    auto* first = new QVBoxLayout;
    first->setSpacing(kGap);
    first->addWidget(top);
    first->addWidget(m_tabs, 1);
    first->addWidget(notes);

    // The second column: the stake's choices and New slip; the comparison; the explanation.
    QFrame* stake = Box(this, QStringLiteral("stakeBox"));
    QGridLayout* stakeGrid = Grid(stake);
    labelled(stakeGrid, stake, QStringLiteral("Stake is"), m_stakeIs, 0, 0);
    stakeGrid->addWidget(m_freeBet, 1, 1);
    labelled(stakeGrid, stake, QStringLiteral("Each-way rule"), m_eachWayRule, 2, 0);
    labelled(stakeGrid, stake, QStringLiteral("Rounding"), m_rounding, 3, 0);
    labelled(stakeGrid, stake, QStringLiteral("Paid"), m_paid, 4, 0);
    // New slip below the choices, at the right, as a dialog's buttons stand.
    stakeGrid->addWidget(m_newSlip, 5, 1, Qt::AlignRight);

    QFrame* comparison = Box(this, QStringLiteral("comparisonBox"));
    auto* comparisonLayout = new QVBoxLayout(comparison);
    comparisonLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    comparisonLayout->setSpacing(kGap);
    QLabel* comparisonLabel = Caption(comparison, QStringLiteral("Comparison of bets"));
    comparisonLabel->setBuddy(m_comparison);
    comparisonLayout->addWidget(comparisonLabel);
    comparisonLayout->addWidget(m_comparison, 1);

    QFrame* explanation = Box(this, QStringLiteral("explanationBox"));
    auto* explanationLayout = new QVBoxLayout(explanation);
    explanationLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    explanationLayout->setSpacing(kGap);
    QLabel* explanationLabel = Caption(explanation, QStringLiteral("Explanation"));
    explanationLabel->setBuddy(m_explanation);
    explanationLayout->addWidget(explanationLabel);
    explanationLayout->addWidget(m_explanation);
    m_explanation->setFixedHeight(m_explanation->fontMetrics().lineSpacing() * kExplanationLines +
                                  2 * (m_explanation->frameWidth() + 4));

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
    m_comparison->setMinimumWidth(tableWidth);
    m_comparison->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* second = new QVBoxLayout;
    second->setSpacing(kGap);
    second->addWidget(stake);
    second->addWidget(comparison, 1);
    second->addWidget(explanation);

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(kGap, kGap, kGap, kGap);
    columns->setSpacing(kGap);
    columns->addLayout(first);
    columns->addLayout(second);
    // As wide as its columns need, as high as the window's own layout.
    setFixedSize(columns->sizeHint().width(), kPanelHeight);
}

void SettlementPanel::listRuleProfiles() {
    const QSignalBlocker quiet(m_rules);
    m_rules->clear();
    m_rules->addItem(QStringLiteral("None"), kNoRules);
    for (const std::string& name : cli::InstalledRuleProfiles())
        m_rules->addItem(QString::fromStdString(name), QString::fromStdString(name));
    m_rules->addItem(QStringLiteral("From file…"), kRulesFromFile);
    m_rulesIndex = 0;
}

void SettlementPanel::chooseRules(int index) {
    const QString data = m_rules->itemData(index).toString();
    if (data == kNoRules) {
        m_profileRules.reset();
        m_rulesIndex = index;
        return;
    }
    // The list goes back to the rules it held when the choice comes to nothing.
    const auto keepRules = [this] {
        const QSignalBlocker quiet(m_rules);
        m_rules->setCurrentIndex(m_rulesIndex);
    };
    std::string message;
    std::optional<cli::RuleProfile> profile;
    QString label = data;
    if (data == kRulesFromFile) {
        const std::optional<QString> file = Dialogs::current().askOpenFileName(
            this, QStringLiteral("Rules"), QStringLiteral("Rule profiles (*.json);;All files (*)"));
        if (!file) {
            keepRules();
            return;
        }
        profile = cli::LoadRuleProfileFile(file->toStdString(), message);
        label = *file;
    } else {
        profile = cli::LoadRuleProfile(data.toStdString(), message);
    }
    if (!profile) {
        keepRules();
        Dialogs::current().showPrompt(QString::fromStdString(message));
        return;
    }
    if (data == kRulesFromFile) {
        // The file chosen stays in the list, before "From file…", to be chosen again.
        const QSignalBlocker quiet(m_rules);
        index = m_rules->count() - 1;
        m_rules->insertItem(index, label, label);
        m_rules->setCurrentIndex(index);
    }
    m_profileRules = profile->rules;
    m_rulesIndex = index;
    m_bestOdds->setChecked(m_profileRules->bestOdds);
    if (m_profileRules->rounding)
        m_rounding->setCurrentIndex(m_rounding->findData(static_cast<int>(*m_profileRules->rounding)));
    if (m_profileRules->eachWayRule)
        m_eachWayRule->setCurrentIndex(
            m_eachWayRule->findData(static_cast<int>(*m_profileRules->eachWayRule)));
}

std::vector<QWidget*> SettlementPanel::inputs() const {
    std::vector<QWidget*> order = {m_bet, m_prices, m_rules, m_bestOdds, m_tabs->tabBar()};
    for (const SelectionInputs& row : m_selections) {
        order.insert(order.end(),
                     {row.outcome, row.terms, row.places, row.rule4, row.deadHeatTied, row.deadHeatPosition});
    }
    for (const SelectionInputs& row : m_selections)
        order.insert(order.end(), {row.startingPrice, row.runners, row.handicap, row.withdrawn});
    order.insert(order.end(), {m_stakeIs, m_freeBet, m_eachWayRule, m_rounding, m_paid, m_newSlip,
                               m_comparison, m_explanation});
    return order;
}

void SettlementPanel::reset() {
    // The first item of every list is its default: every fold size, fractional prices, no
    // rules, as marked, per line, win and place, to the nearest penny.
    for (QComboBox* list : {m_bet, m_prices, m_stakeIs, m_eachWayRule, m_rounding})
        list->setCurrentIndex(0);
    // No rules, and the profiles that are installed now.
    listRuleProfiles();
    m_profileRules.reset();
    for (const SelectionInputs& row : m_selections) {
        row.outcome->setCurrentIndex(0);
        row.terms->setCurrentIndex(0);
        // No places, no Rule 4, no dead heat, no runners.
        for (QSpinBox* number : {row.places, row.rule4, row.deadHeatTied, row.deadHeatPosition, row.runners})
            number->setValue(number->minimum());
        row.startingPrice->clear();
        row.withdrawn->clear();
        row.handicap->setChecked(false);
    }
    for (QCheckBox* check : {m_bestOdds, m_freeBet})
        check->setChecked(false);
    m_paid->clear();
    m_tabs->setCurrentIndex(0);
    clearComparison();
    m_explanation->clear();
}

void SettlementPanel::showTab(int tab) {
    m_tabs->setCurrentIndex(tab);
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

void SettlementPanel::showExplanation(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    m_explanation->setPlainText(text.join(QLatin1Char('\n')));
}

QString SettlementPanel::paidText() const {
    return m_paid->text();
}

void SettlementPanel::readInto(Slip& slip, char listSeparator) const {
    // Every fold size is the slip without a bet, as the window settles it alone.
    const BetDefinition* bet = m_bets[static_cast<std::size_t>(std::max(m_bet->currentIndex(), 0))];
    slip.bet = bet == &DefaultBet() ? nullptr : bet;
    if (m_profileRules)
        slip.rules = *m_profileRules;
    // The panel's own choices are the slip's: the profile has set them when it was chosen.
    slip.rules.bestOdds = m_bestOdds->isChecked();
    slip.stakeIs = static_cast<StakeIs>(m_stakeIs->currentData().toInt());
    slip.freeBet = m_freeBet->isChecked();
    slip.eachWayRule = static_cast<EachWayRule>(m_eachWayRule->currentData().toInt());
    slip.rounding = static_cast<Rounding>(m_rounding->currentData().toInt());
    const auto format = static_cast<PriceFormat>(m_prices->currentData().toInt());
    for (std::size_t i = 0; i < m_selections.size(); ++i) {
        if (!slip.selections[i])
            continue;
        Selection& selection = *slip.selections[i];
        const SelectionInputs& row = m_selections[i];
        selection.format = format;
        if (const int outcome = row.outcome->currentData().toInt(); outcome != kAsMarked)
            selection.result = static_cast<Result>(outcome);
        if (const int denominator = row.terms->currentData().toInt(); denominator > 0) {
            selection.terms = PlaceTerms{1, denominator};
            selection.termsGiven = true;
        }
        if (row.places->value() > 0)
            selection.places = row.places->value();
        selection.rule4Pence = row.rule4->value();
        if (row.deadHeatTied->value() >= 2)
            selection.deadHeat = DeadHeat{row.deadHeatTied->value(), row.deadHeatPosition->value()};
        selection.startingPrice = row.startingPrice->text().toStdString();
        if (row.runners->value() > 0)
            selection.runners = row.runners->value();
        selection.handicap = row.handicap->isChecked();
        selection.withdrawn = PriceList(row.withdrawn->text(), listSeparator);
    }
}

} // namespace tallimo
