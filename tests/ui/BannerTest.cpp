// The banner: the picture decodes with libjpeg, shows unscaled at the top-left of the
// banner over the panel's colour, and a picture that does not decode leaves the banner empty.
#include "tests/support/WindowsFixture.h"

#include "ui/BannerImage.h"
#include "ui/JpegImage.h"
#include "ui/Resources.h"

#include <QFile>
#include <QTest>

#include <ostream>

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

// Bytes that are no picture the program decodes, made from the banner's own.
struct UndecodableCase {
    const char* name;
    QByteArray (*bytes)(const QByteArray& good);
};

void PrintTo(const UndecodableCase& c, std::ostream* out) {
    *out << c.name;
}

class UndecodableBytes : public ::testing::TestWithParam<UndecodableCase> {};

TEST_P(UndecodableBytes, GiveNoPicture) {
    EXPECT_TRUE(DecodeJpeg(GetParam().bytes(BannerBytes())).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    BannerPicture, UndecodableBytes,
    ::testing::Values(
        UndecodableCase{"Empty", [](const QByteArray&) { return QByteArray(); }},
        UndecodableCase{"NotAPicture",
                        [](const QByteArray&) { return QByteArray("this is not a picture at all"); }},
        UndecodableCase{"StartMarkerOnly", [](const QByteArray&) { return QByteArray("\xFF\xD8", 2); }},
        UndecodableCase{"CutShortInTheHeader", [](const QByteArray& good) { return good.left(100); }},
        UndecodableCase{"CutShortInTheImageData",
                        [](const QByteArray& good) { return good.left(good.size() / 2); }},
        UndecodableCase{"DamagedMarker",
                        [](const QByteArray& good) {
                            QByteArray bytes = good;
                            bytes[2] = '\x00'; // the first marker after the start of the image
                            return bytes;
                        }},
        // The frame header claims 60000 x 60000 pixels, beyond what the program decodes.
        UndecodableCase{"LargerThanTheProgramDecodes",
                        [](const QByteArray& good) {
                            QByteArray bytes = good;
                            const qsizetype frame = bytes.indexOf("\xFF\xC0");
                            for (qsizetype at : {frame + 5, frame + 7}) {
                                bytes[at] = '\xEA';
                                bytes[at + 1] = '\x60';
                            }
                            return bytes;
                        }}),
    RowName());

class Banner : public WindowsFixture {
protected:
    // The window drawn, and the colour of the panel beneath the banner.
    QImage drawnWindow() {
        calculator.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&calculator));
        return calculator.grab().toImage().convertToFormat(QImage::Format_RGB888);
    }
    QColor panelColour() const { return calculator.palette().color(QPalette::Button); }
    static constexpr QPoint kOrigin{2, 378}; // the banner's top-left in the window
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
    auto* banner = control<BannerImage>("banner");
    banner->setPicture(DecodeJpeg(BannerBytes().left(300)));
    const QImage window = drawnWindow();
    for (const QPoint at : {QPoint(0, 0), QPoint(200, 30), QPoint(437, 62)})
        EXPECT_EQ(window.pixelColor(kOrigin + at), panelColour());

    priceEdit(1)->setText(QStringLiteral("2/1"));
    pressCalculate();
    EXPECT_TRUE(results.isVisible());
}

} // namespace
} // namespace tallimo::test
