// Draws the program's own pictures: the casino banner of the calculator window (a
// baseline JPEG of 437 x 60, written with libjpeg), the 32 x 32 icon (a PNG in the
// sixteen standard colours), the same icon at 16, 24, 48, 64, 128 and 256 pixels (full-colour,
// smoothed PNGs) and as an SVG. Run by scripts/draw-art.sh; the results are committed.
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

#include <array>
#include <fstream>
#include <string>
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

// The icon's design on a 32-unit square: a betting slip on a green tile, with three blue
// strokes of figures, a red stroke and a gold total bar. Every size and the SVG are drawn
// from this one table. Outlined shapes lie on half units, so that at 32 pixels their
// one-unit outline covers whole pixels.
struct IconShape {
    enum Kind { Box, Stroke, Bar } kind;
    QRectF area; // a box or a bar; for a stroke, from its top-left to its bottom-right
    double radius;
    QColor fill;
};

const std::array<IconShape, 7> kIconDesign = {{
    {IconShape::Box, QRectF(1.5, 1.5, 29, 29), 4, QColor(0, 128, 0)},
    {IconShape::Box, QRectF(6.5, 4.5, 19, 23), 0, QColor(255, 255, 255)},
    {IconShape::Stroke, QRectF(9, 8, 14, 1), 0, QColor(0, 0, 255)},
    {IconShape::Stroke, QRectF(9, 12, 14, 1), 0, QColor(0, 0, 255)},
    {IconShape::Stroke, QRectF(9, 16, 14, 1), 0, QColor(0, 0, 255)},
    {IconShape::Stroke, QRectF(9, 20, 8, 1), 0, QColor(255, 0, 0)},
    {IconShape::Bar, QRectF(9, 22, 14, 3), 0, QColor(255, 255, 0)},
}};
const QColor kIconOutline(0, 0, 0);

// The 32 x 32 icon, drawn pixel for pixel without smoothing, in sixteen colours.
QImage drawClassicIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const IconShape& shape : kIconDesign) {
        const QRect pixels(static_cast<int>(shape.area.x()), static_cast<int>(shape.area.y()),
                           static_cast<int>(shape.area.width()), static_cast<int>(shape.area.height()));
        switch (shape.kind) {
        case IconShape::Box:
            painter.setPen(kIconOutline);
            painter.setBrush(shape.fill);
            if (shape.radius > 0)
                painter.drawRoundedRect(pixels, shape.radius, shape.radius);
            else
                painter.drawRect(pixels);
            break;
        case IconShape::Stroke:
            painter.setPen(shape.fill);
            painter.drawLine(pixels.left(), pixels.top(), pixels.left() + pixels.width() - 1, pixels.top());
            break;
        case IconShape::Bar:
            painter.fillRect(pixels, shape.fill);
            break;
        }
    }
    painter.end();

    // Sixteen colours, as the classic icon palette has them.
    const QList<QRgb> palette = {
        qRgba(0, 0, 0, 0),   qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),
        qRgb(128, 128, 0),   qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128),
        qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),
        qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(255, 255, 255)};
    return image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

// The icon at a larger size: the same shapes scaled and smoothed, in full colour.
QImage drawSmoothIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(size / 32.0, size / 32.0);
    for (const IconShape& shape : kIconDesign) {
        switch (shape.kind) {
        case IconShape::Box:
            painter.setPen(QPen(kIconOutline, 1));
            painter.setBrush(shape.fill);
            painter.drawRoundedRect(shape.area, shape.radius, shape.radius);
            break;
        case IconShape::Stroke:
        case IconShape::Bar:
            painter.fillRect(shape.area, shape.fill);
            break;
        }
    }
    painter.end();
    return image;
}

// The icon as an SVG of the same shapes, for the scalable icon folder.
std::string drawSvgIcon() {
    const auto number = [](double value) { return QString::number(value, 'g', 6).toStdString(); };
    const auto colour = [](const QColor& value) { return value.name().toStdString(); };
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
                      "viewBox=\"0 0 32 32\">\n"
                      "  <title>Tallimo</title>\n";
    for (const IconShape& shape : kIconDesign) {
        const QRectF& area = shape.area;
        svg += "  <rect x=\"" + number(area.x()) + "\" y=\"" + number(area.y()) + "\" width=\"" +
               number(area.width()) + "\" height=\"" + number(area.height()) + "\"";
        if (shape.radius > 0)
            svg += " rx=\"" + number(shape.radius) + "\"";
        svg += " fill=\"" + colour(shape.fill) + "\"";
        if (shape.kind == IconShape::Box)
            svg += " stroke=\"" + colour(kIconOutline) + "\" stroke-width=\"1\"";
        svg += "/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

bool writeText(const std::string& text, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    return static_cast<bool>(file);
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
        std::fputs("usage: draw-art BANNER.jpg ICON_FOLDER\n"
                   "  writes BANNER.jpg and, in ICON_FOLDER, tallimo.png (32 x 32),\n"
                   "  tallimo-SIZE.png (16, 24, 48, 64, 128, 256) and tallimo.svg\n",
                   stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (!writeJpeg(drawBanner(), argv[1]) ||
        !drawClassicIcon().save(folder + QStringLiteral("/tallimo.png"), "PNG"))
        return 1;
    for (const int size : {16, 24, 48, 64, 128, 256}) {
        if (!drawSmoothIcon(size).save(folder + QStringLiteral("/tallimo-%1.png").arg(size), "PNG"))
            return 1;
    }
    if (!writeText(drawSvgIcon(), (folder + QStringLiteral("/tallimo.svg")).toStdString()))
        return 1;
    return 0;
}
