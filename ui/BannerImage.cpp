#include "ui/BannerImage.h"

#include "ui/JpegImage.h"

#include <QFile>
#include <QPainter>

namespace tallimo {

BannerImage::BannerImage(QWidget* parent)
    : LinkLabel(parent) {}

void BannerImage::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void BannerImage::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}

QImage LoadBannerPicture() {
    QFile file(QStringLiteral(":/tallimo/banner.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return DecodeJpeg(file.readAll());
}

} // namespace tallimo
