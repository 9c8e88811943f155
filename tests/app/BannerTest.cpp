// The banner: the picture decodes with libjpeg, shows unscaled at the top-left of ImgBan
// over the panel's colour, and a picture that does not decode leaves the banner empty.
#include "AppTestSupport.h"

#include "ui/BannerImage.h"
#include "ui/JpegImage.h"
#include "ui/Resources.h"

#include <QFile>
#include <QTest>

namespace tallimo::test {
namespace {

QByteArray BannerBytes() {
    InitResources();
    QFile file(QStringLiteral(":/tallimo/banner.jpg"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(BannerPicture, IsABaselineJpegOf437By60ThatDecodes) {
    const QByteArray bytes = BannerBytes();
    ASSERT_GT(bytes.size(), 4);
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
    // A baseline frame header (SOF0), no progressive one (SOF2).
    EXPECT_TRUE(bytes.contains("\xFF\xC0"));
    EXPECT_FALSE(bytes.contains("\xFF\xC2"));
    const QImage picture = DecodeJpeg(bytes);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(437, 60));
    EXPECT_EQ(LoadBannerPicture().size(), QSize(437, 60));
}

TEST(BannerPicture, BytesThatDoNotDecodeGiveNoPicture) {
    const QByteArray good = BannerBytes();
    QByteArray badMarker = good;
    badMarker[2] = '\x00'; // the first marker after the start of the image
    // The frame header claims 60000 x 60000 pixels, beyond what the program decodes.
    QByteArray huge = good;
    const qsizetype frame = huge.indexOf("\xFF\xC0");
    for (qsizetype at : {frame + 5, frame + 7}) {
        huge[at] = '\xEA';
        huge[at + 1] = '\x60';
    }
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not a picture", QByteArray("this is not a picture at all")},
        {"start marker only", QByteArray("\xFF\xD8", 2)},
        {"cut short in the header", good.left(100)},
        {"cut short in the image data", good.left(good.size() / 2)},
        {"damaged marker", badMarker},
        {"larger than the program decodes", huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(DecodeJpeg(c.bytes).isNull());
    }
}

class Banner : public WindowsFixture {
protected:
    // The window drawn, and the colour of the panel beneath the banner.
    QImage drawnWindow() {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        return form.grab().toImage().convertToFormat(QImage::Format_RGB888);
    }
    QColor panelColour() const { return form.palette().color(QPalette::Button); }
    static constexpr QPoint kOrigin{2, 378}; // ImgBan's top-left in the window
};

TEST_F(Banner, ShowsUnscaledAtTheTopLeftAndLeavesTheStripInThePanelColour) {
    const QImage picture = LoadBannerPicture().convertToFormat(QImage::Format_RGB888);
    const QImage window = drawnWindow();
    for (const QPoint at : {QPoint(0, 0), QPoint(5, 5), QPoint(200, 30), QPoint(436, 59)}) {
        SCOPED_TRACE(at.x());
        EXPECT_EQ(window.pixelColor(kOrigin + at), picture.pixelColor(at));
    }
    for (const QPoint at :
         {QPoint(437, 0), QPoint(437, 30), QPoint(0, 60), QPoint(300, 62), QPoint(437, 62)}) {
        SCOPED_TRACE(at.x() * 100 + at.y());
        EXPECT_EQ(window.pixelColor(kOrigin + at), panelColour());
    }
}

TEST_F(Banner, APictureThatDoesNotDecodeLeavesTheBannerEmptyAndTheWindowWorking) {
    auto* banner = control<BannerImage>("ImgBan");
    banner->setPicture(DecodeJpeg(BannerBytes().left(300)));
    const QImage window = drawnWindow();
    for (const QPoint at : {QPoint(0, 0), QPoint(200, 30), QPoint(437, 62)})
        EXPECT_EQ(window.pixelColor(kOrigin + at), panelColour());

    edit("P1Edit1")->setText(QStringLiteral("2/1"));
    pressCalculate();
    EXPECT_TRUE(display.isVisible());
}

} // namespace
} // namespace tallimo::test
