#include "ui/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tallimo {
namespace {

const QString kTitle = QStringLiteral("Tallimo");

class StandardDialogs final : public Dialogs {
public:
    void showPrompt(const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok);
        box.exec();
    }

    void showError(const QString& text) override
    {
        QMessageBox box(QMessageBox::Critical, kTitle, text, QMessageBox::Ok);
        box.exec();
    }

    std::optional<SaveFileAnswer> askSaveFileName(QWidget* parent, const SaveFileRequest& request) override
    {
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

Dialogs& Dialogs::current()
{
    static StandardDialogs standard;
    return installed ? *installed : standard;
}

void Dialogs::install(Dialogs* dialogs)
{
    installed = dialogs;
}

} // namespace tallimo
