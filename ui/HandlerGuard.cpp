#include "ui/HandlerGuard.h"

#include "ui/Dialogs.h"

#include <exception>

namespace tallimo {

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void RunGuarded(const std::function<void()>& handler) noexcept {
    // The one place that catches every error: what reaches here is shown and dropped.
    try {
        try {
            handler();
        } catch (const std::exception& error) {
            Dialogs::current().showError(ErrorBoxText(QString::fromUtf8(error.what())));
        } catch (...) {
            Dialogs::current().showError(ErrorBoxText(QStringLiteral("Unknown error")));
        }
    } catch (...) {
        // Showing the box itself failed (out of memory): there is nothing left to tell.
    }
}

} // namespace tallimo
