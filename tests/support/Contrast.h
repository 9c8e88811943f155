#pragma once

// The contrast of two colours as WCAG 2 measures it, written out here on its own so that a
// test measures what the program paints without taking the program's word for it; and the
// colour a link's text is painted in, read from a picture of the link.

#include <QColor>
#include <QImage>
#include <QMap>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tallimo::test {

// The relative luminance of an sRGB colour (WCAG 2.x, "relative luminance").
inline double Luminance(const QColor& colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

// From 1 to 21: (the lighter luminance + 0.05) / (the darker + 0.05).
inline double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours of a picture of a link: its background, the colour most of its pixels have, and
// its ink, the colour of the longest row of one colour other than the background, which is
// the underline and so the text's own colour, drawn without smoothing.
struct LinkInk {
    QColor background;
    QColor ink;
    int inkRun = 0;
};

inline LinkInk ReadLinkInk(const QImage& picture) {
    QMap<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    LinkInk read;
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    read.background = QColor::fromRgb(background);
    for (int y = 0; y < picture.height(); ++y) {
        int run = 0;
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            run = pixel != background && x > 0 && pixel == picture.pixel(x - 1, y) ? run + 1 : 1;
            if (pixel != background && run > read.inkRun) {
                read.inkRun = run;
                read.ink = QColor::fromRgb(pixel);
            }
        }
    }
    return read;
}

// The smallest contrast of a text link of the calculator window with its background, read
// from a picture of the window at each link's place: the site link, the partner links and
// the help link. A test failure, and 0, when a link is missing.
inline double LeastLinkContrast(const QWidget& window, const QImage& picture) {
    double least = 0.0;
    bool first = true;
    for (const char* name : {"siteLink", "partnerLink1", "partnerLink2", "partnerLink3", "helpLink"}) {
        const auto* link = window.findChild<QWidget*>(QString::fromLatin1(name));
        if (link == nullptr) {
            ADD_FAILURE() << "no link " << name;
            return 0.0;
        }
        const qreal ratio = picture.devicePixelRatio();
        const QRect place(link->mapTo(&window, QPoint(0, 0)) * ratio, link->size() * ratio);
        const LinkInk read = ReadLinkInk(picture.copy(place));
        const double contrast = Contrast(read.ink, read.background);
        least = first ? contrast : std::min(least, contrast);
        first = false;
    }
    return least;
}

} // namespace tallimo::test
