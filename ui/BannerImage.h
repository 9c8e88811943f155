#pragma once

#include <QImage>
#include <QWidget>

namespace tallimo {

// A picture shown unscaled at the top-left corner; what it leaves uncovered shows the
// parent's colour. A click of the left button anywhere in the box is reported, on the
// picture or beside it.
class BannerImage : public QWidget {
    Q_OBJECT
public:
    explicit BannerImage(QWidget* parent = nullptr);

    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    bool m_pressed = false;
};

// The casino banner from the program's resources, decoded; a null image when it does not
// decode.
QImage LoadBannerPicture();

} // namespace tallimo
