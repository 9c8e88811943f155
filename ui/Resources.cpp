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
    // From a pixmap: naming the file would look for icon-engine plugins first.
    return QIcon(QPixmap(QStringLiteral(":/tallimo/tallimo.png")));
}

} // namespace tallimo
