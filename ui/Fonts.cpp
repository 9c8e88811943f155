#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace tallimo::fonts {
namespace {

const QString kWindowFace = QStringLiteral("MS Sans Serif");
const QString kSystemFace = QStringLiteral("System");

// The stand-ins of the two Windows faces, in the order they are tried.
const QStringList kWindowFaceStandIns = {
    QStringLiteral("Microsoft Sans Serif"),
    QStringLiteral("DejaVu Sans Condensed"),
    QStringLiteral("Liberation Sans"),
    QStringLiteral("DejaVu Sans"),
    QStringLiteral("Arial"),
    QStringLiteral("Helvetica"),
};
const QStringList kSystemFaceStandIns = {
    QStringLiteral("DejaVu Sans Condensed"),
    QStringLiteral("Liberation Sans Narrow"),
    QStringLiteral("DejaVu Sans"),
};

// The stand-ins of the two Windows faces as installed, looked up once. A font that names an
// installed family is matched at once; one that names a face which is not installed makes
// the font database ask fontconfig for its fallbacks first (a sort of every installed face)
// for each style, although a stand-in then matches.
const QString& WindowFamily() {
    static const QString family = InstalledFamily(kWindowFace);
    return family;
}

const QString& SystemFamily() {
    static const QString family = InstalledFamily(kSystemFace);
    return family;
}

} // namespace

void InsertSubstitutes() {
    static const bool done = [] {
        QFont::insertSubstitutions(kWindowFace, kWindowFaceStandIns);
        QFont::insertSubstitutions(kSystemFace, kSystemFaceStandIns);
        return true;
    }();
    (void)done;
}

QString InstalledFamily(const QString& face) {
    InsertSubstitutes();
    const QStringList installed = QFontDatabase::families();
    QStringList candidates{face};
    candidates += QFont::substitutes(face);
    for (const QString& candidate : candidates) {
        for (const QString& family : installed) {
            if (family.compare(candidate, Qt::CaseInsensitive) == 0)
                return family;
        }
    }
    return face;
}

QFont WindowFont() {
    QFont font(WindowFamily());
    // The largest size whose line height fits the cell.
    for (int pixels = 11; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= 11)
            break;
    }
    return font;
}

QFont CaptionFont() {
    QFont font(WindowFamily());
    font.setPixelSize(11);
    return font;
}

QFont LinkFont() {
    QFont font(SystemFamily());
    font.setPixelSize(13);
    font.setBold(true);
    font.setUnderline(true);
    return font;
}

QFont ResultsWindowFont() {
    InsertSubstitutes();
    QFont font(kWindowFace);
    font.setPointSize(8);
    font.setBold(false);
    return font;
}

} // namespace tallimo::fonts
