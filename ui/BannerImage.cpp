#include "ui/BannerImage.h"

#include "ui/JpegImage.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

namespace tallimo {

BannerImage::BannerImage(QWidget* parent)
    : QWidget(parent) {}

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

void BannerImage::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void BannerImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

QImage LoadBannerPicture() {
    QFile file(QStringLiteral(":/tallimo/banner.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return DecodeJpeg(file.readAll());
}

} // namespace tallimo
