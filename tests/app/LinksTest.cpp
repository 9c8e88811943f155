// The six links: each opens its own address through the desktop services, wherever it is
// clicked in its box, and nothing else changes.
#include "AppTestSupport.h"

#include "ui/LinkTargets.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QUrl>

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

class Links : public WindowsFixture {
protected:
    Links() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    ~Links() override {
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
        QWidget* widget = control<QWidget>(name);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }

    UrlRecorder recorder;
};

QString Site(const char* path = "") {
    return QString::fromUtf8(links::kSiteAddress) + QString::fromLatin1(path);
}

TEST_F(Links, EachSenderOpensItsOwnAddressOnly) {
    struct Case {
        const char* sender;
        QString target;
    };
    const Case cases[] = {
        {"Lbl13", Site()},
        {"AffilLbl1", QString::fromUtf8(links::kPartner1Url)},
        {"AffilLbl2", QString::fromUtf8(links::kPartner2Url)},
        {"AffilLbl3", QString::fromUtf8(links::kPartner3Url)},
        {"HelpLbl", Site("/calchelp.htm")},
        {"ImgBan", Site("/Casino/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sender);
        recorder.urls.clear();
        QWidget* widget = control<QWidget>(c.sender);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        EXPECT_EQ(opened(), QStringList{c.target});
    }
    EXPECT_EQ(Site(), control<QLabel>("Lbl13")->text());
    EXPECT_TRUE(dialogs.prompts.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(Links, BlankPartsOfTheHelpLabelAndTheUncoveredBannerStripOpenTheirPages) {
    struct Case {
        const char* what;
        const char* sender;
        QPoint at;
        QString target;
    };
    const Case cases[] = {
        {"help label, bottom-right corner", "HelpLbl", {72, 32}, Site("/calchelp.htm")},
        {"banner, uncovered column", "ImgBan", {437, 10}, Site("/Casino/")},
        {"banner, uncovered rows", "ImgBan", {200, 62}, Site("/Casino/")},
        {"banner, last pixel", "ImgBan", {437, 62}, Site("/Casino/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.urls.clear();
        click(c.sender, c.at);
        EXPECT_EQ(opened(), QStringList{c.target});
    }
}

TEST_F(Links, OtherSendersOpenNothing) {
    form.Lbl13Click(control<QWidget>("StkEdit"));
    form.Lbl13Click(control<QWidget>("HelpPnl"));
    form.Lbl13Click(&form);
    form.Lbl13Click(nullptr);
    click("StkLbl", {5, 5});
    click("Panel4", {1, 1});
    EXPECT_TRUE(recorder.urls.isEmpty());
    EXPECT_TRUE(dialogs.prompts.isEmpty());
}

TEST_F(Links, ClickingLeavesTheInputsAndTheResultsWindowAsTheyWere) {
    enterWorkedExample();
    pressCalculate();
    ASSERT_TRUE(display.isVisible());
    const QString reportBefore = report();
    auto inputs = [this] {
        QStringList values{edit("StkEdit")->text(), QString::number(group("RGpWinEach")->itemIndex())};
        for (const TForm1::Selection& selection : form.selections())
            values << selection.price->text() << QString::number(selection.wonPlaced->itemIndex())
                   << QString::number(selection.terms->itemIndex());
        return values;
    };
    const QStringList inputsBefore = inputs();

    for (const char* sender : {"Lbl13", "AffilLbl1", "AffilLbl2", "AffilLbl3", "HelpLbl", "ImgBan"}) {
        QWidget* widget = control<QWidget>(sender);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    EXPECT_EQ(recorder.urls.size(), 6);
    EXPECT_EQ(inputs(), inputsBefore);
    EXPECT_TRUE(display.isVisible());
    EXPECT_EQ(report(), reportBefore);
    EXPECT_TRUE(form.isVisible());
}

} // namespace
} // namespace tallimo::test

#include "LinksTest.moc"
