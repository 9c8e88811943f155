// The six links: each opens its own address through the desktop services, wherever it is
// clicked in its box, and nothing else changes.
#include "tests/support/ApplicationPalette.h"
#include "tests/support/WindowsFixture.h"

#include "ui/LinkTargets.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <ostream>

namespace tallimo::test {
namespace {

// Stands in for the browser: records each address it is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

// The window shown, with the browser replaced by a recorder.
template <class Base>
class LinksFixture : public Base {
protected:
    LinksFixture() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        this->calculator.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&this->calculator));
    }
    ~LinksFixture() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    QStringList opened() const {
        QStringList addresses;
        for (const QUrl& url : recorder.urls)
            addresses << url.toString();
        return addresses;
    }

    void click(const char* name, QPoint at) {
        QWidget* widget = this->template control<QWidget>(name);
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }
    void clickCentre(const char* name) {
        QWidget* widget = this->template control<QWidget>(name);
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    UrlRecorder recorder;
};

QString Site(const char* path = "") {
    return QString::fromUtf8(links::kSiteAddress) + QString::fromLatin1(path);
}

// A click at a point of a control and the address it opens.
struct LinkCase {
    const char* name;
    const char* control;
    std::optional<QPoint> at; // the centre when not given
    QString target;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.name;
}

class LinkClick : public LinksFixture<WindowsTableFixture<LinkCase>> {};

TEST_P(LinkClick, OpensItsOwnAddressOnly) {
    const LinkCase& c = GetParam();
    if (c.at)
        click(c.control, *c.at);
    else
        clickCentre(c.control);
    EXPECT_EQ(opened(), QStringList{c.target});
    EXPECT_TRUE(dialogs.prompts.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkClick,
    ::testing::Values(
        LinkCase{"SiteLink", "siteLink", std::nullopt, Site()},
        LinkCase{"PartnerLink1", "partnerLink1", std::nullopt, QString::fromUtf8(links::kPartner1Url)},
        LinkCase{"PartnerLink2", "partnerLink2", std::nullopt, QString::fromUtf8(links::kPartner2Url)},
        LinkCase{"PartnerLink3", "partnerLink3", std::nullopt, QString::fromUtf8(links::kPartner3Url)},
        LinkCase{"HelpLink", "helpLink", std::nullopt, Site(links::kHelpPath)},
        LinkCase{"Banner", "banner", std::nullopt, Site(links::kCasinoPath)},
        // The blank parts of a box open its page too.
        LinkCase{"HelpLinkBottomRightCorner", "helpLink", QPoint(72, 32), Site(links::kHelpPath)},
        LinkCase{"BannerUncoveredColumn", "banner", QPoint(437, 10), Site(links::kCasinoPath)},
        LinkCase{"BannerUncoveredRows", "banner", QPoint(200, 62), Site(links::kCasinoPath)},
        LinkCase{"BannerLastPixel", "banner", QPoint(437, 62), Site(links::kCasinoPath)}),
    RowName());

using Links = LinksFixture<WindowsFixture>;

TEST_F(Links, SiteLinkShowsTheSiteAddress) {
    EXPECT_EQ(control<QLabel>("siteLink")->text(), Site());
}

TEST_F(Links, OtherControlsOpenNothing) {
    for (const char* name :
         {"stakeLabel", "stakeEdit", "priceCaption1", "helpPanel", "bannerPanel", "controlPanel"}) {
        SCOPED_TRACE(name);
        click(name, {1, 1});
    }
    EXPECT_TRUE(recorder.urls.isEmpty());
    EXPECT_TRUE(dialogs.prompts.isEmpty());
}

TEST_F(Links, ClickingLeavesTheInputsAndTheResultsWindowAsTheyWere) {
    enterWorkedExample();
    pressCalculate();
    ASSERT_TRUE(results.isVisible());
    const QString reportBefore = report();
    auto inputs = [this] {
        QStringList values{edit("stakeEdit")->text(), QString::number(group("modeGroup")->checkedId())};
        for (int n = 1; n <= 8; ++n)
            values << priceEdit(n)->text() << QString::number(resultGroup(n)->checkedId())
                   << QString::number(termsGroup(n)->checkedId());
        return values;
    };
    const QStringList inputsBefore = inputs();

    for (const char* link :
         {"siteLink", "partnerLink1", "partnerLink2", "partnerLink3", "helpLink", "banner"})
        clickCentre(link);
    EXPECT_EQ(recorder.urls.size(), 6);
    EXPECT_EQ(inputs(), inputsBefore);
    EXPECT_TRUE(results.isVisible());
    EXPECT_EQ(report(), reportBefore);
    EXPECT_TRUE(calculator.isVisible());
}

TEST_F(Links, PressActionOfAssistiveTechnologyOpensTheLinksPage) {
    QAccessibleInterface* help = QAccessible::queryAccessibleInterface(control<QWidget>("helpLink"));
    ASSERT_NE(help, nullptr);
    QAccessibleActionInterface* actions = help->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened(), QStringList{Site(links::kHelpPath)});
}

// The painted link colour on a palette; the window's button-face background must not turn
// the text into the button-text colour.
struct PaletteCase {
    const char* name;
    QPalette (*make)();
};

void PrintTo(const PaletteCase& c, std::ostream* out) {
    *out << c.name;
}

// Puts the application palette in place for the windows built after it, and back after.
class LinkColour : public ::testing::WithParamInterface<PaletteCase>,
                   public ApplicationPalette,
                   public WindowsFixture {
protected:
    LinkColour()
        : ApplicationPalette(GetParam().make()) {}
};

bool IsBlue(QColor c) {
    return c.blue() >= 160 && c.red() <= 90 && c.green() <= 90;
}

bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <=
           60;
}

TEST_P(LinkColour, LinksPaintBlueAndUnderlinedNeverInTheButtonTextColour) {
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    for (const char* name : {"siteLink", "partnerLink1", "partnerLink2", "partnerLink3", "helpLink"}) {
        SCOPED_TRACE(name);
        auto* label = control<QLabel>(name);
        ASSERT_NE(label, nullptr);
        const QColor buttonText = label->palette().color(QPalette::ButtonText);
        const QImage picture = label->grab().toImage();
        int blue = 0;
        int inButtonText = 0;
        int widestBlueRow = 0;
        for (int y = 0; y < picture.height(); ++y) {
            int blueInRow = 0;
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                blueInRow += IsBlue(pixel) ? 1 : 0;
                inButtonText += Near(pixel, buttonText) ? 1 : 0;
            }
            blue += blueInRow;
            widestBlueRow = std::max(widestBlueRow, blueInRow);
        }
        EXPECT_GE(blue, 50);
        EXPECT_EQ(inButtonText, 0);
        // The underline: a blue row most of the first line's width.
        const int lineWidth =
            std::min(label->width(), label->fontMetrics().horizontalAdvance(
                                         label->wordWrap() ? QStringLiteral("Click Here") : label->text()));
        EXPECT_GE(widestBlueRow, lineWidth * 8 / 10);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkColour,
    ::testing::Values(PaletteCase{"DefaultPalette", [] { return QApplication::palette(); }},
                      // A dark desktop: light text on a dark button face.
                      PaletteCase{"DarkPalette", [] { return QPalette(QColor(45, 45, 48)); }}),
    RowName());

} // namespace
} // namespace tallimo::test

#include "LinksTest.moc"
