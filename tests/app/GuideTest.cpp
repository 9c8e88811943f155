// The user guide as the build writes it: every input of the settlement panel, as the live
// panel names it for a screen reader, and every input and button of the window's own, is a
// term the guide explains; and the guide needs nothing from the network.
#include "tests/support/SettlementEntry.h"
#include "tests/support/WindowsFixture.h"

#include "ui/SettlementPanel.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocumentFragment>

namespace tallimo::test {
namespace {

QString GuideText() {
    QFile guide(QStringLiteral(TALLIMO_GUIDE_FILE));
    EXPECT_TRUE(guide.open(QIODevice::ReadOnly)) << TALLIMO_GUIDE_FILE;
    return QString::fromUtf8(guide.readAll());
}

// The terms the guide explains: the text of each <dt>, its spaces made single.
QSet<QString> ExplainedTerms(const QString& html) {
    QSet<QString> terms;
    static const QRegularExpression term(QStringLiteral("<dt[^>]*>(.*?)</dt>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch& match : term.globalMatch(html))
        terms.insert(QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText().simplified());
    return terms;
}

// The name as the guide writes it once for all eight selections: "Selection N ...".
QString AsTheGuideNamesIt(QString name) {
    static const QRegularExpression selection(QStringLiteral("^Selection [1-8] "));
    return name.replace(selection, QStringLiteral("Selection N "));
}

using GuideTest = WindowsFixture;

TEST_F(GuideTest, ExplainsEveryInputOfThePanelByItsName) {
    OpenSettlementPanel(calculator);
    const auto* panel = calculator.findChild<SettlementPanel*>(QStringLiteral("settlementPanel"));
    ASSERT_NE(panel, nullptr);
    const QSet<QString> terms = ExplainedTerms(GuideText());
    ASSERT_FALSE(terms.isEmpty());
    const std::vector<QWidget*> inputs = panel->inputs();
    // Eight rows of six, and more.
    ASSERT_GT(inputs.size(), 48U);
    for (const QWidget* input : inputs) {
        const QString name = input->accessibleName();
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(name.isEmpty()) << input->objectName().toStdString();
        EXPECT_TRUE(terms.contains(AsTheGuideNamesIt(name)));
    }
}

TEST_F(GuideTest, ExplainsTheWindowsOwnInputsAndButtons) {
    const QSet<QString> terms = ExplainedTerms(GuideText());
    QStringList names = {QStringLiteral("Stake"), QStringLiteral("Bet mode")};
    for (int n = 1; n <= 8; ++n) {
        names << priceEdit(n)->accessibleName() << resultGroup(n)->accessibleName()
              << termsGroup(n)->accessibleName();
    }
    for (const char* button : {"calculateButton", "closeButton", "settleButton"})
        names << control<QPushButton>(button)->text().remove(QLatin1Char('&'));
    for (const QString& name : names)
        EXPECT_TRUE(terms.contains(AsTheGuideNamesIt(name))) << name.toStdString();
}

TEST_F(GuideTest, NeedsNothingFromTheNetwork) {
    const QString html = GuideText();
    // No picture, style sheet, script or frame to fetch, and every link within the page.
    for (const char* fetched : {"src=", "<link", "@import", "url("})
        EXPECT_FALSE(html.contains(QLatin1String(fetched), Qt::CaseInsensitive)) << fetched;
    static const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
    int links = 0;
    for (const QRegularExpressionMatch& match : link.globalMatch(html)) {
        ++links;
        EXPECT_TRUE(match.captured(1).startsWith(QLatin1Char('#'))) << match.captured(1).toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(match.captured(1).mid(1))))
            << match.captured(1).toStdString();
    }
    EXPECT_GT(links, 0);
}

} // namespace
} // namespace tallimo::test
