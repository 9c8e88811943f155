// Draws the program's own pictures: the casino banner of the calculator window (a
// baseline JPEG of 437 x 60, written with libjpeg) and the 32 x 32 icon (a PNG in the
// sixteen standard colours). Run by scripts/draw-art.sh; the results are committed.
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <jpeglib.h>

#include <vector>

namespace {

void drawSuit(QPainter& painter, QChar suit, QPointF centre, const QColor& colour) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRectF(centre.x() - 14, centre.y() - 14, 28, 28), Qt::AlignCenter, QString(suit));
}

void drawChip(QPainter& painter, QPointF centre, double radius, const QColor& colour) {
    painter.setPen(QPen(QColor(30, 30, 30), 1));
    painter.setBrush(colour);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(Qt::white, 2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius - 3, radius - 3);
    painter.setPen(QPen(QColor(30, 30, 30), 1));
    painter.setBrush(colour.lighter(130));
    painter.drawEllipse(centre, radius - 6, radius - 6);
}

QImage drawBanner() {
    QImage image(437, 60, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Green baize with a soft light in the middle.
    QRadialGradient felt(QPointF(218, 30), 260);
    felt.setColorAt(0, QColor(22, 120, 60));
    felt.setColorAt(1, QColor(6, 48, 24));
    painter.fillRect(image.rect(), felt);

    // A gold rule along both long edges.
    painter.setPen(QPen(QColor(212, 175, 55), 2));
    painter.drawLine(0, 2, 437, 2);
    painter.drawLine(0, 57, 437, 57);

    drawChip(painter, QPointF(28, 30), 18, QColor(190, 20, 30));
    drawChip(painter, QPointF(58, 36), 14, QColor(20, 60, 170));
    drawSuit(painter, QChar(0x2660), QPointF(352, 20), QColor(240, 240, 240));
    drawSuit(painter, QChar(0x2665), QPointF(378, 20), QColor(230, 40, 40));
    drawSuit(painter, QChar(0x2666), QPointF(352, 42), QColor(230, 40, 40));
    drawSuit(painter, QChar(0x2663), QPointF(378, 42), QColor(240, 240, 240));
    drawChip(painter, QPointF(414, 30), 16, QColor(20, 20, 20));

    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(26);
    title.setBold(true);
    QPainterPath text;
    text.addText(QPointF(84, 33), title, QStringLiteral("PARLIVO CASINO"));
    QLinearGradient gold(0, 10, 0, 34);
    gold.setColorAt(0, QColor(255, 236, 140));
    gold.setColorAt(1, QColor(196, 150, 30));
    painter.setPen(QPen(QColor(70, 45, 0), 1));
    painter.setBrush(gold);
    painter.drawPath(text);

    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(12);
    line.setBold(true);
    painter.setFont(line);
    painter.setPen(QColor(250, 250, 250));
    painter.drawText(QRectF(84, 37, 252, 16), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Roulette \u2022 Blackjack \u2022 Slots"));
    painter.end();
    return image;
}

QImage drawIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // A betting slip with a pen stroke of figures and a gold total bar.
    painter.setPen(QColor(0, 0, 0));
    painter.setBrush(QColor(0, 128, 0));
    painter.drawRoundedRect(QRect(1, 1, 29, 29), 4, 4);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRect(QRect(6, 4, 19, 23));
    painter.setPen(QColor(0, 0, 255));
    for (int y = 8; y <= 16; y += 4)
        painter.drawLine(9, y, 22, y);
    painter.setPen(QColor(255, 0, 0));
    painter.drawLine(9, 20, 16, 20);
    painter.fillRect(QRect(9, 22, 14, 3), QColor(255, 255, 0));
    painter.end();

    // Sixteen colours, as the classic icon palette has them.
    const QList<QRgb> palette = {
        qRgba(0, 0, 0, 0),   qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),
        qRgb(128, 128, 0),   qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128),
        qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),
        qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(255, 255, 255)};
    return image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

// Writes a baseline JFIF 1.01 file: 8 bits, three components, 2 x 2 subsampled chroma.
bool writeJpeg(const QImage& image, const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    cinfo.comp_info[1].h_samp_factor = cinfo.comp_info[1].v_samp_factor = 1;
    cinfo.comp_info[2].h_samp_factor = cinfo.comp_info[2].v_samp_factor = 1;
    cinfo.optimize_coding = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: draw-art BANNER.jpg ICON.png\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    if (!writeJpeg(drawBanner(), argv[1]) || !drawIcon().save(QString::fromLocal8Bit(argv[2]), "PNG"))
        return 1;
    return 0;
}
