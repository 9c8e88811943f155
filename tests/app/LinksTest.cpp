// The six links: each opens its own address through the desktop services, wherever it is
// clicked in its box, and nothing else changes.
#include "tests/support/ApplicationPalette.h"
#include "tests/support/Contrast.h"
#include "tests/support/DarkPalette.h"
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

// The painted link colour on a palette: the classic blue on a light background, the
// palette's link colour on a dark one, mixed toward white where it would not stand out by
// 4.5 to 1; never the button-text colour that the window's button-face background implies.
struct PaletteCase {
    const char* name;
    QPalette (*make)();
    // The colour the links take exactly; none where the palette's link colour is lightened.
    std::optional<QColor> exact;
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

bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <=
           60;
}

constexpr const char* kTextLinks[] = {"siteLink", "partnerLink1", "partnerLink2", "partnerLink3", "helpLink"};

TEST_P(LinkColour, LinksPaintInTheirColourUnderlinedNeverInTheButtonTextColour) {
    const PaletteCase& c = GetParam();
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    const QColor paletteLink = QApplication::palette().color(QPalette::Link);
    for (const char* name : kTextLinks) {
        SCOPED_TRACE(name);
        auto* label = control<QLabel>(name);
        ASSERT_NE(label, nullptr);
        const QColor buttonText = label->palette().color(QPalette::ButtonText);
        const QImage picture = label->grab().toImage();
        const LinkInk read = ReadLinkInk(picture);
        EXPECT_EQ(read.background, QApplication::palette().color(QPalette::Button));
        if (c.exact) {
            EXPECT_EQ(read.ink, *c.exact);
        } else {
            // Lighter than the palette's, of the same hue, and readable at last.
            EXPECT_NE(read.ink, paletteLink);
            EXPECT_GT(Luminance(read.ink), Luminance(paletteLink));
            EXPECT_NEAR(read.ink.hsvHue(), paletteLink.hsvHue(), 3);
            EXPECT_GE(Contrast(read.ink, read.background), 4.5);
            EXPECT_LT(Contrast(read.ink, read.background), 4.7);
        }
        int inButtonText = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                inButtonText += Near(picture.pixelColor(x, y), buttonText) ? 1 : 0;
        }
        EXPECT_EQ(inButtonText, 0);
        // The underline: a row of the ink most of the first line's width.
        const int lineWidth =
            std::min(label->width(), label->fontMetrics().horizontalAdvance(
                                         label->wordWrap() ? QStringLiteral("Click Here") : label->text()));
        EXPECT_GE(read.inkRun, lineWidth * 8 / 10);
    }
}

// A light palette whose own link colour is dark red.
QPalette LightWithARedLink() {
    QPalette palette(QColor(240, 240, 240));
    palette.setColor(QPalette::Link, QColor(160, 0, 0));
    return palette;
}

// A dark desktop theme whose link colour stands out from its window by 4.0 to 1 only.
QPalette DarkWithAFaintLink() {
    QPalette palette(QColor(0x31, 0x36, 0x3b));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(0xef, 0xf0, 0xf1));
    palette.setColor(QPalette::Link, QColor(0x1d, 0x99, 0xf3));
    return palette;
}

// A dark button face, every other role as Qt derives it: links in Qt's pure blue.
QPalette DarkWithQtsBlueLink() {
    QPalette palette(QColor(45, 45, 48));
    palette.setColor(QPalette::Link, Qt::blue);
    return palette;
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkColour,
    ::testing::Values(PaletteCase{"DefaultPalette", [] { return QApplication::palette(); }, QColor(Qt::blue)},
                      PaletteCase{"LightPaletteWithItsOwnLinkColour", LightWithARedLink, QColor(Qt::blue)},
                      // The palette's link colour, readable as it is.
                      PaletteCase{"DarkPalette", DarkPalette, DarkPalette().color(QPalette::Link)},
                      PaletteCase{"DarkPaletteWithAFaintLink", DarkWithAFaintLink, std::nullopt},
                      PaletteCase{"DarkPaletteWithQtsBlueLink", DarkWithQtsBlueLink, std::nullopt}),
    RowName());

// A desktop that changes its theme while the program runs: the links follow it, once the
// window has taken the new palette, which Qt hands on through the event loop.
TEST_F(Links, LinksFollowTheDesktopsThemeWhenItChanges) {
    auto* link = control<QLabel>("helpLink");
    ASSERT_NE(link, nullptr);
    const auto inkOnceSettled = [&](const QColor& background) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return link->palette().color(QPalette::Button) == background; }, 2000));
        return link->palette().color(QPalette::WindowText);
    };
    const QColor light = QApplication::palette().color(QPalette::Button);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    {
        const ApplicationPalette dark(DarkPalette());
        EXPECT_EQ(inkOnceSettled(DarkPalette().color(QPalette::Button)), DarkPalette().color(QPalette::Link));
    }
    EXPECT_EQ(inkOnceSettled(light), QColor(Qt::blue));
}

} // namespace
} // namespace tallimo::test

#include "LinksTest.moc"
