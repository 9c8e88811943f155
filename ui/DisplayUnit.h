#pragma once

// The results window: the returns report in a rich text view, which the calculator window
// writes into while the window is hidden and then shows; Save writes the view's whole text,
// with whatever the user changed in it, as an RTF document. Closing only hides the window.

#include "report/RichTextView.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string_view>

class QPushButton;
class QTextEdit;

namespace Ui {
class TDisplayForm;
} // namespace Ui

namespace tallimo {

class RichTextEditView;

// The save dialog's file types, in the order offered.
inline constexpr char kSaveFileTypes[] = "Word Document (*.doc);;Rich Text Format (*.rtf)";
inline constexpr char kSaveFirstType[] = "Word Document (*.doc)";
inline constexpr char kSaveTitle[] = "Save to File: ";

// Writes the RTF text to the file, replacing any file of that name only once the whole new
// text is written. A file that cannot be created (a missing folder, a read-only file or
// folder) throws "Cannot create file " with the full file name and leaves an existing file
// as it was; a write that fails after that throws "Failed to Save Stream" and leaves no
// partial file behind. Both are std::runtime_error.
void SaveRtfFile(const QString& fileName, std::string_view rtf);

} // namespace tallimo

class TDisplayForm : public QWidget {
    Q_OBJECT
public:
    explicit TDisplayForm(QWidget* parent = nullptr);
    ~TDisplayForm() override;

    // REdit as the report writes into it.
    tallimo::RichTextView& reportView();
    // Shows the window without making it modal: centred on the desktop the first time, later
    // where it was; brings it to the front with the focus on SaveBtn.
    void showResults();

    QTextEdit* richEdit();
    QPushButton* saveButton();
    QPushButton* closeButton();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SaveBtnClick();
    void CloseBtnClick();
    void FormActivate();

    std::unique_ptr<Ui::TDisplayForm> ui;
    std::unique_ptr<tallimo::RichTextEditView> m_view;
    bool m_placed = false;
    // The save dialog's last confirmed choice, offered at its next use.
    QString m_saveFileName;
    QString m_saveFileType;
};
