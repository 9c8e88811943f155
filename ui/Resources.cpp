#include "ui/Resources.h"

#include <QDir>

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
    return QIcon(QStringLiteral(":/tallimo/tallimo.png"));
}

} // namespace tallimo
