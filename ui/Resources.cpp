#include "ui/Resources.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitTallimoResources() {
    Q_INIT_RESOURCE(tallimo);
}

namespace tallimo {

void InitResources() {
    static const bool done = [] {
        InitTallimoResources();
        return true;
    }();
    (void)done;
}

QIcon ApplicationIcon() {
    InitResources();
    // The sizes a window manager shows (title bar, task bar, window switcher): every pixel of
    // the window icon goes to the X server with each window, so larger ones only slow the
    // start. Launchers and menus take the installed theme icons, up to 256 pixels.
    QIcon icon;
    for (const char* name : {"tallimo-16.png", "tallimo-24.png", "tallimo.png", "tallimo-48.png"}) {
        QFile file(QStringLiteral(":/tallimo/") + QLatin1String(name));
        // Read as PNG and nothing else: left to guess, the reader first loads every image
        // format plug-in to ask whether it knows the file.
        QImageReader reader(&file, "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace tallimo
