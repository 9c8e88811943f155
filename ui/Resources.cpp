#include "ui/Resources.h"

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
    // From pixmaps: naming the files would look for icon-engine plugins first. Every size,
    // so that the window manager and the task bar pick the one they show.
    QIcon icon;
    for (const char* name :
         {"tallimo.png", "tallimo-48.png", "tallimo-64.png", "tallimo-128.png", "tallimo-256.png"})
        icon.addPixmap(QPixmap(QStringLiteral(":/tallimo/") + QLatin1String(name)));
    return icon;
}

} // namespace tallimo
