// The calculator window's settlement panel: the Settle button that shows and hides it, its
// inputs and their names, the reports it settles (the same text as tallimo-cli's for the
// same slip), its messages, and the window left exactly as it is without it.
#include "tests/support/LayoutChecks.h"
#include "tests/support/SettlementEntry.h"
#include "tests/support/WindowsFixture.h"

#include "cli/CliApp.h"
#include "engine/Bets.h"
#include "engine/PriceParsing.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace tallimo::test {
namespace {

RegionalSettings Pounds() {
    RegionalSettings region;
    region.currencySymbol = "£";
    return region;
}

struct CliOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// tallimo-cli's text output for the slip, read in the same region as the window's.
CliOutcome RunTallimoCli(const std::string& slip, const std::vector<std::string>& arguments = {}) {
    std::istringstream in(slip);
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::RunCli(arguments, in, out, err, Pounds());
    return {status, out.str(), err.str()};
}

// Both windows in pounds, with every box recorded.
class SettlementPanelTest : public ::testing::Test {
protected:
    SettlementPanelTest() { ForgetEndRequest(); }
    ~SettlementPanelTest() override { ForgetEndRequest(); }

    template <class Widget>
    Widget* control(const QString& name) {
        return Control<Widget>(calculator, name);
    }
    template <class Widget>
    Widget* control(const char* name) {
        return control<Widget>(QString::fromLatin1(name));
    }
    QWidget* panel() { return control<QWidget>("settlementPanel"); }
    QTableWidget* comparison() {
        return Input<QTableWidget>(calculator, QStringLiteral("Comparison of bets"));
    }
    void pressCalculate() { control<QPushButton>("calculateButton")->click(); }
    QTextEdit* reportView() { return Control<QTextEdit>(results, QStringLiteral("reportView")); }
    QString report() { return reportView()->toPlainText(); }

    // Saves the report through the results window's Save into a new file and returns its bytes.
    QByteArray savedReport() {
        const QString file = folder.filePath(QStringLiteral("report%1.rtf").arg(++m_saves));
        dialogs.saveAnswers.push_back(SaveFileAnswer{file, QStringLiteral("Rich Text Format (*.rtf)")});
        Control<QPushButton>(results, QStringLiteral("saveButton"))->click();
        QFile saved(file);
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly)) << file.toStdString();
        return saved.readAll();
    }

    FakeDialogs dialogs;
    QTemporaryDir folder;
    ResultsWindow results;
    CalculatorWindow calculator{results, Pounds()};

private:
    int m_saves = 0;
};

// ---------------------------------------------------------------------------------------
// The Settle button and the window around the panel.

TEST_F(SettlementPanelTest, SettleStandsBelowTheBetModeInTheButtonPanelAsACheckableButton) {
    auto* settle = SettleButton(calculator);
    ASSERT_NE(settle, nullptr);
    // Alt+S presses it.
    EXPECT_EQ(settle->text(), QStringLiteral("&Settle"));
    EXPECT_TRUE(settle->isCheckable());
    EXPECT_FALSE(settle->isChecked());
    EXPECT_FALSE(settle->isDefault());
    auto* buttons = control<QWidget>("controlPanel");
    EXPECT_EQ(settle->parentWidget(), buttons);
    EXPECT_GE(settle->y(), control<QWidget>("modeGroup")->geometry().bottom());
    EXPECT_TRUE(buttons->rect().contains(settle->geometry()));
    // Not even built until Settle is first pressed.
    EXPECT_EQ(calculator.findChild<QWidget*>(QStringLiteral("settlementPanel")), nullptr);
}

// The geometry of each named control of the window outside the panel, if it is built yet.
std::map<std::string, QRect> OwnControls(const QWidget& window) {
    const auto* panel = window.findChild<QWidget*>(QStringLiteral("settlementPanel"));
    std::map<std::string, QRect> geometries;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // A list's drop-down is a window of its own.
        if (!widget->objectName().isEmpty() && widget != panel && widget->window() == &window &&
            (panel == nullptr || !panel->isAncestorOf(widget)))
            geometries[widget->objectName().toStdString()] = widget->geometry();
    }
    return geometries;
}

TEST_F(SettlementPanelTest, SettleWidensTheWindowByThePanelAndNarrowsItBackMovingNoControl) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    const std::map<std::string, QRect> before = OwnControls(calculator);
    ASSERT_GT(before.size(), 40U);

    SettleButton(calculator)->click();
    const int width = panel()->width();
    EXPECT_GT(width, 300);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->geometry(), QRect(549, 0, width, 443));
    EXPECT_EQ(calculator.size(), QSize(549 + width, 443));
    // Still of one fixed size.
    EXPECT_EQ(calculator.minimumSize(), calculator.maximumSize());
    EXPECT_EQ(OwnControls(calculator), before);

    SettleButton(calculator)->click();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(calculator.size(), QSize(549, 443));
    EXPECT_EQ(calculator.minimumSize(), QSize(549, 443));
    EXPECT_EQ(calculator.maximumSize(), QSize(549, 443));
    EXPECT_EQ(OwnControls(calculator), before);
}

TEST_F(SettlementPanelTest, OpenPanelHasEveryTextInItsBoxAndNoOverlapOnEitherTabAndFitsTheScreen) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    OpenSettlementPanel(calculator);
    // A screen 1280 pixels wide holds the widened window.
    EXPECT_LE(calculator.width(), 1280);
    auto* tabs = control<QTabWidget>("selectionTabs");
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        ExpectTextsFitTheirBoxes(calculator);
        ExpectNoOverlaps(calculator);
        // Every input of the tab shown lies inside the panel.
        for (QWidget* input : tabs->currentWidget()->findChildren<QWidget*>()) {
            if (input->accessibleName().isEmpty())
                continue;
            EXPECT_TRUE(panel()->rect().contains(QRect(input->mapTo(panel(), QPoint()), input->size())))
                << input->accessibleName().toStdString();
        }
    }
}

TEST_F(SettlementPanelTest, TabGoesFromSettleThroughThePanelAndBackToCalculate) {
    // The Race tab's inputs are not reached while the Outcome tab shows.
    QStringList expected = {QStringLiteral("Settlement"),
                            QStringLiteral("Bet"),
                            QStringLiteral("Prices"),
                            QStringLiteral("Rules"),
                            QStringLiteral("Best odds guaranteed"),
                            QStringLiteral("Selection tabs")};
    for (int n = 1; n <= 8; ++n) {
        for (const char* field : {"outcome", "terms", "places", "Rule 4", "dead heat", "dead heat position"})
            expected << QStringLiteral("Selection %1 %2").arg(n).arg(QString::fromLatin1(field));
    }
    expected << QStringLiteral("Stake is") << QStringLiteral("Free bet") << QStringLiteral("Each-way rule")
             << QStringLiteral("Rounding") << QStringLiteral("Paid") << QStringLiteral("New slip")
             << QStringLiteral("Comparison of bets") << QStringLiteral("Explanation")
             << QStringLiteral("calculateButton");

    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calculator));
    OpenSettlementPanel(calculator);
    SettleButton(calculator)->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // A spin box's focus is on its edit.
        QWidget* input =
            qobject_cast<QAbstractSpinBox*>(focus->parentWidget()) != nullptr ? focus->parentWidget() : focus;
        visited << (input->accessibleName().isEmpty() ? input->objectName() : input->accessibleName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(visited, expected) << visited.join(QLatin1Char('|')).toStdString();
}

// ---------------------------------------------------------------------------------------
// The inputs, their items and their names.

QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; list != nullptr && i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

TEST_F(SettlementPanelTest, BetListOffersEveryFoldSizeFirstThenTheEnginesBetsInOrder) {
    const QStringList named = {"Singles",  "Accumulator", "Trixie", "Patent",   "Yankee",      "Lucky 15",
                               "Canadian", "Lucky 31",    "Heinz",  "Lucky 63", "Super Heinz", "Goliath"};
    QStringList expected = {QStringLiteral("All combinations")};
    for (const BetDefinition& bet : Bets()) {
        if (&bet != &DefaultBet())
            expected << FromView(bet.title);
    }
    OpenSettlementPanel(calculator);
    auto* bet = Input<QComboBox>(calculator, QStringLiteral("Bet"));
    EXPECT_EQ(Items(bet), expected);
    EXPECT_EQ(Items(bet).mid(1, named.size()), named);
    EXPECT_EQ(bet->currentText(), QStringLiteral("All combinations"));
}

TEST_F(SettlementPanelTest, ListsAndNumbersStartAtTheirDefaults) {
    OpenSettlementPanel(calculator);
    auto* prices = Input<QComboBox>(calculator, QStringLiteral("Prices"));
    EXPECT_EQ(Items(prices), (QStringList{"Fractional", "Decimal", "American"}));
    EXPECT_EQ(prices->currentText(), QStringLiteral("Fractional"));
    QStringList terms = {QStringLiteral("As marked")};
    for (int d = 1; d <= 10; ++d)
        terms << QStringLiteral("1/%1").arg(d);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const QString selection = QStringLiteral("Selection %1 ").arg(n);
        auto* outcome = Input<QComboBox>(calculator, selection + QStringLiteral("outcome"));
        EXPECT_EQ(Items(outcome), (QStringList{"As marked", "Lost", "Void", "Pending"}));
        EXPECT_EQ(outcome->currentText(), QStringLiteral("As marked"));
        auto* termsList = Input<QComboBox>(calculator, selection + QStringLiteral("terms"));
        EXPECT_EQ(Items(termsList), terms);
        EXPECT_EQ(termsList->currentIndex(), 0);
        EXPECT_EQ(Input<QSpinBox>(calculator, selection + QStringLiteral("places"))->value(), 0);
        EXPECT_EQ(Input<QSpinBox>(calculator, selection + QStringLiteral("Rule 4"))->value(), 0);
        EXPECT_EQ(Input<QSpinBox>(calculator, selection + QStringLiteral("Rule 4"))->maximum(), 90);
        EXPECT_LE(Input<QSpinBox>(calculator, selection + QStringLiteral("dead heat"))->value(), 1);
        EXPECT_TRUE(Input<QLineEdit>(calculator, selection + QStringLiteral("SP"))->text().isEmpty());
        EXPECT_EQ(Input<QSpinBox>(calculator, selection + QStringLiteral("runners"))->value(), 0);
        EXPECT_FALSE(Input<QCheckBox>(calculator, selection + QStringLiteral("handicap"))->isChecked());
        EXPECT_TRUE(Input<QLineEdit>(calculator, selection + QStringLiteral("withdrawn"))->text().isEmpty());
    }
    // No rules at first, then the profiles installed by their names, then a file to choose.
    auto* rules = Input<QComboBox>(calculator, QStringLiteral("Rules"));
    const QStringList profiles = Items(rules);
    ASSERT_GE(profiles.size(), 3);
    EXPECT_EQ(profiles.front(), QStringLiteral("None"));
    EXPECT_TRUE(profiles.contains(QStringLiteral("standard")));
    EXPECT_TRUE(profiles.contains(QStringLiteral("double-odds-lucky")));
    EXPECT_EQ(profiles.back(), QStringLiteral("From file…"));
    EXPECT_EQ(rules->currentText(), QStringLiteral("None"));
    EXPECT_FALSE(Input<QCheckBox>(calculator, QStringLiteral("Best odds guaranteed"))->isChecked());
    auto* rounding = Input<QComboBox>(calculator, QStringLiteral("Rounding"));
    EXPECT_EQ(Items(rounding), (QStringList{"To the nearest penny", "Fractions dropped"}));
    EXPECT_EQ(rounding->currentText(), QStringLiteral("To the nearest penny"));
    EXPECT_TRUE(Input<QLineEdit>(calculator, QStringLiteral("Paid"))->text().isEmpty());
    auto* stakeIs = Input<QComboBox>(calculator, QStringLiteral("Stake is"));
    EXPECT_EQ(Items(stakeIs), (QStringList{"Per line", "Total"}));
    EXPECT_EQ(stakeIs->currentText(), QStringLiteral("Per line"));
    EXPECT_FALSE(Input<QCheckBox>(calculator, QStringLiteral("Free bet"))->isChecked());
    auto* rule = Input<QComboBox>(calculator, QStringLiteral("Each-way rule"));
    EXPECT_EQ(Items(rule), (QStringList{"Win and place", "All each way"}));
    EXPECT_EQ(rule->currentText(), QStringLiteral("Win and place"));
}

TEST_F(SettlementPanelTest, NumbersTakeTypedText) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calculator));
    OpenSettlementPanel(calculator);
    auto* rule4 = Input<QSpinBox>(calculator, QStringLiteral("Selection 3 Rule 4"));
    rule4->setFocus(Qt::TabFocusReason);
    rule4->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15"));
    EXPECT_EQ(rule4->value(), 15);
    // Past 90 pence the box takes no more digits.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    EXPECT_EQ(rule4->value(), 15);
}

// What a screen reader finds: every input of the panel reached from the window by its name,
// a list by its description too, since Qt names a list after its current item.
TEST_F(SettlementPanelTest, ScreenReaderFindsEveryInputByItsNameAndTheReportView) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    OpenSettlementPanel(calculator);
    QSet<QObject*> reached;
    std::vector<QAccessibleInterface*> pending = {QAccessible::queryAccessibleInterface(&calculator)};
    while (!pending.empty()) {
        QAccessibleInterface* node = pending.back();
        pending.pop_back();
        if (node == nullptr || !node->isValid())
            continue;
        reached.insert(node->object());
        for (int i = 0; i < node->childCount(); ++i)
            pending.push_back(node->child(i));
    }

    QStringList lists = {QStringLiteral("Bet"), QStringLiteral("Prices"), QStringLiteral("Stake is"),
                         QStringLiteral("Each-way rule")};
    QStringList numbers;
    for (int n = 1; n <= 8; ++n) {
        const QString selection = QStringLiteral("Selection %1 ").arg(n);
        lists << selection + QStringLiteral("outcome") << selection + QStringLiteral("terms");
        numbers << selection + QStringLiteral("places") << selection + QStringLiteral("Rule 4")
                << selection + QStringLiteral("dead heat")
                << selection + QStringLiteral("dead heat position");
    }
    for (const QString& name : lists) {
        SCOPED_TRACE(name.toStdString());
        auto* list = Input<QComboBox>(calculator, name);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(reached.contains(list));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Description), name);
    }
    for (const QString& name : numbers) {
        SCOPED_TRACE(name.toStdString());
        auto* number = Input<QSpinBox>(calculator, name);
        ASSERT_NE(number, nullptr);
        EXPECT_TRUE(reached.contains(number));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(number);
        EXPECT_EQ(node->text(QAccessible::Name), name);
        EXPECT_EQ(node->role(), QAccessible::SpinBox);
    }
    auto* settle = SettleButton(calculator);
    ASSERT_NE(settle, nullptr);
    EXPECT_TRUE(reached.contains(settle));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(settle)->text(QAccessible::Name),
              QStringLiteral("Settlement"));
    auto* freeBet = Input<QCheckBox>(calculator, QStringLiteral("Free bet"));
    ASSERT_NE(freeBet, nullptr);
    EXPECT_TRUE(reached.contains(freeBet));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(freeBet)->role(), QAccessible::CheckBox);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(freeBet)->text(QAccessible::Name),
              QStringLiteral("Free bet"));
    // The comparison is a table to read: no cell takes typing.
    auto* table = Input<QTableWidget>(calculator, QStringLiteral("Comparison of bets"));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(reached.contains(table));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(table)->role(), QAccessible::Table);
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The lists of the bet, the prices and the stake's choices also have their labels.
    for (const char* label : {"Bet", "Prices", "Stake is", "Each-way rule"}) {
        bool found = false;
        for (const QLabel* caption : panel()->findChildren<QLabel*>())
            found = found || (caption->text() == QLatin1String(label) &&
                              caption->buddy() == Input<QComboBox>(calculator, QString::fromLatin1(label)));
        EXPECT_TRUE(found) << label;
    }

    EXPECT_EQ(QAccessible::queryAccessibleInterface(reportView())->text(QAccessible::Name),
              QStringLiteral("Report"));
}

// ---------------------------------------------------------------------------------------
// Reports: the window's text is tallimo-cli's text for the same slip.

struct CliCase {
    const char* name;
    SlipEntry entry;
    // The same slip as tallimo-cli reads it.
    std::string slip;
    // The report's last line, where a published figure gives it.
    const char* betsLine = nullptr;
};

void PrintTo(const CliCase& c, std::ostream* out) {
    *out << c.name;
}

class SettledAsTallimoCli : public SettlementPanelTest, public ::testing::WithParamInterface<CliCase> {};

TEST_P(SettledAsTallimoCli, ReportIsTallimoClisTextEndingWithTheBetsLine) {
    const CliCase& c = GetParam();
    OpenSettlementPanel(calculator);
    Enter(calculator, c.entry);
    pressCalculate();
    EXPECT_TRUE(dialogs.prompts.isEmpty()) << dialogs.prompts.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(EndRequested());
    ASSERT_TRUE(results.isVisible());

    const CliOutcome cli = RunTallimoCli(c.slip);
    ASSERT_EQ(cli.status, cli::kExitReport) << cli.err;
    EXPECT_EQ(report().toStdString() + "\n", cli.out);
    const QString last = report().split(QLatin1Char('\n')).last();
    EXPECT_TRUE(last.startsWith(QStringLiteral("Bets: "))) << report().toStdString();
    if (c.betsLine != nullptr) {
        EXPECT_EQ(last.toStdString(), c.betsLine);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SettlementPanel, SettledAsTallimoCli,
    ::testing::Values(
        CliCase{"Lucky15WithALoserANonRunnerAndARule4",
                {.stake = "1",
                 .bet = "Lucky 15",
                 .selections = {{.price = "2/1"},
                                {.price = "3/1", .outcome = "Lost"},
                                {.price = "nr"},
                                {.price = "5/2", .rule4 = 15}}},
                R"({"stake": "1", "bet": "lucky15", "selections": [{"price": "2/1"},
                    {"price": "3/1", "result": "lost"}, {"price": "nr"}, {"price": "5/2", "rule4": 15}]})"},
        CliCase{"EachWayYankeeWithOneThirdTermsAPlaceDeadHeatAndAVoid",
                {.stake = "0.50",
                 .eachWay = true,
                 .bet = "Yankee",
                 .selections = {{.price = "5/1", .terms = "1/3"},
                                {.price = "4/1",
                                 .placed = true,
                                 .terms = "1/3",
                                 .places = 3,
                                 .deadHeat = 2,
                                 .deadHeatPosition = 3},
                                {.price = "7/2", .outcome = "Void"},
                                {.price = "9/4", .terms = "1/3"}}},
                R"({"stake": "0.50", "mode": "each-way", "bet": "yankee", "selections": [
                    {"price": "5/1", "terms": "1/3"},
                    {"price": "4/1", "result": "placed", "terms": "1/3", "places": 3,
                     "dead_heat": {"tied": 2, "position": 3}},
                    {"price": "7/2", "result": "void"}, {"price": "9/4", "terms": "1/3"}]})"},
        CliCase{"TrixieAtDecimalPrices",
                {.stake = "2",
                 .bet = "Trixie",
                 .prices = "Decimal",
                 .selections = {{.price = "3.50"}, {.price = "2.25"}, {.price = "6"}}},
                R"({"stake": "2", "bet": "trixie", "selections": [{"decimal": "3.50"}, {"decimal": "2.25"},
                    {"decimal": "6"}]})"},
        // The E/W group's 1/4 stands where the panel's terms are as marked.
        CliCase{"EachWayPatentAtAmericanPricesAtAQuarter",
                {.stake = "1",
                 .eachWay = true,
                 .bet = "Patent",
                 .prices = "American",
                 .selections = {{.price = "+250", .quarter = true},
                                {.price = "-200", .placed = true, .quarter = true},
                                {.price = "+100", .terms = "1/2"}}},
                R"({"stake": "1", "mode": "each-way", "bet": "patent", "selections": [
                    {"american": "+250", "terms": "1/4"}, {"american": "-200", "result": "placed", "terms": "1/4"},
                    {"american": "+100", "terms": "1/2"}]})"},
        // Nothing pays: the report is its heading, and the bets line gives the loss.
        CliCase{"Lucky15OfLosersLosesItsOutlay",
                {.stake = "1",
                 .bet = "Lucky 15",
                 .selections = {{.price = "2/1", .outcome = "Lost"},
                                {.price = "3/1", .outcome = "Lost"},
                                {.price = "4/1", .outcome = "Lost"},
                                {.price = "5/1", .outcome = "Lost"}}},
                R"({"stake": "1", "bet": "lucky15", "selections": [{"price": "2/1", "result": "lost"},
                    {"price": "3/1", "result": "lost"}, {"price": "4/1", "result": "lost"},
                    {"price": "5/1", "result": "lost"}]})"},
        CliCase{"AccumulatorWithADeadHeatForTheWin",
                {.stake = "5",
                 .bet = "Accumulator",
                 .selections = {{.price = "6/4", .deadHeat = 3, .deadHeatPosition = 1},
                                {.price = "1/1"},
                                {.price = "11/8"}}},
                R"({"stake": "5", "bet": "accumulator", "selections": [
                    {"price": "6/4", "dead_heat": {"tied": 3, "position": 1}}, {"price": "1/1"},
                    {"price": "11/8"}]})"},
        CliCase{"EachWaySinglesWithPlacesAndARule4OnTheWinner",
                {.stake = "2.50",
                 .eachWay = true,
                 .bet = "Singles",
                 .selections = {{.price = "8/1", .terms = "1/5", .places = 4, .rule4 = 25},
                                {.price = "12/1", .placed = true, .quarter = true}}},
                R"({"stake": "2.50", "mode": "each-way", "bet": "singles", "selections": [
                    {"price": "8/1", "terms": "1/5", "places": 4, "rule4": 25},
                    {"price": "12/1", "result": "placed", "terms": "1/4"}]})"},
        // The stake's choices, each with its published figure:
        // - marathonbet.co.uk, bet glossary 9.13 "Yankee": €1 a line at 2.00, 3.50, 4.00 and
        //   1.50 returns 156.75, so a total of 10 over the eleven lines returns 142.50;
        // - a £25 free bet single at 2/1, won, pays 75 less the 25 not returned (as
        //   boldgambler.com, "How to use a free bet on your betslip", settles its £10 at 5/1);
        // - Gerald Hammond (Routledge, the chapter on each-way multiples): a £1 each-way double
        //   on two 10/1 winners at 1/5, all each way, 7 x 11 + 7 x 3 = £98 (the chapter prints
        //   £91, leaving out the £7 win stake returned).
        CliCase{"TotalStakeSplitOverAYankee",
                {.stake = "10",
                 .bet = "Yankee",
                 .prices = "Decimal",
                 .stakeIs = "Total",
                 .selections = {{.price = "2.00"}, {.price = "3.50"}, {.price = "4.00"}, {.price = "1.50"}}},
                R"({"total_stake": "10", "bet": "yankee", "selections": [{"decimal": "2.00"},
                    {"decimal": "3.50"}, {"decimal": "4.00"}, {"decimal": "1.50"}]})",
                "Bets: 11  Outlay: £10.00  Returns: £142.50  Profit: £132.50"},
        CliCase{"FreeBetSingleReturnsNoStake",
                {.stake = "25", .bet = "Singles", .freeBet = true, .selections = {{.price = "2/1"}}},
                R"({"stake": "25", "free_bet": true, "bet": "singles", "selections": [{"price": "2/1"}]})",
                "Bets: 1  Outlay: £0.00  Returns: £50.00  Profit: £50.00"},
        CliCase{"AllEachWayDoubleOfTwoWinners",
                {.stake = "1",
                 .eachWay = true,
                 .bet = "Accumulator",
                 .eachWayRule = "All each way",
                 .selections = {{.price = "10/1"}, {.price = "10/1"}}},
                R"({"stake": "1", "mode": "each-way", "each_way_rule": "all-each-way", "bet": "accumulator",
                    "selections": [{"price": "10/1"}, {"price": "10/1"}]})",
                "Bets: 2  Outlay: £2.00  Returns: £98.00  Profit: £96.00"},
        // All three at once, over a bet with stakes-about lines and a placed leg.
        CliCase{"FreeTotalStakeAllEachWayRoundRobin",
                {.stake = "5",
                 .eachWay = true,
                 .bet = "Round Robin",
                 .stakeIs = "Total",
                 .freeBet = true,
                 .eachWayRule = "All each way",
                 .selections = {{.price = "3/1"}, {.price = "5/2", .placed = true}, {.price = "6/4"}}},
                R"({"total_stake": "5", "free_bet": true, "mode": "each-way", "each_way_rule": "all-each-way",
                    "bet": "round-robin", "selections": [{"price": "3/1"},
                    {"price": "5/2", "result": "placed"}, {"price": "6/4"}]})"}),
    RowName());

// ---------------------------------------------------------------------------------------
// Problems: a message box naming the selection and the field; nothing calculated.

struct ProblemCase {
    const char* name;
    SlipEntry entry;
    const char* message;
    // The same slip for tallimo-cli, which refuses it too.
    std::string slip;
};

void PrintTo(const ProblemCase& c, std::ostream* out) {
    *out << c.name;
}

class SettlementProblem : public SettlementPanelTest, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(SettlementProblem, ShowsItsMessageCalculatesNothingAndTheProgramGoesOn) {
    const ProblemCase& c = GetParam();
    OpenSettlementPanel(calculator);
    Enter(calculator, c.entry);
    pressCalculate();
    EXPECT_EQ(dialogs.prompts.join(QLatin1Char('\n')).toStdString(), c.message);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_FALSE(results.isVisible());
    EXPECT_FALSE(EndRequested());

    const CliOutcome cli = RunTallimoCli(c.slip);
    EXPECT_NE(cli.status, cli::kExitReport);
    EXPECT_EQ(cli.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    SettlementPanel, SettlementProblem,
    ::testing::Values(
        ProblemCase{
            "YankeeOfThree",
            {.bet = "Yankee", .selections = {{.price = "2/1"}, {.price = "3/1"}, {.price = "4/1"}}},
            "A Yankee needs 4 selections; 3 are entered.",
            R"({"bet": "yankee", "selections": [{"price": "2/1"}, {"price": "3/1"}, {"price": "4/1"}]})"},
        ProblemCase{"Lucky15OfOne",
                    {.bet = "Lucky 15", .selections = {{.price = "2/1"}}},
                    "A Lucky 15 needs 4 selections; 1 is entered.",
                    R"({"bet": "lucky15", "selections": [{"price": "2/1"}]})"},
        ProblemCase{"GoliathOfNone",
                    {.bet = "Goliath"},
                    "A Goliath needs 8 selections; none are entered.",
                    R"({"bet": "goliath", "selections": []})"},
        ProblemCase{"DecimalPriceThatCannotBeRead",
                    {.prices = "Decimal", .selections = {{.price = "3.50"}, {.price = "5/2"}}},
                    "Selection 2: the price must be decimal odds of 1 or more, such as 3.50.",
                    R"({"selections": [{"decimal": "3.50"}, {"decimal": "5/2"}]})"},
        ProblemCase{"DecimalOddsBelowOne",
                    {.prices = "Decimal", .selections = {{.price = "0.80"}}},
                    "Selection 1: the price must be decimal odds of 1 or more, such as 3.50.",
                    R"({"selections": [{"decimal": "0.80"}]})"},
        ProblemCase{"AmericanPriceThatCannotBeRead",
                    {.prices = "American", .selections = {{.price = "+250"}, {.price = "+50"}}},
                    "Selection 2: the price must be American odds of 100 or more with an optional sign, "
                    "such as +250 or -200.",
                    R"({"selections": [{"american": "+250"}, {"american": "+50"}]})"},
        ProblemCase{"DeadHeatForAPlaceOnAWinner",
                    {.eachWay = true,
                     .selections = {{.price = "2/1"},
                                    {.price = "3/1", .places = 3, .deadHeat = 2, .deadHeatPosition = 3}}},
                    "Selection 2: the selection is marked Won, so its dead heat must be for position 1.",
                    R"({"mode": "each-way", "selections": [{"price": "2/1"},
                        {"price": "3/1", "places": 3, "dead_heat": {"tied": 2, "position": 3}}]})"},
        ProblemCase{
            "DeadHeatForTheWinOnAPlacedSelection",
            {.eachWay = true,
             .selections = {{.price = "2/1"}, {.price = "3/1", .placed = true, .places = 3, .deadHeat = 2}}},
            "Selection 2: a dead heat for position 1 is a dead heat for the win, but the selection is "
            "marked Placed.",
            R"({"mode": "each-way", "selections": [{"price": "2/1"},
                        {"price": "3/1", "result": "placed", "places": 3, "dead_heat": {"tied": 2, "position": 1}}]})"},
        ProblemCase{"EachWayDeadHeatWithoutThePlaces",
                    {.eachWay = true, .selections = {{.price = "2/1"}, {.price = "3/1", .deadHeat = 2}}},
                    "Selection 2: a dead heat in the place pass needs the places paid.",
                    R"({"mode": "each-way", "selections": [{"price": "2/1"},
                        {"price": "3/1", "dead_heat": {"tied": 2, "position": 1}}]})"},
        ProblemCase{
            "DeadHeatBeyondThePlaces",
            {.eachWay = true,
             .selections =
                 {{.price = "2/1"},
                  {.price = "3/1", .placed = true, .places = 3, .deadHeat = 2, .deadHeatPosition = 4}}},
            "Selection 2: the dead heat position 4 is beyond the 3 places paid.",
            R"({"mode": "each-way", "selections": [{"price": "2/1"}, {"price": "3/1", "result": "placed",
                        "places": 3, "dead_heat": {"tied": 2, "position": 4}}]})"}),
    RowName());

TEST_F(SettlementPanelTest, AfterAWrongCountTheRightOneSettles) {
    OpenSettlementPanel(calculator);
    Enter(calculator, {.stake = "1",
                       .bet = "Yankee",
                       .selections = {{.price = "2/1"}, {.price = "3/1"}, {.price = "4/1"}}});
    pressCalculate();
    ASSERT_EQ(dialogs.prompts.size(), 1);
    EXPECT_FALSE(results.isVisible());
    control<QLineEdit>("priceEdit4")->setText(QStringLiteral("5/1"));
    pressCalculate();
    EXPECT_EQ(dialogs.prompts.size(), 1);
    ASSERT_TRUE(results.isVisible());
    EXPECT_TRUE(
        report().endsWith(QStringLiteral("Bets: 11  Outlay: £11.00  Returns: £821.00  Profit: £810.00")))
        << report().toStdString();
}

TEST_F(SettlementPanelTest, TheBetsLineIsSavedWithTheReport) {
    OpenSettlementPanel(calculator);
    Enter(calculator, {.stake = "1",
                       .bet = "Trixie",
                       .selections = {{.price = "1/1"}, {.price = "1/1"}, {.price = "1/1"}}});
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    // Three doubles at 4 and a treble at 8 for 4 lines.
    const QByteArray saved = savedReport();
    // The last paragraph, after the win total; RTF keeps its double spaces in its own way.
    const qsizetype total = saved.indexOf("Total Win Return: ");
    const qsizetype bets = saved.indexOf("Bets: 4 ");
    EXPECT_GT(total, 0) << saved.toStdString();
    EXPECT_GT(bets, total) << saved.toStdString();
    EXPECT_GT(saved.indexOf("Outlay: ", bets), bets);
    EXPECT_GT(saved.indexOf("Profit: ", bets), bets);
    EXPECT_EQ(saved.indexOf("\\par", bets), saved.lastIndexOf("\\par"));
}

// With the panel open, a price that cannot be read, in any format, is named with its
// selection as the panel's other problems are: the program goes on, nothing is calculated,
// every input is kept and the focus is on that price, selected whole, so that the price typed
// next replaces it.
struct BadPriceCase {
    const char* name;
    SlipEntry entry;
    int selection;
    const char* message;
    // Typed over the bad price: the slip then settles.
    const char* fixed;
};

void PrintTo(const BadPriceCase& c, std::ostream* out) {
    *out << c.name;
}

class BadPriceWithThePanel : public SettlementPanelTest,
                             public ::testing::WithParamInterface<BadPriceCase> {};

TEST_P(BadPriceWithThePanel, NamesItsSelectionKeepsTheProgramAndEveryInputAndTakesTheFocus) {
    const BadPriceCase& c = GetParam();
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calculator));
    OpenSettlementPanel(calculator);
    Enter(calculator, c.entry);
    const QStringList before = InputValues(calculator);
    pressCalculate();

    EXPECT_EQ(dialogs.prompts, QStringList{QString::fromUtf8(c.message)});
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_FALSE(EndRequested());
    EXPECT_FALSE(results.isVisible());
    EXPECT_EQ(InputValues(calculator), before);
    auto* price = control<QLineEdit>(QStringLiteral("priceEdit%1").arg(c.selection));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), price);
    EXPECT_EQ(price->selectedText(), price->text());

    // The user types the price again, over the bad one, and settles.
    QTest::keyClicks(price, QString::fromUtf8(c.fixed));
    EXPECT_EQ(price->text(), QString::fromUtf8(c.fixed));
    pressCalculate();
    EXPECT_EQ(dialogs.prompts.size(), 1);
    EXPECT_TRUE(results.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    SettlementPanel, BadPriceWithThePanel,
    ::testing::Values(
        BadPriceCase{
            "FractionalInSelection3",
            {.selections = {{.price = "2/1"}, {.price = "5/2"}, {.price = "abc"}, {.price = "4/1"}}},
            3,
            "Selection 3: the price must be fractional odds such as 6/4 or 6-4, the same odds as one "
            "number such as 1.50, evs for evens, or nr for a non-runner.",
            "evs"},
        // Each way and won, it would fail in both passes: one message.
        BadPriceCase{
            "FractionalEachWayInSelection8",
            {.eachWay = true,
             .bet = "Doubles",
             .selections = {{.price = "2/1"}, {}, {}, {}, {}, {}, {}, {.price = "5/0"}}},
            8,
            "Selection 8: the price must be fractional odds such as 6/4 or 6-4, the same odds as one "
            "number such as 1.50, evs for evens, or nr for a non-runner.",
            "EVENS"},
        BadPriceCase{"DecimalInSelection2",
                     {.stake = "1",
                      .bet = "Trixie",
                      .prices = "Decimal",
                      .selections = {{.price = "3.50"}, {.price = "evs"}, {.price = "2.00"}}},
                     2,
                     "Selection 2: the price must be decimal odds of 1 or more, such as 3.50.",
                     "2.00"},
        BadPriceCase{
            "AmericanInSelection1",
            {.prices = "American", .selections = {{.price = "+50"}}},
            1,
            "Selection 1: the price must be American odds of 100 or more with an optional sign, such "
            "as +250 or -200.",
            "+150"},
        // A price past the digit bound is refused before any money is worked out on it.
        BadPriceCase{
            "DecimalPastTheDigitBound",
            {.stake = "1",
             .prices = "Decimal",
             .selections = {{.price = "2.00"}, {.price = "1.000000000000000000000000000000000000000000001"}}},
            2,
            "Selection 2: the price has more than 40 digits.",
            "3.00"}),
    RowName());

// ---------------------------------------------------------------------------------------
// The comparison: after each Calculate, tallimo-cli's --compare rows for the same slip.

// The rows of tallimo-cli's --compare text, its heading first, as cells: the columns are
// parted by spaces, and in pounds no cell holds one.
std::vector<QStringList> CompareRows(const std::string& text) {
    std::vector<QStringList> rows;
    for (const QString& line : QString::fromStdString(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows.push_back(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    return rows;
}

// The table's heading, then its rows, as cells.
std::vector<QStringList> TableRows(const QTableWidget& table) {
    std::vector<QStringList> rows(1);
    for (int c = 0; c < table.columnCount(); ++c)
        rows.front() << table.horizontalHeaderItem(c)->text();
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList& cells = rows.emplace_back();
        for (int c = 0; c < table.columnCount(); ++c)
            cells << (table.item(r, c) != nullptr ? table.item(r, c)->text() : QStringLiteral("(none)"));
    }
    return rows;
}

struct ComparisonCase {
    const char* name;
    SlipEntry entry;
    // The same slip as tallimo-cli reads it.
    std::string slip;
    // The bets that take the selections entered.
    std::size_t bets;
};

void PrintTo(const ComparisonCase& c, std::ostream* out) {
    *out << c.name;
}

class ComparedAsTallimoCli : public SettlementPanelTest,
                             public ::testing::WithParamInterface<ComparisonCase> {};

TEST_P(ComparedAsTallimoCli, TableHoldsTallimoClisCompareRowsNamingEachBetAsTheBetList) {
    const ComparisonCase& c = GetParam();
    OpenSettlementPanel(calculator);
    Enter(calculator, c.entry);
    pressCalculate();
    EXPECT_TRUE(dialogs.prompts.isEmpty()) << dialogs.prompts.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(results.isVisible());

    const CliOutcome cli = RunTallimoCli(c.slip, {"--compare"});
    ASSERT_EQ(cli.status, cli::kExitReport) << cli.err;
    std::vector<QStringList> expected = CompareRows(cli.out);
    ASSERT_EQ(expected.size(), c.bets + 1) << cli.out;
    for (std::size_t r = 1; r < expected.size(); ++r) {
        const BetDefinition* bet = FindBet(expected[r].front().toStdString());
        ASSERT_NE(bet, nullptr) << expected[r].front().toStdString();
        expected[r].front() = FromView(bet->title);
    }
    ASSERT_NE(comparison(), nullptr);
    EXPECT_EQ(TableRows(*comparison()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    SettlementPanel, ComparedAsTallimoCli,
    ::testing::Values(
        // Whatever bet the slip names, every bet of three selections.
        ComparisonCase{
            "ThreeAtDecimalPricesWithALoser",
            {.stake = "1",
             .bet = "Trixie",
             .prices = "Decimal",
             .selections = {{.price = "2.50"}, {.price = "3.00"}, {.price = "4.00", .outcome = "Lost"}}},
            R"({"stake": "1", "bet": "trixie", "selections": [{"decimal": "2.50"},
                           {"decimal": "3.00"}, {"decimal": "4.00", "result": "lost"}]})",
            8},
        // Each bet splits the total over its own lines, none returns the free stake, and each
        // way every multiple is settled all each way.
        ComparisonCase{"FourEachWayAFreeTotalStakeAllEachWay",
                       {.stake = "20",
                        .eachWay = true,
                        .stakeIs = "Total",
                        .freeBet = true,
                        .eachWayRule = "All each way",
                        .selections = {{.price = "9/2", .rule4 = 10},
                                       {.price = "7/1", .placed = true, .quarter = true},
                                       {.price = "nr"},
                                       {.price = "11/4", .places = 3}}},
                       R"({"total_stake": "20", "mode": "each-way", "free_bet": true,
                           "each_way_rule": "all-each-way", "selections": [{"price": "9/2", "rule4": 10},
                           {"price": "7/1", "result": "placed", "terms": "1/4"}, {"price": "nr"},
                           {"price": "11/4", "places": 3}]})",
                       8}),
    RowName());

// A Calculate refused, whether with a message or with the error box, leaves no comparison of
// an earlier slip.
struct RefusedCase {
    const char* name;
    SlipEntry entry;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class ComparisonOfARefusedSlip : public SettlementPanelTest,
                                 public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ComparisonOfARefusedSlip, IsEmpty) {
    OpenSettlementPanel(calculator);
    Enter(calculator, {.stake = "1", .selections = {{.price = "2/1"}, {.price = "3/1"}}});
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    ASSERT_NE(comparison(), nullptr);
    ASSERT_GT(comparison()->rowCount(), 0);
    pressCalculate();
    ASSERT_FALSE(results.isVisible());

    Enter(calculator, GetParam().entry);
    pressCalculate();
    EXPECT_FALSE(dialogs.prompts.isEmpty() && dialogs.errors.isEmpty());
    EXPECT_EQ(comparison()->rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SettlementPanel, ComparisonOfARefusedSlip,
    ::testing::Values(
        RefusedCase{"YankeeOfThree",
                    {.bet = "Yankee", .selections = {{.price = "2/1"}, {.price = "3/1"}, {.price = "4/1"}}}},
        RefusedCase{"StakeBeyondRange",
                    {.stake = "1e400", .selections = {{.price = "5/2"}, {.price = "2/1"}}}},
        RefusedCase{"FractionalPriceThatCannotBeRead",
                    {.bet = "Trixie", .selections = {{.price = "2/1"}, {.price = "abc"}, {.price = "4/1"}}}}),
    RowName());

// ---------------------------------------------------------------------------------------
// The window as without the panel: at its defaults, and hidden again whatever it holds.

const SlipEntry kWorkedExample = {
    .stake = "1",
    .eachWay = true,
    .selections = {{.price = "3/1", .quarter = true}, {.price = "1/1", .placed = true, .quarter = true}}};

// ---------------------------------------------------------------------------------------
// The rules, the amount paid and the selections still to run: the report is tallimo-cli's
// text for the same slip, ending with the same lines.

struct RulesCase {
    const char* name;
    SlipEntry entry;
    std::string slip;
    // The line the report ends with.
    const char* lastLine;
};

void PrintTo(const RulesCase& c, std::ostream* out) {
    *out << c.name;
}

class SettledByTheRulesAsTallimoCli : public SettlementPanelTest,
                                      public ::testing::WithParamInterface<RulesCase> {};

TEST_P(SettledByTheRulesAsTallimoCli, ReportIsTallimoClisTextEndingWithTheSameLines) {
    const RulesCase& c = GetParam();
    OpenSettlementPanel(calculator);
    Enter(calculator, c.entry);
    pressCalculate();
    EXPECT_TRUE(dialogs.prompts.isEmpty()) << dialogs.prompts.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(results.isVisible());
    const CliOutcome cli = RunTallimoCli(c.slip);
    ASSERT_EQ(cli.status, cli::kExitReport) << cli.err;
    EXPECT_EQ(report().toStdString() + "\n", cli.out);
    EXPECT_EQ(report().split(QLatin1Char('\n')).last().toStdString(), c.lastLine);
}

INSTANTIATE_TEST_SUITE_P(
    SettlementPanel, SettledByTheRulesAsTallimoCli,
    ::testing::Values(
        RulesCase{"BestOddsGuaranteed",
                  {.stake = "10",
                   .bet = "Singles",
                   .bestOdds = true,
                   .selections = {{.price = "3/1", .sp = "4/1"}}},
                  R"({"stake": "10", "bet": "singles", "rules": {"best_odds": true},
                      "selections": [{"price": "3/1", "sp": "4/1"}]})",
                  "Best odds: selection 1 paid at the SP 4/1"},
        RulesCase{
            "Rule4FromTwoWithdrawn",
            {.stake = "10", .bet = "Singles", .selections = {{.price = "9/1", .withdrawn = "3/1, 14/1"}}},
            R"({"stake": "10", "bet": "singles", "selections": [{"price": "9/1", "withdrawn": ["3/1", "14/1"]}]})",
            "Rule 4: selection 1, 30p (3/1, 14/1 withdrawn)"},
        RulesCase{"DoubleOddsForALoneLucky15Winner",
                  {.stake = "1",
                   .bet = "Lucky 15",
                   .rules = "double-odds-lucky",
                   .bestOdds = true,
                   .selections = {{.price = "2/1", .outcome = "Lost"},
                                  {.price = "5/1", .outcome = "Lost"},
                                  {.price = "6/1"},
                                  {.price = "4/1", .outcome = "Lost"}}},
                  R"({"stake": "1", "bet": "lucky15", "rules": "double-odds-lucky", "selections": [
                      {"price": "2/1", "result": "lost"}, {"price": "5/1", "result": "lost"}, {"price": "6/1"},
                      {"price": "4/1", "result": "lost"}]})",
                  "Bonus: double odds on the lone winner (selection 3)"},
        RulesCase{"PlaceTermsOfTheFieldByTheStandardProfile",
                  {.stake = "10",
                   .eachWay = true,
                   .bet = "Singles",
                   .rules = "standard",
                   .selections = {{.price = "20/1", .placed = true, .runners = 8, .handicap = true}}},
                  R"({"stake": "10", "mode": "each-way", "bet": "singles", "rules": "standard",
                      "selections": [{"price": "20/1", "result": "placed", "runners": 8, "handicap": true}]})",
                  "Place terms: selection 1, 1/5 the odds for 3 places (8 runners, a handicap)"},
        RulesCase{
            "PaidExplainedByEachPartRoundedDown",
            {.stake = "10",
             .eachWay = true,
             .bet = "Singles",
             .paid = "33.64",
             .selections = {{.price = "7/4", .places = 3, .rule4 = 35}}},
            R"({"stake": "10", "mode": "each-way", "bet": "singles", "paid": "33.64",
                      "selections": [{"price": "7/4", "places": 3, "rule4": 35}]})",
            "£33.64 is this slip with the fractions of a penny dropped from each part (rounding each part "
            "down)."},
        RulesCase{"AYankeeWithTwoToRun",
                  {.stake = "1",
                   .bet = "Yankee",
                   .selections = {{.price = "2/1"},
                                  {.price = "5/2", .outcome = "Pending"},
                                  {.price = "6/4"},
                                  {.price = "9/1", .outcome = "Pending"}}},
                  R"({"stake": "1", "bet": "yankee", "selections": [{"price": "2/1"},
                      {"price": "5/2", "result": "pending"}, {"price": "6/4"}, {"price": "9/1", "result": "pending"}]})",
                  "Still to run: 2 selections. Returns from £7.50 to £673.00; £673.00 if all win."}),
    [](const testing::TestParamInfo<RulesCase>& info) { return std::string(info.param.name); });

TEST_F(SettlementPanelTest, TheExplanationShowsThePaidAmountsLinesAndTheRangeStillToRun) {
    OpenSettlementPanel(calculator);
    Enter(calculator, {.stake = "10",
                       .eachWay = true,
                       .bet = "Doubles",
                       .paid = "12.34",
                       .selections = {{.price = "7/4"}, {.price = "2/1", .outcome = "Pending"}}});
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    auto* explanation = Input<QPlainTextEdit>(calculator, QStringLiteral("Explanation"));
    ASSERT_NE(explanation, nullptr);
    const QStringList lines = explanation->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.front(), QStringLiteral("Paid: £12.34"));
    EXPECT_TRUE(lines.back().startsWith(QStringLiteral("Still to run: 1 selection. ")))
        << lines.back().toStdString();
    // The report ends with the same lines.
    EXPECT_TRUE(report().endsWith(explanation->toPlainText())) << report().toStdString();
    EXPECT_TRUE(explanation->isReadOnly());

    // A bad amount says so and calculates nothing; the explanation is emptied.
    Input<QLineEdit>(calculator, QStringLiteral("Paid"))->setText(QStringLiteral("lots"));
    pressCalculate(); // hides the results
    pressCalculate();
    EXPECT_EQ(dialogs.prompts, QStringList{QStringLiteral(
                                   "Paid: the amount paid must be a number of 0 or more, such as 33.64.")});
    EXPECT_FALSE(results.isVisible());
    EXPECT_TRUE(explanation->toPlainText().isEmpty());
}

TEST_F(SettlementPanelTest, ARuleProfileSetsTheInputsItGivesAndAFileCanBeChosen) {
    OpenSettlementPanel(calculator);
    Choose(calculator, QStringLiteral("Rules"), QStringLiteral("fractions-dropped"));
    EXPECT_EQ(Input<QComboBox>(calculator, QStringLiteral("Rounding"))->currentText(),
              QStringLiteral("Fractions dropped"));
    Choose(calculator, QStringLiteral("Rules"), QStringLiteral("double-odds-lucky"));
    EXPECT_TRUE(Input<QCheckBox>(calculator, QStringLiteral("Best odds guaranteed"))->isChecked());

    // A file that is not a profile is said, and the list keeps the rules it held.
    const QString broken = folder.filePath(QStringLiteral("broken.json"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"best_odds": 1})");
    file.close();
    dialogs.openAnswers.push_back(broken);
    auto* rules = Input<QComboBox>(calculator, QStringLiteral("Rules"));
    rules->setCurrentIndex(rules->count() - 1);
    EXPECT_EQ(dialogs.openTitles, QStringList{QStringLiteral("Rules")});
    ASSERT_EQ(dialogs.prompts.size(), 1);
    EXPECT_TRUE(dialogs.prompts.front().contains(QStringLiteral("best_odds must be true or false")))
        << dialogs.prompts.front().toStdString();
    EXPECT_EQ(rules->currentText(), QStringLiteral("double-odds-lucky"));

    // A good one is taken and kept in the list.
    const QString good = folder.filePath(QStringLiteral("cap.json"));
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::WriteOnly));
    goodFile.write(R"({"max_payout": "5.00"})");
    goodFile.close();
    dialogs.openAnswers.push_back(good);
    rules->setCurrentIndex(rules->count() - 1);
    EXPECT_EQ(rules->currentText(), good);
    Enter(calculator, {.stake = "10", .bet = "Singles", .rules = nullptr, .selections = {{.price = "3/1"}}});
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    EXPECT_TRUE(report().endsWith(QStringLiteral("Capped at the maximum payout of £5.00")))
        << report().toStdString();
}

TEST_F(SettlementPanelTest, OpenAtItsDefaultsTheReportAndTheSavedFileAreAsWithoutIt) {
    Enter(calculator, kWorkedExample);
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    const QString html = reportView()->toHtml();
    const QByteArray saved = savedReport();
    ASSERT_FALSE(saved.isEmpty());
    pressCalculate();
    ASSERT_FALSE(results.isVisible());

    OpenSettlementPanel(calculator);
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    EXPECT_EQ(reportView()->toHtml(), html);
    EXPECT_EQ(savedReport(), saved);
    EXPECT_TRUE(dialogs.prompts.isEmpty());
}

TEST_F(SettlementPanelTest, HiddenAgainItHasNoSayWhateverItHolds) {
    OpenSettlementPanel(calculator);
    Enter(calculator,
          {.bet = "Trixie",
           .prices = "Decimal",
           .stakeIs = "Total",
           .freeBet = true,
           .eachWayRule = "All each way",
           .selections = {{.outcome = "Lost", .terms = "1/2", .rule4 = 30},
                          {.outcome = "Void", .places = 2, .deadHeat = 2, .deadHeatPosition = 2}}});
    CloseSettlementPanel(calculator);
    EXPECT_EQ(calculator.size(), QSize(549, 443));
    Enter(calculator, kWorkedExample);
    pressCalculate();
    EXPECT_TRUE(dialogs.prompts.isEmpty()) << dialogs.prompts.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(results.isVisible());
    const CliOutcome cli = RunTallimoCli(R"({"stake": "1", "mode": "each-way", "selections": [
        {"price": "3/1", "terms": "1/4"}, {"price": "1/1", "result": "placed", "terms": "1/4"}]})");
    ASSERT_EQ(cli.status, cli::kExitReport) << cli.err;
    EXPECT_EQ(report().toStdString() + "\n", cli.out);
    const QString html = reportView()->toHtml();
    const QByteArray saved = savedReport();

    // The same report as a window whose panel was never opened.
    ResultsWindow otherResults;
    CalculatorWindow other(otherResults, Pounds());
    Enter(other, kWorkedExample);
    Control<QPushButton>(other, QStringLiteral("calculateButton"))->click();
    ASSERT_TRUE(otherResults.isVisible());
    EXPECT_EQ(Control<QTextEdit>(otherResults, QStringLiteral("reportView"))->toHtml(), html);
    const QString file = folder.filePath(QStringLiteral("never-opened.rtf"));
    dialogs.saveAnswers.push_back(SaveFileAnswer{file, QStringLiteral("Rich Text Format (*.rtf)")});
    Control<QPushButton>(otherResults, QStringLiteral("saveButton"))->click();
    QFile never(file);
    ASSERT_TRUE(never.open(QIODevice::ReadOnly));
    EXPECT_EQ(never.readAll(), saved);
}

// ---------------------------------------------------------------------------------------
// New slip and the access keys.

QPushButton* NewSlipButton(const QWidget& window) {
    return Input<QPushButton>(window, QStringLiteral("New slip"));
}

// Every input of the window and of the panel away from its default.
SlipEntry EveryInputChanged() {
    SlipEntry entry{.stake = "2",
                    .eachWay = true,
                    .bet = "Goliath",
                    .prices = "Decimal",
                    .stakeIs = "Total",
                    .freeBet = true,
                    .eachWayRule = "All each way",
                    .rules = "standard",
                    .bestOdds = true,
                    .rounding = "Fractions dropped",
                    .paid = "12.34"};
    for (int n = 1; n <= 8; ++n) {
        entry.selections.push_back({.price = n % 2 == 0 ? "2.50" : "4",
                                    .placed = true,
                                    .quarter = true,
                                    .outcome = n % 2 == 0 ? "Lost" : "Void",
                                    .terms = "1/3",
                                    .places = 2,
                                    .rule4 = 10,
                                    .deadHeat = 2,
                                    .deadHeatPosition = 2,
                                    .sp = "5.00",
                                    .runners = 9,
                                    .handicap = true,
                                    .withdrawn = "3.00"});
    }
    return entry;
}

TEST_F(SettlementPanelTest, NewSlipPutsEveryInputBackAsTheWindowOpensAndClosesTheResults) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calculator));
    OpenSettlementPanel(calculator);
    // A slip settled, its report and comparison showing; then every input changed.
    Enter(calculator, kWorkedExample);
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    ASSERT_GT(comparison()->rowCount(), 0);
    Enter(calculator, EveryInputChanged());

    // The inputs of a window just opened, its panel opened at its defaults.
    ResultsWindow freshResults;
    CalculatorWindow fresh(freshResults, Pounds());
    OpenSettlementPanel(fresh);
    const QStringList opened = InputValues(fresh);
    const QStringList filled = InputValues(calculator);
    ASSERT_EQ(filled.size(), opened.size());
    // Only the Settle button, down in both, is as it was.
    int same = 0;
    for (qsizetype i = 0; i < opened.size(); ++i)
        same += filled[i] == opened[i] ? 1 : 0;
    EXPECT_EQ(same, 1) << filled.join(QLatin1Char('\n')).toStdString();

    QPushButton* newSlip = NewSlipButton(calculator);
    ASSERT_NE(newSlip, nullptr);
    newSlip->click();
    EXPECT_EQ(InputValues(calculator), opened);
    EXPECT_FALSE(results.isVisible());
    EXPECT_TRUE(report().isEmpty());
    EXPECT_EQ(comparison()->rowCount(), 0);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("priceEdit1"));
    EXPECT_TRUE(dialogs.prompts.isEmpty() && dialogs.errors.isEmpty());

    // The next slip settles as in a window just opened whose panel was never opened: the
    // same report and the same saved file.
    Enter(calculator, kWorkedExample);
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    const QString html = reportView()->toHtml();
    const QByteArray saved = savedReport();
    ResultsWindow neverOpenedResults;
    CalculatorWindow neverOpened(neverOpenedResults, Pounds());
    Enter(neverOpened, kWorkedExample);
    Control<QPushButton>(neverOpened, QStringLiteral("calculateButton"))->click();
    ASSERT_TRUE(neverOpenedResults.isVisible());
    EXPECT_EQ(Control<QTextEdit>(neverOpenedResults, QStringLiteral("reportView"))->toHtml(), html);
    const QString file = folder.filePath(QStringLiteral("never-opened.rtf"));
    dialogs.saveAnswers.push_back(SaveFileAnswer{file, QStringLiteral("Rich Text Format (*.rtf)")});
    Control<QPushButton>(neverOpenedResults, QStringLiteral("saveButton"))->click();
    QFile never(file);
    ASSERT_TRUE(never.open(QIODevice::ReadOnly));
    EXPECT_EQ(never.readAll(), saved);
}

TEST_F(SettlementPanelTest, NewSlipStandsBelowTheStakesChoicesAfterThemInTheTabOrder) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    OpenSettlementPanel(calculator);
    QPushButton* newSlip = NewSlipButton(calculator);
    ASSERT_NE(newSlip, nullptr);
    EXPECT_EQ(newSlip->text(), QStringLiteral("&New slip"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(newSlip)->role(), QAccessible::Button);
    auto* paid = Input<QLineEdit>(calculator, QStringLiteral("Paid"));
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(newSlip->parentWidget(), paid->parentWidget());
    EXPECT_GT(newSlip->y(), paid->geometry().bottom());
    EXPECT_GE(newSlip->geometry().right() + 1, paid->geometry().right());
    // As the window's own buttons: 25 high, at least 75 wide.
    EXPECT_EQ(newSlip->height(), 25);
    EXPECT_GE(newSlip->width(), 75);
    EXPECT_EQ(paid->nextInFocusChain(), newSlip);
}

// Waits (bounded) for a key's click: a button pressed by its access key clicks a moment later.
bool Eventually(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 2000);
}

TEST_F(SettlementPanelTest, AccessKeysReachSettleNewSlipAndEachSelectionsRow) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calculator));
    QPushButton* settle = SettleButton(calculator);
    ASSERT_NE(settle, nullptr);
    const auto press = [](int key) { QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier); };

    // Alt+S opens the panel with the focus on Settle; Tab goes on to the panel's first input.
    press(Qt::Key_S);
    ASSERT_TRUE(Eventually([&] { return settle->isChecked(); }));
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), settle);
    QTest::keyClick(settle, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Input<QComboBox>(calculator, QStringLiteral("Bet")));

    // Alt+1 to Alt+8: the first input of each selection's row.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        press(Qt::Key_0 + n);
        EXPECT_EQ(QApplication::focusWidget(),
                  Input<QComboBox>(calculator, QStringLiteral("Selection %1 outcome").arg(n)));
    }

    // Alt+N: a new slip.
    control<QLineEdit>("priceEdit1")->setText(QStringLiteral("2/1"));
    SetNumber(calculator, QStringLiteral("Selection 4 Rule 4"), 25);
    press(Qt::Key_N);
    ASSERT_TRUE(Eventually([&] { return control<QLineEdit>("priceEdit1")->text().isEmpty(); }));
    EXPECT_EQ(Input<QSpinBox>(calculator, QStringLiteral("Selection 4 Rule 4"))->value(), 0);

    // The window's own keys as before, the panel open: Alt+A calculates.
    control<QLineEdit>("priceEdit1")->setText(QStringLiteral("evs"));
    press(Qt::Key_A);
    EXPECT_TRUE(Eventually([&] { return results.isVisible(); }));
    EXPECT_TRUE(dialogs.prompts.isEmpty()) << dialogs.prompts.join(QLatin1Char('\n')).toStdString();

    // Closed again, the panel takes no key: the focus stays where it is.
    calculator.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calculator));
    settle->setFocus(Qt::TabFocusReason);
    press(Qt::Key_S);
    ASSERT_TRUE(Eventually([&] { return !settle->isChecked(); }));
    EXPECT_FALSE(panel()->isVisible());
    control<QLineEdit>("priceEdit1")->setText(QStringLiteral("2/1"));
    for (const int key : {Qt::Key_1, Qt::Key_8, Qt::Key_N}) {
        press(key);
        QTest::qWait(150);
        EXPECT_EQ(QApplication::focusWidget(), settle);
    }
    EXPECT_EQ(control<QLineEdit>("priceEdit1")->text(), QStringLiteral("2/1"));
}

} // namespace
} // namespace tallimo::test
