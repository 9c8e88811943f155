#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace tallimo {

struct SaveFileRequest {
    QString title;
    QString filter;         // "Name (*.ext);;Name (*.ext)"
    QString selectedFilter; // the type offered first
    QString defaultSuffix;  // without the dot
    QString fileName;       // the name offered, empty at first use
};

struct SaveFileAnswer {
    QString fileName;
    QString selectedFilter;
};

// Every modal box and dialog of the program goes through this seam, so tests can answer
// them without a nested event loop. The program installs nothing: until a test installs its
// own, the standard Qt boxes and dialog answer.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal box titled "Tallimo" with the text, no icon and one OK button, centred on the
    // screen; returns when it is dismissed.
    virtual void showPrompt(const QString& text) = 0;

    // The error box: titled "Tallimo", an error icon, the text and one OK button.
    virtual void showError(const QString& text) = 0;

    // The open-file dialog, titled, offering the filter's types; nothing when the user
    // cancels.
    virtual std::optional<QString> askOpenFileName(QWidget* parent, const QString& title,
                                                   const QString& filter) = 0;

    // The save-file dialog; nothing when the user cancels.
    virtual std::optional<SaveFileAnswer> askSaveFileName(QWidget* parent,
                                                          const SaveFileRequest& request) = 0;

    // The seam in use. Until one is installed, the standard Qt boxes and dialog are used.
    static Dialogs& current();
    // Installs a seam (not owned), or the standard one again for nullptr.
    static void install(Dialogs* dialogs);
};

} // namespace tallimo
