#pragma once

#include "ui/LinkLabel.h"

#include <QImage>

namespace tallimo {

// A picture shown unscaled at the top-left corner; what it leaves uncovered shows the
// parent's colour. Like every link, a click anywhere in the box is reported, on the
// picture or beside it.
class BannerImage : public LinkLabel {
    Q_OBJECT
public:
    explicit BannerImage(QWidget* parent = nullptr);

    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

// The casino banner from the program's resources, decoded; a null image when it does not
// decode.
QImage LoadBannerPicture();

} // namespace tallimo
