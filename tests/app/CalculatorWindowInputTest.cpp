// What the calculator window's edits take in: the region's decimal separator in the default
// stake and its message, and pasted texts of any length.
#include "tests/support/WindowsFixture.h"

#include <QApplication>
#include <QClipboard>

namespace tallimo::test {
namespace {

RegionalSettings CommaRegion() {
    RegionalSettings region;
    region.decimalSeparator = ",";
    region.thousandsSeparator = ".";
    region.currencyDigits = 2;
    return region;
}

// Both windows as start-up creates them under a locale whose decimal separator is ",".
class CommaRegionWindowTest : public ::testing::Test {
protected:
    CommaRegionWindowTest() { ForgetEndRequest(); }
    ~CommaRegionWindowTest() override { ForgetEndRequest(); }

    QLineEdit* edit(const char* name) { return Control<QLineEdit>(calculator, QString::fromLatin1(name)); }
    void pressCalculate() { Control<QPushButton>(calculator, QStringLiteral("calculateButton"))->click(); }
    QString report() { return Control<QTextEdit>(results, QStringLiteral("reportView"))->toPlainText(); }

    FakeDialogs dialogs;
    ResultsWindow results;
    CalculatorWindow calculator{results, CommaRegion()};
};

TEST_F(CommaRegionWindowTest, DefaultStakeIsWrittenWithTheCommaAndReads) {
    EXPECT_EQ(edit("stakeEdit")->text(), QStringLiteral("0,50"));
    edit("priceEdit1")->setText(QStringLiteral("1/1"));
    pressCalculate();
    EXPECT_TRUE(dialogs.prompts.isEmpty()) << dialogs.prompts.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(results.isVisible());
    EXPECT_TRUE(report().contains(QStringLiteral("1,00"))) << report().toStdString(); // 2 x 0,50
}

TEST_F(CommaRegionWindowTest, StakeMessageGivesItsExampleWithTheComma) {
    edit("stakeEdit")->setText(QStringLiteral("0.50"));
    edit("priceEdit1")->setText(QStringLiteral("1/1"));
    pressCalculate();
    EXPECT_EQ(dialogs.prompts, QStringList{QStringLiteral(
                                   "You must enter the Stake in the following format: for 50p enter: 0,50")});
    EXPECT_FALSE(results.isVisible());
}

using CalculatorWindowPasteTest = WindowsFixture;

// Pastes the text into the edit through the clipboard, as the user's Ctrl+V does.
void Paste(QLineEdit* edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    edit->clear();
    edit->paste();
}

// Every character counts: a price of 99,997 zeros and "1/1" is evens only when its end is
// kept, and a stake of 99,999 zeros and "2" is 2 only when its end is kept. Cut at any
// length, the price would read as 0 (odds 1) and the stake as 0.
TEST_F(CalculatorWindowPasteTest, PastedPriceAndStakeOfAHundredThousandCharactersAreKeptWhole) {
    constexpr int kLength = 100000;
    const QString price = QString(kLength - 3, QLatin1Char('0')) + QStringLiteral("1/1");
    const QString stake = QString(kLength - 1, QLatin1Char('0')) + QStringLiteral("2");
    Paste(priceEdit(1), price);
    Paste(edit("stakeEdit"), stake);
    ASSERT_EQ(priceEdit(1)->text().size(), kLength);
    ASSERT_EQ(edit("stakeEdit")->text().size(), kLength);
    EXPECT_EQ(priceEdit(1)->text(), price);
    EXPECT_EQ(edit("stakeEdit")->text(), stake);

    pressCalculate();
    EXPECT_TRUE(dialogs.prompts.isEmpty()) << dialogs.prompts.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(results.isVisible());
    EXPECT_TRUE(report().contains(QStringLiteral("4.00"))) << report().left(400).toStdString(); // 2 x 2
}

} // namespace
} // namespace tallimo::test
