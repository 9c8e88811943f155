#include "ui/EndRequest.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tallimo {
namespace {

bool endRequested = false;

} // namespace

void RequestEnd() {
    endRequested = true;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // exit() rather than quit(): it ends the nested loop of a box that is open as well,
        // and no window is asked whether it may close.
        QMetaObject::invokeMethod(
            app,
            [] {
                if (endRequested)
                    QCoreApplication::exit(0);
            },
            Qt::QueuedConnection);
    }
}

bool EndRequested() {
    return endRequested;
}

void ForgetEndRequest() {
    endRequested = false;
}

} // namespace tallimo
