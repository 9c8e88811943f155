#include "ui/Dialogs.h"

#include "ui/EndRequest.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QScreen>
#include <QShowEvent>

namespace tallimo {
namespace {

const QString kTitle = QStringLiteral("Tallimo");

// A message box with one OK button, centred on the screen once it has taken its size.
class CentredBox final : public QMessageBox {
public:
    CentredBox(Icon icon, const QString& text)
        : QMessageBox(icon, kTitle, text, QMessageBox::Ok) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
};

// Waits for OK, unless the program is ending: a box that opens after the end request
// closes by itself as soon as its own loop runs.
void ShowBox(QMessageBox::Icon icon, const QString& text) {
    CentredBox box(icon, text);
    if (EndRequested())
        QMetaObject::invokeMethod(&box, &QDialog::reject, Qt::QueuedConnection);
    box.exec();
}

class StandardDialogs final : public Dialogs {
public:
    void showPrompt(const QString& text) override { ShowBox(QMessageBox::NoIcon, text); }

    void showError(const QString& text) override { ShowBox(QMessageBox::Critical, text); }

    std::optional<QString> askOpenFileName(QWidget* parent, const QString& title,
                                           const QString& filter) override {
        QFileDialog dialog(parent, title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(filter);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<SaveFileAnswer> askSaveFileName(QWidget* parent, const SaveFileRequest& request) override {
        QFileDialog dialog(parent, request.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(request.filter);
        dialog.selectNameFilter(request.selectedFilter);
        dialog.setDefaultSuffix(request.defaultSuffix);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setOption(QFileDialog::ReadOnly, false);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return SaveFileAnswer{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
    }
};

Dialogs* installed = nullptr;

} // namespace

Dialogs& Dialogs::current() {
    static StandardDialogs standard;
    return installed ? *installed : standard;
}

void Dialogs::install(Dialogs* dialogs) {
    installed = dialogs;
}

} // namespace tallimo
